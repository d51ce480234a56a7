/*
 * An inotify watch on the file's folder feeds a thread that sleeps in poll, sifts the folder's
 * events for the one file name and runs the callback once a burst has gone quiet. Start has both
 * descriptors ready before the thread begins, and the destructor stops the thread through an
 * eventfd before closing them. A lost folder ends the thread after one last callback.
 */
#include "platform/host/sdl/FileChangeWatcher.h"

#include <cerrno>
#include <cstdint>
#include <cstring>

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

namespace platform {

namespace {

// The events of one save come within microseconds of each other; a change
// is announced once nothing more has happened for this long.
constexpr int kSettleMilliseconds = 100;

constexpr std::uint32_t kFileEvents = IN_CLOSE_WRITE | IN_MOVED_TO | IN_MOVED_FROM | IN_CREATE | IN_DELETE;
constexpr std::uint32_t kFolderEvents = IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED;

}  // namespace

std::unique_ptr<FileChangeWatcher> FileChangeWatcher::Start(const std::filesystem::path& file,
                                                            std::function<void()> changed) {
    if (file.empty() || !file.has_filename()) return nullptr;
    const int watchFd = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (watchFd < 0) return nullptr;
    // A bare name such as "notes.txt" has no parent path, so the current folder is watched.
    const std::filesystem::path folder = file.parent_path().empty() ? "." : file.parent_path();
    if (inotify_add_watch(watchFd, folder.c_str(), kFileEvents | IN_ONLYDIR) < 0) {
        close(watchFd);
        return nullptr;
    }
    const int stopFd = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (stopFd < 0) {
        close(watchFd);
        return nullptr;
    }
    std::unique_ptr<FileChangeWatcher> w(
        new FileChangeWatcher(watchFd, stopFd, file.filename().string(), std::move(changed)));
    // Started last, when the fields Run reads are set; the raw pointer stays good because the
    // destructor joins.
    w->thread_ = std::thread([raw = w.get()] { raw->Run(); });
    return w;
}

FileChangeWatcher::FileChangeWatcher(int watchFd, int stopFd, std::string name, std::function<void()> changed)
    : watchFd_(watchFd), stopFd_(stopFd), name_(std::move(name)), changed_(std::move(changed)) {}

// Must not run inside the callback: the thread would then be joining itself.
FileChangeWatcher::~FileChangeWatcher() {
    const std::uint64_t one = 1;
    if (write(stopFd_, &one, sizeof one) < 0) {
        // An eventfd counter does not overflow at one write: cannot happen.
    }
    if (thread_.joinable()) thread_.join();
    close(watchFd_);
    close(stopFd_);
}

bool FileChangeWatcher::TakeEvents(bool& folderGone) {
    alignas(inotify_event) char buffer[4096];
    bool concerns = false;
    for (;;) {
        const ssize_t n = read(watchFd_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return concerns;
        for (ssize_t at = 0; at < n;) {
            const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
            // The name's length varies and includes its null padding: a 16-byte header with len 16
            // moves on by 32.
            at += ssize_t(sizeof(inotify_event) + e->len);
            if (e->mask & kFolderEvents) {
                // The folder itself went, and the file with it.
                folderGone = true;
                concerns = true;
            } else if (e->mask & IN_Q_OVERFLOW) {
                // The queue overflowed and events were lost, perhaps the file's own, so a change
                // is assumed.
                concerns = true;
            } else if (e->len > 0 && name_ == e->name) {
                concerns = true;
            }
        }
    }
}

void FileChangeWatcher::Run() {
    pollfd fds[2] = {{watchFd_, POLLIN, 0}, {stopFd_, POLLIN, 0}};
    bool pending = false;
    bool folderGone = false;
    for (;;) {
        fds[0].revents = fds[1].revents = 0;
        // Every event in the folder restarts the wait, other files' too: saves at 0, 60 and 120 ms
        // give one callback at about 220.
        const int ready = poll(fds, 2, pending ? kSettleMilliseconds : -1);
        if (ready < 0 && errno == EINTR) continue;
        // Stopping comes first, so a change still settling is dropped unannounced.
        if (ready < 0 || (fds[1].revents & POLLIN)) return;
        if (ready == 0) {
            // Quiet again after a change: announce it once.
            pending = false;
            changed_();
            if (folderGone) return;
            continue;
        }
        if (TakeEvents(folderGone)) pending = true;
    }
}

}  // namespace platform
