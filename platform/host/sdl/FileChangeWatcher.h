#pragma once
// Watches one file for being written, replaced by a rename, created or
// removed, and calls back once per burst of changes (an editor's save is
// several).  It watches the file's folder, since editors replace files by
// renaming a new one over them; a folder that does not exist when the watch
// starts is not watched at all.  The callback runs on the watcher's own
// thread, which sleeps in the kernel between changes.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace platform {

class FileChangeWatcher {
public:
    // Null when there is nothing to watch (no folder) or the system offers no watch.
    static std::unique_ptr<FileChangeWatcher> Start(const std::filesystem::path& file, std::function<void()> changed);
    ~FileChangeWatcher();
    FileChangeWatcher(const FileChangeWatcher&) = delete;
    FileChangeWatcher& operator=(const FileChangeWatcher&) = delete;

private:
    FileChangeWatcher(int watchFd, int stopFd, std::string name, std::function<void()> changed);
    void Run();
    // Reads the pending events; true when one concerns the file.
    bool TakeEvents(bool& folderGone);

    int watchFd_;
    int stopFd_;
    std::string name_;
    std::function<void()> changed_;
    std::thread thread_;
};

}  // namespace platform
