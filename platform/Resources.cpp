#include "platform/Resources.h"

#include <map>
#include <string>

namespace platform {
namespace {

// Function-local so that registrations from static objects in other
// translation units find it constructed whatever the initialisation order.
std::map<std::string, std::span<const std::uint8_t>, std::less<>>& Table() {
    static std::map<std::string, std::span<const std::uint8_t>, std::less<>> table;
    return table;
}

}  // namespace

ResourceRegistration::ResourceRegistration(const char* name, const unsigned char* data, std::size_t size) {
    Table()[name] = std::span<const std::uint8_t>(data, size);
}

std::optional<std::span<const std::uint8_t>> FindResource(std::string_view name) {
    auto it = Table().find(name);
    if (it == Table().end()) return std::nullopt;
    return it->second;
}

void RegisterResource(std::string_view name, std::span<const std::uint8_t> data) {
    Table()[std::string(name)] = data;
}

}  // namespace platform
