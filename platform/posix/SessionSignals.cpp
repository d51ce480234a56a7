#include "platform/posix/SessionSignals.h"

#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <system_error>
#include <utility>

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/eventfd.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};

// The pipe the handler writes to lives as long as the process: a handler
// that ran a moment before an instance went never writes into a descriptor
// closed (and perhaps reused) under it.  Both ends are non-blocking.
int gPipe[2] = {-1, -1};
// Whether an instance listens; the handler writes only then.  Read in the
// handler: lock-free atomics are safe to touch there.
std::atomic<bool> gListening{false};
static_assert(std::atomic<bool>::is_always_lock_free);
// Whether HoldUntilInstalled blocked the signals, and which of them it
// blocked itself: Install lets through only what was held, never what the
// program was started with blocked.  Written before gHeld is set.
std::atomic<bool> gHeld{false};
sigset_t gHeldSet;
// One instance at a time.
std::atomic<bool> gInstance{false};

extern "C" void OnSessionSignal(int) {
    if (!gListening.load()) return;
    const int saved = errno;
    const char byte = 1;
    // A full pipe already holds an unread request: dropping this byte loses nothing.
    if (write(gPipe[1], &byte, 1) < 0) {}
    errno = saved;
}

// With a handler of its own, not SIG_IGN: the program's children start with
// the default again, as programs expect.
extern "C" void OnBrokenPipe(int) {}

sigset_t SessionSet() {
    sigset_t set;
    sigemptyset(&set);
    for (const int s : kSignals) sigaddset(&set, s);
    return set;
}

// A signal the program was started with ignored (nohup) stays ignored.
// Restarted calls: nothing else in the program has to expect EINTR.
void Handle(int signal, void (*handler)(int)) {
    struct sigaction current {};
    sigaction(signal, nullptr, &current);
    if (current.sa_handler == SIG_IGN) return;
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(signal, &action, nullptr);
}

void HandleBrokenPipes() { Handle(SIGPIPE, OnBrokenPipe); }

void LetHeldSignalsThrough() {
    if (!gHeld.exchange(false)) return;
    pthread_sigmask(SIG_UNBLOCK, &gHeldSet, nullptr);
}

bool MakePipe() {
    if (gPipe[0] >= 0) return true;
    return pipe2(gPipe, O_CLOEXEC | O_NONBLOCK) == 0;
}

// Bytes of signals that came while nobody listened are no request.
void DrainPipe() {
    char bytes[256];
    while (read(gPipe[0], bytes, sizeof bytes) > 0) {}
}

// Outlives the instance: the shutdown that follows a request may be what
// hangs.  Standard error may be a full pipe that the hung thread writes to:
// the line is written only where it cannot block.
void EndAt(std::chrono::steady_clock::time_point deadline) {
    std::this_thread::sleep_until(deadline);
    char line[160];
    const int n = std::snprintf(line, sizeof line, "%s: the program did not end in time after the signal; ended now\n",
                                program_invocation_short_name);
    pollfd out{STDERR_FILENO, POLLOUT, 0};
    if (n > 0 && poll(&out, 1, 0) == 1 && (out.revents & POLLOUT) && write(STDERR_FILENO, line, std::size_t(n)) < 0) {}
    _exit(0);
}

}  // namespace

void SessionSignals::HoldUntilInstalled() {
    HandleBrokenPipes();
    if (gHeld.load()) return;
    const sigset_t set = SessionSet();
    sigset_t before;
    if (pthread_sigmask(SIG_BLOCK, &set, &before) != 0) return;
    sigemptyset(&gHeldSet);
    for (const int s : kSignals)
        if (sigismember(&before, s) == 0) sigaddset(&gHeldSet, s);
    gHeld.store(true);
}

std::unique_ptr<SessionSignals> SessionSignals::Install(std::function<void()> wake,
                                                       std::optional<std::chrono::milliseconds> endWithin) {
    HandleBrokenPipes();
    if (gInstance.exchange(true) || !MakePipe()) {
        LetHeldSignalsThrough();
        return nullptr;
    }
    const int stopFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (stopFd < 0) {
        gInstance.store(false);
        LetHeldSignalsThrough();
        return nullptr;
    }
    DrainPipe();
    std::unique_ptr<SessionSignals> s(new SessionSignals(stopFd, std::move(wake), endWithin));
    gListening.store(true);
    s->thread_ = std::thread([raw = s.get()] { raw->Run(); });
    for (const int signal : kSignals) Handle(signal, OnSessionSignal);
    // A signal held since main() began arrives now, as a request.
    LetHeldSignalsThrough();
    return s;
}

SessionSignals::SessionSignals(int stopFd, std::function<void()> wake, std::optional<std::chrono::milliseconds> endWithin)
    : stopFd_(stopFd), wake_(std::move(wake)), endWithin_(endWithin) {}

SessionSignals::~SessionSignals() {
    gListening.store(false);
    const std::uint64_t one = 1;
    if (write(stopFd_, &one, sizeof one) < 0) {
        // An eventfd counter does not overflow at one write: cannot happen.
    }
    if (thread_.joinable()) thread_.join();
    close(stopFd_);
    gInstance.store(false);
}

void SessionSignals::Run() {
    pollfd fds[2] = {{gPipe[0], POLLIN, 0}, {stopFd_, POLLIN, 0}};
    for (;;) {
        fds[0].revents = fds[1].revents = 0;
        const int ready = poll(fds, 2, -1);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0 || (fds[1].revents & POLLIN)) return;
        char bytes[256];
        bool signalled = false;
        while (read(gPipe[0], bytes, sizeof bytes) > 0) signalled = true;
        if (!signalled) continue;
        if (endWithin_ && !std::exchange(ending_, true)) {
            try {
                std::thread(EndAt, std::chrono::steady_clock::now() + *endWithin_).detach();
            } catch (const std::system_error&) {
                // No thread to spare: the loop's own shutdown is all there is.
            }
        }
        requested_.store(true);
        if (wake_) wake_();
    }
}

}  // namespace platform
