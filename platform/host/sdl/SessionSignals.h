#pragma once
// SIGTERM, SIGINT and SIGHUP (the session ending, Ctrl+C in the terminal,
// the terminal closing) as a request to end the program at once.  The
// handler only writes a byte to a pipe, which is all a signal handler may
// safely do; a thread of its own reads it, records the request and wakes the
// host's loop, whichever thread the signal interrupted.  A signal the
// program was started with ignored (nohup) stays ignored.  One per process.

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace platform {

class SessionSignals {
public:
    // `wake` runs on the signal thread after each request.  Null when the
    // process already has an instance or the pipe cannot be made.
    static std::unique_ptr<SessionSignals> Install(std::function<void()> wake);
    // Puts the previous handlers back.
    ~SessionSignals();
    SessionSignals(const SessionSignals&) = delete;
    SessionSignals& operator=(const SessionSignals&) = delete;

    // True once for each burst of signals since the last call.
    bool TakeRequest() { return requested_.exchange(false); }

private:
    SessionSignals(int readFd, std::function<void()> wake);
    void Run();

    int readFd_;
    std::function<void()> wake_;
    std::atomic<bool> requested_{false};
    std::thread thread_;
};

}  // namespace platform
