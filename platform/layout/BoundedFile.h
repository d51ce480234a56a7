#pragma once
// Reading a whole file that the user controls (a settings file, a resource
// folder's file): never more than a limit, never blocking on a special file,
// and telling a missing file apart from one that cannot be read.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

struct BoundedFile {
    enum class Status {
        Read,        // bytes hold the whole file
        Missing,     // no such file (or a folder on the way is missing)
        NotRegular,  // a folder, a device, a pipe: nothing to read
        Failed,      // exists but cannot be read; error says why
        TooLarge,    // larger than the limit; error says so
    };
    Status status = Status::Missing;
    std::vector<std::uint8_t> bytes;
    std::string error;  // for Failed and TooLarge: the path and the reason
};

BoundedFile ReadBoundedFile(const std::filesystem::path& file, std::size_t limit);

}  // namespace platform
