#include "platform/posix/FileChangeWatcher.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace platform {

namespace {

// The events of one save come within microseconds of each other; a change
// is announced once nothing more has happened for this long.
constexpr int kSettleMilliseconds = 100;

// On the file's folder: what happens to the file.
constexpr std::uint32_t kFileEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE;
// On a folder above it: the next folder down coming.
constexpr std::uint32_t kComingEvents = IN_CREATE | IN_MOVED_TO;
// On either: the watched folder itself going.
constexpr std::uint32_t kSelfEvents = IN_DELETE_SELF | IN_MOVE_SELF;
constexpr std::uint32_t kGoneEvents = kSelfEvents | IN_IGNORED | IN_UNMOUNT;

// Folders appearing and vanishing as the watch moves cannot keep it moving
// for long; past this many steps it stays where it is until the next event.
constexpr int kMaxArmSteps = 64;

}  // namespace

std::unique_ptr<FileChangeWatcher> FileChangeWatcher::Start(const std::filesystem::path& file,
                                                            std::function<void()> changed) {
    if (file.empty() || !file.has_filename()) return nullptr;
    std::error_code error;
    const std::filesystem::path folder =
        std::filesystem::absolute(file.parent_path().empty() ? "." : file.parent_path(), error).lexically_normal();
    if (error) return nullptr;
    const int watchFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watchFd < 0) return nullptr;
    const int stopFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (stopFd < 0) {
        close(watchFd);
        return nullptr;
    }
    std::unique_ptr<FileChangeWatcher> w(
        new FileChangeWatcher(watchFd, stopFd, folder, file.filename().string(), std::move(changed)));
    if (!w->Arm()) return nullptr;
    w->thread_ = std::thread([raw = w.get()] { raw->Run(); });
    return w;
}

FileChangeWatcher::FileChangeWatcher(int watchFd, int stopFd, std::filesystem::path folder, std::string name,
                                     std::function<void()> changed)
    : watchFd_(watchFd),
      stopFd_(stopFd),
      folder_(std::move(folder)),
      name_(std::move(name)),
      changed_(std::move(changed)) {}

FileChangeWatcher::~FileChangeWatcher() {
    const std::uint64_t one = 1;
    if (write(stopFd_, &one, sizeof one) < 0) {
        // An eventfd counter does not overflow at one write: cannot happen.
    }
    if (thread_.joinable()) thread_.join();
    close(watchFd_);
    close(stopFd_);
}

bool FileChangeWatcher::Arm() {
    if (watch_ >= 0) inotify_rm_watch(watchFd_, watch_);
    watch_ = -1;
    for (int step = 0; step < kMaxArmSteps; ++step) {
        // From the folder up, the first that is there to watch.
        std::filesystem::path at = folder_;
        std::filesystem::path below;
        for (;;) {
            const bool onFolder = at == folder_;
            const std::uint32_t mask = (onFolder ? kFileEvents : kComingEvents) | kSelfEvents | IN_ONLYDIR;
            watch_ = inotify_add_watch(watchFd_, at.c_str(), mask);
            if (watch_ >= 0) break;
            if (errno != ENOENT && errno != ENOTDIR) return false;  // out of watches, or not allowed
            if (at == at.root_path() || !at.has_parent_path()) return false;
            below = at;
            at = at.parent_path();
        }
        watched_ = at;
        if (at == folder_) return true;
        next_ = below.filename().string();
        // The next folder down may have come before the watch was in place.
        std::error_code error;
        if (!std::filesystem::is_directory(below, error)) return true;
        inotify_rm_watch(watchFd_, watch_);
        watch_ = -1;
    }
    return watch_ >= 0;
}

bool FileChangeWatcher::TakeEvents(bool& moved) {
    alignas(inotify_event) char buffer[4096];
    bool concerns = false;
    for (;;) {
        const ssize_t n = read(watchFd_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return concerns;
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            at += ssize_t(sizeof(inotify_event) + e->len);
            if (e->mask & IN_Q_OVERFLOW) {
                // Events were lost: anything may have happened.
                concerns = moved = true;
                continue;
            }
            // What a watch given up a moment ago still reports is not ours.
            if (e->wd != watch_) continue;
            const std::string_view name = e->len > 0 ? std::string_view(e->name) : std::string_view();
            if (e->mask & kGoneEvents) {
                moved = true;
                // The folder went, and the file with it.
                if (OnFolder()) concerns = true;
            } else if (OnFolder()) {
                if (name == name_) concerns = true;
            } else if ((e->mask & kComingEvents) && name == next_) {
                moved = true;
            }
        }
    }
}

void FileChangeWatcher::Run() {
    pollfd fds[2] = {{watchFd_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
    bool pending = false;
    for (;;) {
        fds[0].revents = fds[1].revents = 0;
        const int ready = poll(fds, 2, pending ? kSettleMilliseconds : -1);
        if (ready < 0 && errno == EINTR) continue;
        if (ready < 0 || (fds[1].revents & POLLIN)) return;
        if (ready == 0) {
            // Quiet again after a change: announce it once.
            pending = false;
            changed_();
            continue;
        }
        bool moved = false;
        if (TakeEvents(moved)) pending = true;
        if (moved) {
            const bool wasOnFolder = OnFolder();
            Arm();
            // The folder back again may hold the file already.
            if (OnFolder() && !wasOnFolder) pending = true;
        }
    }
}

}  // namespace platform
