#include "platform/posix/StandardStreams.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

namespace {

// Whether descriptor `fd` was closed, and is now /dev/null.
bool TakeIfClosed(int fd, int mode) {
    if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF) return false;
    // open() gives the lowest free number: this one, since those below it
    // were taken first.
    const int opened = open("/dev/null", mode | O_NOCTTY);
    if (opened >= 0 && opened != fd) {
        dup2(opened, fd);
        close(opened);
    }
    return true;
}

}  // namespace

ClosedStandardStreams KeepStandardStreamsTaken() {
    ClosedStandardStreams closed;
    closed.input = TakeIfClosed(STDIN_FILENO, O_RDONLY);
    closed.output = TakeIfClosed(STDOUT_FILENO, O_WRONLY);
    closed.error = TakeIfClosed(STDERR_FILENO, O_WRONLY);
    return closed;
}

}  // namespace platform
