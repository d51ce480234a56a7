#pragma once
// SIGTERM, SIGINT and SIGHUP (the session ending, Ctrl+C in the terminal,
// the terminal closing) as a request to end the program at once.  The
// handler only writes a byte to a pipe, which is all a signal handler may
// safely do; a thread of its own reads it, records the request and wakes the
// host's loop, whichever thread the signal interrupted.  A signal the
// program was started with ignored (nohup) stays ignored.  One per process.
//
// However many arrive and whenever, they end the program with its usual
// shutdown: a signal before Install waits (see HoldUntilInstalled), one
// during start-up waits in the request for the loop, and one after the
// instance is gone, when the program is ending anyway, is let go.  A broken
// pipe (SIGPIPE) is never a death: the write that met it fails with EPIPE.
//
// A request is answered, whatever the GUI thread is doing: when the process
// still runs `endWithin` after it (a GUI thread held by another program,
// a shutdown that waits for a frozen server), it ends there with exit code 0,
// as a log-off ends it, with one line on standard error.

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

namespace platform {

class SessionSignals {
public:
    // The first call of a program's main(): holds the session's signals back
    // until Install takes them, and makes a broken pipe an error of the write
    // (a message to a closed standard error must not end the program).
    static void HoldUntilInstalled();

    // Long enough for a shutdown that hands the clipboard over.
    static constexpr std::chrono::milliseconds kEndLimit{3000};

    // `wake` runs on the signal thread after each request.  Null when the
    // process already has an instance or the pipe cannot be made; the held
    // signals are let through either way.  `endWithin`: none, the process
    // ends only when the program ends it.
    static std::unique_ptr<SessionSignals> Install(std::function<void()> wake,
                                                   std::optional<std::chrono::milliseconds> endWithin = kEndLimit);
    // The handlers stay and do nothing from now on: a signal during the rest
    // of the shutdown must not cut it short with a death by signal.
    ~SessionSignals();
    SessionSignals(const SessionSignals&) = delete;
    SessionSignals& operator=(const SessionSignals&) = delete;

    // True once for each burst of signals since the last call.
    bool TakeRequest() { return requested_.exchange(false); }
    // Whether a request waits, without taking it.
    bool Requested() const { return requested_.load(); }

private:
    SessionSignals(int stopFd, std::function<void()> wake, std::optional<std::chrono::milliseconds> endWithin);
    void Run();

    int stopFd_;  // written once to end the thread
    std::function<void()> wake_;
    std::optional<std::chrono::milliseconds> endWithin_;
    bool ending_ = false;  // the first request set the process's end
    std::atomic<bool> requested_{false};
    std::thread thread_;
};

}  // namespace platform
