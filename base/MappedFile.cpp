#include "base/MappedFile.h"

#include <cerrno>
#include <cstring>
#include <utility>

#ifdef _WIN32
#include <io.h>
#include <windows.h>
#else
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace base {

namespace {

// The whole of the open descriptor `fd` of `size` bytes, read-only; null
// with `error` set when the system will not map it.  The descriptor stays
// open.
const std::uint8_t* MapDescriptor(int fd, std::size_t size, const std::string& name, std::string& error) {
#ifdef _WIN32
    const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    HANDLE mapping = CreateFileMappingW(handle, nullptr, PAGE_READONLY, 0, 0, nullptr);
    void* data = mapping ? MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, size) : nullptr;
    // The view holds the file; the mapping object is no longer needed.
    if (mapping) CloseHandle(mapping);
    if (!data) error = name + ": cannot be mapped: error " + std::to_string(GetLastError());
    return static_cast<const std::uint8_t*>(data);
#else
    void* data = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (data == MAP_FAILED) {
        error = name + ": cannot be mapped: " + std::strerror(errno);
        return nullptr;
    }
    // A reader that takes a few parts of a large file: only the pages it
    // touches come in, not their neighbours too.
    madvise(data, size, MADV_RANDOM);
    return static_cast<const std::uint8_t*>(data);
#endif
}

}  // namespace

MappedFile MappedFile::Map(OpenedFile file, const std::string& name) {
    MappedFile result;
    const int fd = file.Release();
    if (fd < 0) {
        result.error_ = file.Status() == FileStatus::Read ? name + ": not open" : file.Error();
        return result;
    }
    // An empty file has nothing to map, which is no error: its mapping is empty.
    if (file.Size() > 0) {
        result.data_ = MapDescriptor(fd, file.Size(), name, result.error_);
        if (result.data_) result.size_ = file.Size();
    }
    // The mapping holds the file; the descriptor is no longer needed.
#ifdef _WIN32
    _close(fd);
#else
    close(fd);
#endif
    return result;
}

MappedFile::MappedFile(MappedFile&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      error_(std::move(other.error_)) {}

MappedFile& MappedFile::operator=(MappedFile&& other) noexcept {
    if (this != &other) {
        Unmap();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        error_ = std::move(other.error_);
    }
    return *this;
}

MappedFile::~MappedFile() { Unmap(); }

void MappedFile::LetGoOfPages() const {
#ifndef _WIN32
    // A private mapping that is never written holds only the file's pages:
    // nothing is lost, and they come back as they are touched.
    if (data_) madvise(const_cast<std::uint8_t*>(data_), size_, MADV_DONTNEED);
#endif
}

void MappedFile::Unmap() {
#ifdef _WIN32
    if (data_) UnmapViewOfFile(data_);
#else
    if (data_) munmap(const_cast<std::uint8_t*>(data_), size_);
#endif
    data_ = nullptr;
    size_ = 0;
}

}  // namespace base
