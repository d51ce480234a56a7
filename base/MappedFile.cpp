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

#ifdef _WIN32
MappedFile MappedFile::Map(OpenedFile file, const std::string& name) {
    MappedFile result;
    const int fd = file.Release();
    if (fd < 0) {
        result.error_ = file.Status() == FileStatus::Read ? name + ": not open" : file.Error();
        return result;
    }
    if (file.Size() > 0) {
        const auto handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
        HANDLE mapping = CreateFileMappingW(handle, nullptr, PAGE_READONLY, 0, 0, nullptr);
        void* data = mapping ? MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, file.Size()) : nullptr;
        // The view holds the file; the mapping object is no longer needed.
        if (mapping) CloseHandle(mapping);
        if (!data) {
            result.error_ = name + ": cannot be mapped: error " + std::to_string(GetLastError());
        } else {
            result.data_ = static_cast<const std::uint8_t*>(data);
            result.size_ = file.Size();
        }
    }
    _close(fd);
    return result;
}
#else
MappedFile MappedFile::Map(OpenedFile file, const std::string& name) {
    MappedFile result;
    const int fd = file.Release();
    if (fd < 0) {
        result.error_ = file.Status() == FileStatus::Read ? name + ": not open" : file.Error();
        return result;
    }
    // An empty file has nothing to map, which is no error: its mapping is empty.
    if (file.Size() > 0) {
        void* data = mmap(nullptr, file.Size(), PROT_READ, MAP_PRIVATE, fd, 0);
        if (data == MAP_FAILED) {
            result.error_ = name + ": cannot be mapped: " + std::strerror(errno);
        } else {
            // A reader that takes a few parts of a large file: only the
            // pages it touches come in, not their neighbours too.
            madvise(data, file.Size(), MADV_RANDOM);
            result.data_ = static_cast<const std::uint8_t*>(data);
            result.size_ = file.Size();
        }
    }
    // The mapping holds the file; the descriptor is no longer needed.
    close(fd);
    return result;
}
#endif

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
