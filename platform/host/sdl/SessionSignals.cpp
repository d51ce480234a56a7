#include "platform/host/sdl/SessionSignals.h"

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGINT, SIGHUP};
constexpr char kStop = 0;
constexpr char kSignalled = 1;

// Read by the handler: a lock-free atomic is safe to touch there.
std::atomic<int> gWriteFd{-1};
static_assert(std::atomic<int>::is_always_lock_free);

struct sigaction gPrevious[std::size(kSignals)];
bool gInstalled[std::size(kSignals)] = {};

extern "C" void OnSessionSignal(int) {
    const int saved = errno;
    const int fd = gWriteFd.load();
    // A full pipe already holds an unread request: dropping this byte loses nothing.
    if (fd >= 0 && write(fd, &kSignalled, 1) < 0) {}
    errno = saved;
}

}  // namespace

std::unique_ptr<SessionSignals> SessionSignals::Install(std::function<void()> wake) {
    if (gWriteFd.load() >= 0) return nullptr;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC | O_NONBLOCK) != 0) return nullptr;
    // The reading end blocks: the thread sleeps in read until a byte comes.
    fcntl(fds[0], F_SETFL, fcntl(fds[0], F_GETFL) & ~O_NONBLOCK);
    gWriteFd.store(fds[1]);
    std::unique_ptr<SessionSignals> s(new SessionSignals(fds[0], std::move(wake)));
    s->thread_ = std::thread([raw = s.get()] { raw->Run(); });
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        struct sigaction current {};
        sigaction(kSignals[i], nullptr, &current);
        if (current.sa_handler == SIG_IGN) continue;
        struct sigaction action {};
        action.sa_handler = OnSessionSignal;
        sigemptyset(&action.sa_mask);
        // Restarted calls: nothing else in the program has to expect EINTR.
        action.sa_flags = SA_RESTART;
        gInstalled[i] = sigaction(kSignals[i], &action, &gPrevious[i]) == 0;
    }
    return s;
}

SessionSignals::SessionSignals(int readFd, std::function<void()> wake) : readFd_(readFd), wake_(std::move(wake)) {}

SessionSignals::~SessionSignals() {
    for (std::size_t i = 0; i < std::size(kSignals); ++i) {
        if (gInstalled[i]) sigaction(kSignals[i], &gPrevious[i], nullptr);
        gInstalled[i] = false;
    }
    const int writeFd = gWriteFd.exchange(-1);
    // Blocking now, so that the stop byte cannot be lost to a full pipe.
    fcntl(writeFd, F_SETFL, fcntl(writeFd, F_GETFL) & ~O_NONBLOCK);
    while (write(writeFd, &kStop, 1) < 0 && errno == EINTR) {}
    if (thread_.joinable()) thread_.join();
    close(writeFd);
    close(readFd_);
}

void SessionSignals::Run() {
    for (;;) {
        char byte = kStop;
        const ssize_t n = read(readFd_, &byte, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || byte == kStop) return;
        requested_.store(true);
        if (wake_) wake_();
    }
}

}  // namespace platform
