#include "base/BoundedFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <system_error>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace base {

namespace {

// Paths are shown in UTF-8 on every system (on Windows, string() would turn
// them into the ANSI code page and fail on a name it cannot spell).
std::string Shown(const std::filesystem::path& file) {
#ifdef _WIN32
    const std::u8string text = file.u8string();
    return std::string(text.begin(), text.end());
#else
    return file.string();
#endif
}

std::string Why(const std::filesystem::path& file, const std::string& what) { return Shown(file) + ": " + what; }

#ifdef _WIN32
std::string SystemText(DWORD error) { return std::system_category().message(int(error)); }

// A read of at most `size` bytes at the file's position: the count, 0 at the
// end, -1 with the system's error in `error`.
long long ReadSome(int fd, std::uint8_t* into, std::size_t size, std::string& error) {
    DWORD got = 0;
    const DWORD want = DWORD(std::min<std::size_t>(size, 1u << 30));
    if (!ReadFile(reinterpret_cast<HANDLE>(_get_osfhandle(fd)), into, want, &got, nullptr)) {
        const DWORD err = GetLastError();
        if (err == ERROR_HANDLE_EOF || err == ERROR_BROKEN_PIPE) return 0;
        error = SystemText(err);
        return -1;
    }
    return got;
}
#else
long long ReadSome(int fd, std::uint8_t* into, std::size_t size, std::string& error) {
    for (;;) {
        const ssize_t n = read(fd, into, size);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) error = std::strerror(errno);
        return n;
    }
}
#endif

std::string TooLargeText(const std::filesystem::path& file, std::size_t limit) {
    return Why(file, "larger than the " + std::to_string(limit) + " bytes allowed");
}

}  // namespace

#ifdef _WIN32
OpenedFile OpenedFile::Open(const std::filesystem::path& file, std::size_t limit) {
    OpenedFile result;
    // The wide name, so that any file name opens whatever the code page; a
    // folder opens too (backup semantics), to be refused as one.  Writers and
    // deleters are not locked out: the file is someone else's.  The type is
    // checked on the handle, not before, so that nothing can be swapped in
    // between.
    HANDLE h = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        const DWORD err = GetLastError();
        if (err == ERROR_FILE_NOT_FOUND || err == ERROR_PATH_NOT_FOUND) return result;
        result.status_ = FileStatus::Failed;
        result.error_ = Why(file, "cannot open: " + SystemText(err));
        return result;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (GetFileType(h) != FILE_TYPE_DISK) {
        result.status_ = FileStatus::NotRegular;
        result.error_ = Why(file, "not a regular file");
    } else if (!GetFileInformationByHandle(h, &info)) {
        result.status_ = FileStatus::Failed;
        result.error_ = Why(file, "cannot read: " + SystemText(GetLastError()));
    } else if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
        result.status_ = FileStatus::NotRegular;
        result.error_ = Why(file, "not a regular file");
    } else if (((std::uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow) > limit) {
        result.status_ = FileStatus::TooLarge;
        result.error_ = TooLargeText(file, limit);
    } else {
        // A C runtime descriptor over the handle, so that callers see one
        // kind of descriptor on every system; closing it closes the handle.
        const int fd = _open_osfhandle(reinterpret_cast<intptr_t>(h), _O_RDONLY | _O_BINARY);
        if (fd >= 0) {
            result.status_ = FileStatus::Read;
            result.size_ = std::size_t((std::uint64_t(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
            result.fd_ = fd;
            return result;
        }
        result.status_ = FileStatus::Failed;
        result.error_ = Why(file, "cannot open: too many open files");
    }
    CloseHandle(h);
    return result;
}
#else
OpenedFile OpenedFile::Open(const std::filesystem::path& file, std::size_t limit) {
    OpenedFile result;
    // Non-blocking: opening a pipe put there in place of a file must not hang
    // the program; the type is checked on what was opened, not before, so
    // that nothing can be swapped in between.
    const int fd = open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT || err == ENOTDIR) return result;
        result.status_ = FileStatus::Failed;
        result.error_ = Why(file, std::string("cannot open: ") + std::strerror(err));
        return result;
    }
    struct stat info {};
    if (fstat(fd, &info) != 0) {
        result.status_ = FileStatus::Failed;
        result.error_ = Why(file, std::string("cannot read: ") + std::strerror(errno));
    } else if (!S_ISREG(info.st_mode)) {
        result.status_ = FileStatus::NotRegular;
        result.error_ = Why(file, "not a regular file");
    } else if (std::uintmax_t(info.st_size) > limit) {
        result.status_ = FileStatus::TooLarge;
        result.error_ = TooLargeText(file, limit);
    } else {
        // Reads of a regular file never wait on a writer: blocking or not is
        // the same, and the descriptor stays as it was opened.
        result.status_ = FileStatus::Read;
        result.size_ = std::size_t(info.st_size);
        result.fd_ = fd;
        return result;
    }
    close(fd);
    return result;
}
#endif

OpenedFile::OpenedFile(OpenedFile&& other) noexcept
    : status_(other.status_), error_(std::move(other.error_)), size_(other.size_), fd_(std::exchange(other.fd_, -1)) {}

OpenedFile& OpenedFile::operator=(OpenedFile&& other) noexcept {
    if (this != &other) {
        if (fd_ >= 0) close(fd_);
        status_ = other.status_;
        error_ = std::move(other.error_);
        size_ = other.size_;
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

OpenedFile::~OpenedFile() {
    if (fd_ >= 0) close(fd_);
}

int OpenedFile::Release() { return std::exchange(fd_, -1); }

BoundedFile ReadBoundedFile(const std::filesystem::path& file, std::size_t limit) {
    return ReadBoundedFile(OpenedFile::Open(file, limit), limit, file);
}

BoundedFile ReadBoundedFile(OpenedFile opened, std::size_t limit, const std::filesystem::path& file) {
    BoundedFile result;
    result.status = opened.Status();
    result.error = opened.Error();
    if (opened.Status() != FileStatus::Read) return result;

    const auto fail = [&](FileStatus status, std::string error) {
        result.status = status;
        result.error = std::move(error);
        result.bytes.clear();
        result.bytes.shrink_to_fit();
        return std::move(result);
    };
    result.bytes.resize(std::min(opened.Size(), limit));
    std::size_t got = 0;
    // The file may grow while it is read (and a file of the kernel's own
    // says it has no size at all): read on to the limit and one byte past.
    for (;;) {
        if (got == result.bytes.size()) {
            if (got > limit) return fail(FileStatus::TooLarge, TooLargeText(file, limit));
            result.bytes.resize(std::min(limit + 1, std::max<std::size_t>(got * 2, 4096)));
        }
        std::string error;
        const long long n = ReadSome(opened.Descriptor(), result.bytes.data() + got, result.bytes.size() - got, error);
        if (n < 0) return fail(FileStatus::Failed, Why(file, "cannot read: " + error));
        if (n == 0) break;
        got += std::size_t(n);
    }
    if (got > limit) return fail(FileStatus::TooLarge, TooLargeText(file, limit));
    result.bytes.resize(got);
    return result;
}

}  // namespace base
