#include "platform/host/sdl/NoBusLaunch.h"

#include <sys/stat.h>

#include <cstdlib>
#include <string>

namespace platform {

bool KeepFromLaunchingABus() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return false;
    // Where libdbus looks when the address is not set, before it launches one.
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime == '/') {
        struct stat st {};
        if (::stat((std::string(runtime) + "/bus").c_str(), &st) == 0 && S_ISSOCK(st.st_mode)) return false;
    }
    ::setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 1);
    return true;
}

}  // namespace platform
