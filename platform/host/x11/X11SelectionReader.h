#pragma once
// Reads the text of an X11 selection (CLIPBOARD or PRIMARY) on a thread and
// a display connection of its own, so that the GUI thread never waits for
// the selection's owner, another program that may be slow or hung.
//
// The connection and the thread are made at the first request.  Requests are
// answered one after the other, each within kSelectionAnswerLimit, however
// many events others send to the reader's window; between requests what
// comes is read and dropped.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/hostapi/Host.h"

namespace platform::x11 {

class SelectionReader {
public:
    using Clock = std::chrono::steady_clock;
    struct Answer {
        std::uint32_t request = 0;
        WindowHandle requester = kNoWindow;
        SelectionText text;
    };

    // `wake` runs on the reader's thread after each answer.
    static std::unique_ptr<SelectionReader> Create(std::function<void()> wake);
    // An owner still being waited for is given up at once.
    ~SelectionReader();
    SelectionReader(const SelectionReader&) = delete;
    SelectionReader& operator=(const SelectionReader&) = delete;

    // False when the thread cannot be started (no answer comes then).
    bool Request(Selection selection, WindowHandle requester, std::uint32_t request, std::size_t maxBytes);
    // The answers that came since the last call, in order.
    std::vector<Answer> TakeAnswers();

private:
    struct Job {
        Selection selection = Selection::Clipboard;
        WindowHandle requester = kNoWindow;
        std::uint32_t request = 0;
        std::size_t maxBytes = 0;
        Clock::time_point deadline;  // the limit counts from the request
    };
    explicit SelectionReader(std::function<void()> wake);
    void Run();

    std::function<void()> wake_;
    std::mutex mutex_;
    std::deque<Job> jobs_;
    std::vector<Answer> answers_;
    bool stopping_ = false;
    int stopPipe_[2] = {-1, -1};  // written once, when the reader ends
    int jobFd_ = -1;              // counts the requests, for the thread to wake
    std::thread thread_;
};

}  // namespace platform::x11
