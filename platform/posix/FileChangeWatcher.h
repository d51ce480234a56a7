#pragma once
// Watches one file for being written, replaced by a rename, created or
// removed, and calls back once per burst of changes (an editor's save is
// several, so a burst ends after 100 ms of quiet).  It watches the file's folder, since editors replace files by
// renaming a new one over them, and follows the folder: when it is deleted or
// renamed away (or is missing from the start), the nearest folder above it
// is watched until it is back, and its coming back is a change too.  The
// callback runs on the watcher's own thread, which sleeps in the kernel
// between changes.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace platform {

class FileChangeWatcher {
public:
    // Null when there is nothing to watch (no file name) or the system offers no watch.
    static std::unique_ptr<FileChangeWatcher> Start(const std::filesystem::path& file, std::function<void()> changed);
    ~FileChangeWatcher();
    FileChangeWatcher(const FileChangeWatcher&) = delete;
    FileChangeWatcher& operator=(const FileChangeWatcher&) = delete;

private:
    FileChangeWatcher(int watchFd, int stopFd, std::filesystem::path folder, std::string name,
                      std::function<void()> changed);
    void Run();
    // Puts the watch on the file's folder, or while that is missing on the
    // nearest folder above it; false when nothing at all can be watched.
    bool Arm();
    bool OnFolder() const { return watch_ >= 0 && watched_ == folder_; }
    // Reads the pending events; true when one concerns the file.  `moved`
    // is set when the watch must move (its folder went, or the next one
    // down came).
    bool TakeEvents(bool& moved);

    int watchFd_;
    int stopFd_;
    std::filesystem::path folder_;  // absolute
    std::string name_;
    std::function<void()> changed_;
    int watch_ = -1;                 // inotify's number of the present watch
    std::filesystem::path watched_;  // the folder it is on
    std::string next_;               // above the folder: the name on the way down
    std::thread thread_;
};

}  // namespace platform
