#pragma once
// Files embedded into the program at build time (cmake/Resources.cmake), found by base name.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace platform {

// A static object of this type in the generated file registers one resource.
struct ResourceRegistration {
    ResourceRegistration(const char* name, const unsigned char* data, std::size_t size);
};

std::optional<std::span<const std::uint8_t>> FindResource(std::string_view name);
// For tests: registers (or replaces) a resource at run time.
void RegisterResource(std::string_view name, std::span<const std::uint8_t> data);

}  // namespace platform
