#pragma once
// The one way the program reads a file that someone else controls (a layout
// or a picture of the resource folder, a settings file, a cache, the font
// files a cache names): a regular file only, opened without blocking and
// checked on what was opened, never more than a limit that fits the file's
// use, and a missing file told apart from one that cannot be read.  Whatever
// is refused says why, naming the file.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace base {

enum class FileStatus {
    Read,        // the file is there to read (and, from ReadBoundedFile, was read whole)
    Missing,     // no such file (or a folder on the way is missing)
    NotRegular,  // a folder, a device, a pipe: nothing to read
    Failed,      // exists but cannot be read
    TooLarge,    // larger than the limit
};

// An open regular file of at most the limit, for a reader that takes it in
// parts (a font engine reads a font a table at a time).  Owns its descriptor.
class OpenedFile {
public:
    static OpenedFile Open(const std::filesystem::path& file, std::size_t limit);
    OpenedFile(OpenedFile&& other) noexcept;
    OpenedFile& operator=(OpenedFile&& other) noexcept;
    OpenedFile(const OpenedFile&) = delete;
    OpenedFile& operator=(const OpenedFile&) = delete;
    ~OpenedFile();

    FileStatus Status() const { return status_; }
    // For every status but Read and Missing: the path and what is wrong with it.
    const std::string& Error() const { return error_; }
    // The size when it was opened; the file may grow or shrink afterwards.
    std::size_t Size() const { return size_; }
    int Descriptor() const { return fd_; }
    // Hands the descriptor to the caller, who closes it.
    int Release();

private:
    OpenedFile() = default;
    FileStatus status_ = FileStatus::Missing;
    std::string error_;
    std::size_t size_ = 0;
    int fd_ = -1;
};

struct BoundedFile {
    using Status = FileStatus;
    Status status = Status::Missing;
    std::vector<std::uint8_t> bytes;  // for Read: the whole file
    std::string error;                // as OpenedFile::Error
};

// The whole file, if it is a regular file of at most `limit` bytes, also when
// it grows while it is read: it is read to the limit and one byte past, and
// then is too large.
BoundedFile ReadBoundedFile(const std::filesystem::path& file, std::size_t limit);
// The same for a file opened before (with the same or a larger limit), read
// from where its descriptor stands; `name` is what the errors call it.
BoundedFile ReadBoundedFile(OpenedFile file, std::size_t limit, const std::filesystem::path& name);

}  // namespace base
