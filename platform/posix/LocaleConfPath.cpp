#include "platform/posix/LocaleConfPath.h"

#include <cstdlib>
#include <string>

namespace platform {

namespace {

std::string Environment(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

}  // namespace

std::filesystem::path LocaleConfPath() {
    const std::filesystem::path config = Environment("XDG_CONFIG_HOME");
    // XDG counts a relative path as unset.
    if (config.is_absolute()) return config / "locale.conf";
    const std::string home = Environment("HOME");
    if (home.empty()) return {};
    return std::filesystem::path(home) / ".config" / "locale.conf";
}

}  // namespace platform
