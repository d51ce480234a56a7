#include "base/BoundedFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace base {

namespace {

std::string Why(const std::filesystem::path& file, const std::string& what) { return file.string() + ": " + what; }

std::string TooLargeText(const std::filesystem::path& file, std::size_t limit) {
    return Why(file, "larger than the " + std::to_string(limit) + " bytes allowed");
}

}  // namespace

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
        const ssize_t n = read(opened.Descriptor(), result.bytes.data() + got, result.bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return fail(FileStatus::Failed, Why(file, std::string("cannot read: ") + std::strerror(errno)));
        if (n == 0) break;
        got += std::size_t(n);
    }
    if (got > limit) return fail(FileStatus::TooLarge, TooLargeText(file, limit));
    result.bytes.resize(got);
    return result;
}

}  // namespace base
