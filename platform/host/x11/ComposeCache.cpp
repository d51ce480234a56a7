#include "platform/host/x11/ComposeCache.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace platform::x11 {

namespace {

bool IsFolder(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// A folder of this user's that only this user may change, and no link to one.
bool IsOwnPrivateFolder(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// Makes each missing folder of the path (not the root) with mode 0700.
void MakeFolders(const std::string& path) {
    for (std::size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1))
        ::mkdir(path.substr(0, slash).c_str(), 0700);
    ::mkdir(path.c_str(), 0700);
}

// libX11 opens the cached table without a look at what it is: a FIFO there
// would hold its open() for ever, and a link could point anywhere.  Whatever
// is not a regular file goes; a folder that keeps such an entry is refused.
bool HoldsOnlyFiles(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return false;
    bool clean = true;
    while (const dirent* entry = ::readdir(dir)) {
        if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0) continue;
        struct stat st {};
        if (::fstatat(::dirfd(dir), entry->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(st.st_mode)) continue;
        const int flags = S_ISDIR(st.st_mode) ? AT_REMOVEDIR : 0;
        if (::unlinkat(::dirfd(dir), entry->d_name, flags) != 0 && errno != ENOENT) clean = false;
    }
    ::closedir(dir);
    return clean;
}

}  // namespace

std::string UseComposeCache() {
    if (const char* set = std::getenv("XCOMPOSECACHE"); set && *set) return "";
    const char* home = std::getenv("HOME");
    const bool haveHome = home && *home == '/';
    if (haveHome && IsFolder(std::string(home) + "/.compose-cache")) return "";
    std::string base;
    if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache && *cache == '/')
        base = cache;
    else if (haveHome)
        base = std::string(home) + "/.cache";
    else
        return "";
    const std::string folder = base + "/" + program_invocation_short_name + "/compose";
    MakeFolders(folder);
    if (!IsOwnPrivateFolder(folder) || !HoldsOnlyFiles(folder)) return "";
    ::setenv("XCOMPOSECACHE", folder.c_str(), 1);
    return folder;
}

}  // namespace platform::x11
