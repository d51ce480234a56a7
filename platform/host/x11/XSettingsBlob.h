#pragma once
// The settings blob of XSETTINGS as any client may have written it: read
// without the X library, so that it can be fuzzed on its own.

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace platform::x11 {

// The integer setting `name` in a settings blob (the property's bytes).  None
// when the blob lacks it, holds it with another type, or is malformed
// anywhere before it.
std::optional<std::int32_t> XSettingsInteger(std::span<const unsigned char> blob, std::string_view name);

}  // namespace platform::x11
