#pragma once
// The pipes a Wayland selection's text goes through, served on a thread of
// their own: the compositor hands the owner one end and the reader the
// other, and either side may be another program that is slow or hung.  A
// read ends within kSelectionAnswerLimit of its request, a write of our own
// offer gives up after as long, and the GUI thread waits for neither.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/hostapi/Host.h"

namespace platform::wayland {

class PipeTransfers {
public:
    using Clock = std::chrono::steady_clock;
    struct Answer {
        WindowHandle requester = kNoWindow;
        std::uint32_t request = 0;
        SelectionText text;
    };

    // `wake` runs on the thread after each answer.  Null when the thread cannot start.
    static std::unique_ptr<PipeTransfers> Create(std::function<void()> wake);
    // Transfers still going are given up at once.
    ~PipeTransfers();
    PipeTransfers(const PipeTransfers&) = delete;
    PipeTransfers& operator=(const PipeTransfers&) = delete;

    // Each takes the descriptor over and closes it when done.
    void Read(int fd, WindowHandle requester, std::uint32_t request, std::size_t maxBytes);
    void Write(int fd, std::string text);
    // The answers that came since the last call, in order.
    std::vector<Answer> TakeAnswers();

private:
    struct Job {
        int fd = -1;
        bool reading = true;
        WindowHandle requester = kNoWindow;
        std::uint32_t request = 0;
        std::size_t maxBytes = 0;
        std::string data;     // read so far, or still to write
        std::size_t sent = 0;
        Clock::time_point deadline;
    };
    explicit PipeTransfers(std::function<void()> wake, int control[2]);
    void Add(Job job);
    void Run();
    // True when the job is over (its answer stored if it read).
    bool Serve(Job& job, short revents);
    void Finish(Job& job, SelectionText::Outcome outcome);

    std::function<void()> wake_;
    std::mutex mutex_;
    std::vector<Job> incoming_;
    std::vector<Answer> answers_;
    bool stopping_ = false;
    int control_[2];  // a byte: new jobs or the end
    std::thread thread_;
};

}  // namespace platform::wayland
