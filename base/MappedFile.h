#pragma once
// A file opened by the rule of OpenedFile, read through a read-only mapping:
// its pages come in as they are touched and are shared with every other
// process that maps it (a font engine that reads a glyph's outline touches a
// few pages, with no system call each).  The mapping stays as large as the
// file was when it was opened.

#include <cstddef>
#include <cstdint>
#include <string>

#include "base/BoundedFile.h"

namespace base {

class MappedFile {
public:
    // Maps the whole of an opened file (its descriptor is closed here); on
    // failure Data() is null and Error() says why, naming `name`.  An empty
    // file maps to no data and no error.
    static MappedFile Map(OpenedFile file, const std::string& name);
    MappedFile() = default;
    MappedFile(MappedFile&& other) noexcept;
    MappedFile& operator=(MappedFile&& other) noexcept;
    MappedFile(const MappedFile&) = delete;
    MappedFile& operator=(const MappedFile&) = delete;
    ~MappedFile();

    const std::uint8_t* Data() const { return data_; }
    std::size_t Size() const { return size_; }
    const std::string& Error() const { return error_; }
    // Takes the pages read so far out of the process's memory; the mapping
    // stays, and a page touched again is read again from the file (from the
    // system's cache of it, as a rule).  For a reader done with most of what
    // it read.
    void LetGoOfPages() const;

private:
    void Unmap();
    const std::uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    std::string error_;
};

}  // namespace base
