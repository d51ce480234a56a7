#include "platform/layout/Resources.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/gfx/PlatformErrors.h"
#include "base/BoundedFile.h"

namespace platform {
namespace {

// Function-local so that registrations from static objects in other
// translation units find it constructed whatever the initialisation order.
std::map<std::string, std::span<const std::uint8_t>, std::less<>>& Table() {
    static std::map<std::string, std::span<const std::uint8_t>, std::less<>> table;
    return table;
}

// The folder, and what was read from it.  Each file is read once; its bytes
// are never freed, not even when the folder changes, because a span handed
// out earlier may still be in use.
struct Folder {
    std::mutex mutex;
    std::filesystem::path path;
    std::map<std::string, std::span<const std::uint8_t>, std::less<>> read;
    std::vector<std::unique_ptr<const std::vector<std::uint8_t>>> kept;
};

Folder& TheFolder() {
    static Folder folder;
    return folder;
}

// A layout from the folder is user input: a name in it reaches the file
// system only as a plain name inside the folder.
bool IsBaseName(std::string_view name) {
    constexpr std::string_view kSeparators("/\\\0", 3);
    return !name.empty() && name != "." && name != ".." && name.find_first_of(kSeparators) == std::string_view::npos;
}

std::optional<std::span<const std::uint8_t>> Embedded(std::string_view name) {
    auto it = Table().find(name);
    if (it == Table().end()) return std::nullopt;
    return it->second;
}

}  // namespace

ResourceRegistration::ResourceRegistration(const char* name, const unsigned char* data, std::size_t size) {
    Table()[name] = std::span<const std::uint8_t>(data, size);
}

std::optional<std::span<const std::uint8_t>> FindResource(std::string_view name) {
    Folder& folder = TheFolder();
    std::lock_guard lock(folder.mutex);
    if (folder.path.empty() || !IsBaseName(name)) return Embedded(name);
    if (auto it = folder.read.find(name); it != folder.read.end()) return it->second;
    const std::filesystem::path file = folder.path / std::string(name);
    base::BoundedFile contents = base::ReadBoundedFile(file, kMaxResourceBytes);
    switch (contents.status) {
        case base::FileStatus::Missing: return Embedded(name);
        // A folder or a pipe under a resource's name was meant to replace it:
        // showing the embedded one instead would hide the mistake.
        case base::FileStatus::NotRegular:
        case base::FileStatus::Failed:
        case base::FileStatus::TooLarge:
            throw EResourceError("Resource " + std::string(name) + ": " + contents.error);
        case base::FileStatus::Read: break;
    }
    folder.kept.push_back(std::make_unique<const std::vector<std::uint8_t>>(std::move(contents.bytes)));
    const std::span<const std::uint8_t> bytes(*folder.kept.back());
    folder.read.emplace(std::string(name), bytes);
    return bytes;
}

void SetResourceFolder(const std::filesystem::path& path) {
    Folder& folder = TheFolder();
    if (!path.empty()) {
        const std::string shown = path.string();
        std::error_code ec;
        const std::filesystem::file_status status = std::filesystem::status(path, ec);
        if (status.type() == std::filesystem::file_type::not_found)
            throw EResourceError("Resource folder " + shown + " does not exist");
        if (ec) throw EResourceError("Resource folder " + shown + " cannot be read: " + ec.message());
        if (status.type() != std::filesystem::file_type::directory)
            throw EResourceError("Resource folder " + shown + " is not a folder");
        // A folder that cannot be listed is refused now, not at the first
        // file it would have given.
        std::filesystem::directory_iterator listing(path, ec);
        if (ec) throw EResourceError("Resource folder " + shown + " cannot be read: " + ec.message());
    }
    std::lock_guard lock(folder.mutex);
    folder.path = path;
    folder.read.clear();
}

std::filesystem::path ResourceFolder() {
    Folder& folder = TheFolder();
    std::lock_guard lock(folder.mutex);
    return folder.path;
}

void RegisterResource(std::string_view name, std::span<const std::uint8_t> data) { Table()[std::string(name)] = data; }

}  // namespace platform
