#include "platform/layout/BoundedFile.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

BoundedFile Failure(BoundedFile::Status status, const std::filesystem::path& file, const std::string& why) {
    BoundedFile result;
    result.status = status;
    result.error = file.string() + ": " + why;
    return result;
}

// Closes the descriptor however the read ends.
struct Descriptor {
    int fd;
    ~Descriptor() {
        if (fd >= 0) close(fd);
    }
};

}  // namespace

BoundedFile ReadBoundedFile(const std::filesystem::path& file, std::size_t limit) {
    // Non-blocking: opening a pipe put there in place of a file must not hang
    // the program; the type is checked on what was opened, not before.
    Descriptor d{open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)};
    if (d.fd < 0) {
        const int err = errno;
        if (err == ENOENT || err == ENOTDIR) return {};
        return Failure(BoundedFile::Status::Failed, file, std::string("cannot open: ") + std::strerror(err));
    }
    struct stat info {};
    if (fstat(d.fd, &info) != 0)
        return Failure(BoundedFile::Status::Failed, file, std::string("cannot read: ") + std::strerror(errno));
    if (!S_ISREG(info.st_mode)) {
        BoundedFile result;
        result.status = BoundedFile::Status::NotRegular;
        return result;
    }
    const auto tooLarge = [&] {
        return Failure(BoundedFile::Status::TooLarge, file,
                       "larger than the " + std::to_string(limit) + " bytes allowed");
    };
    if (std::uintmax_t(info.st_size) > limit) return tooLarge();

    BoundedFile result;
    result.status = BoundedFile::Status::Read;
    result.bytes.resize(std::size_t(info.st_size));
    std::size_t got = 0;
    // The file may grow while it is read: read on to the limit and one byte past.
    for (;;) {
        if (got == result.bytes.size()) {
            if (got > limit) return tooLarge();
            result.bytes.resize(std::min(limit + 1, std::max<std::size_t>(got * 2, 4096)));
        }
        const ssize_t n = read(d.fd, result.bytes.data() + got, result.bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0)
            return Failure(BoundedFile::Status::Failed, file, std::string("cannot read: ") + std::strerror(errno));
        if (n == 0) break;
        got += std::size_t(n);
    }
    if (got > limit) return tooLarge();
    result.bytes.resize(got);
    return result;
}

}  // namespace platform
