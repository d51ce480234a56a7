/*
 * Derives the path from two environment variables on each call, without checking that the file
 * exists.
 */
#include "platform/posix/LocaleConfPath.h"

#include <string>

#include "base/Environment.h"

namespace platform {

std::filesystem::path LocaleConfPath() {
    const std::filesystem::path config = base::EnvironmentValue("XDG_CONFIG_HOME");
    // XDG counts a relative path as unset.
    if (config.is_absolute()) return config / "locale.conf";
    const std::string home = base::EnvironmentValue("HOME");
    // An empty HOME would otherwise yield the relative path .config/locale.conf, which depends on
    // the working directory.
    if (home.empty()) return {};
    return std::filesystem::path(home) / ".config" / "locale.conf";
}

}  // namespace platform
