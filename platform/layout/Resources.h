#pragma once
// Files embedded into the program at build time (cmake/Resources.cmake), found
// by base name; a folder set at run time may replace them file by file.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string_view>

namespace platform {

// A static object of this type in the generated file registers one resource.
struct ResourceRegistration {
    ResourceRegistration(const char* name, const unsigned char* data, std::size_t size);
};

// The resource of that base name: the folder's file when the folder has one,
// else the embedded one, else none.  A name with "/" or "\" in it, or "." or
// "..", is never looked for in the folder.  The bytes stay valid until the
// process ends.  Throws EResourceError naming the file when what the folder
// has under the name is no regular file, cannot be read or is larger than
// kMaxResourceBytes.
std::optional<std::span<const std::uint8_t>> FindResource(std::string_view name);

// The largest file a resource folder may hold.
constexpr std::size_t kMaxResourceBytes = 16 * 1024 * 1024;

// Sets the folder whose files replace the embedded resources (the program's
// main() passes the one the user names); an empty path turns it off.  Throws
// EResourceError naming the folder when it does not exist, is no folder or
// cannot be read; the previous setting then stays.
void SetResourceFolder(const std::filesystem::path& folder);
std::filesystem::path ResourceFolder();

// For tests: registers (or replaces) a resource at run time.
void RegisterResource(std::string_view name, std::span<const std::uint8_t> data);

}  // namespace platform
