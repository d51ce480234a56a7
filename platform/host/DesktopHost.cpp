#include "platform/host/DesktopHost.h"

#include <cstdlib>

#ifdef _WIN32
#include "platform/host/win32/Win32Host.h"
#else
#include "base/CaseBlind.h"
#include "base/EchoedText.h"
#include "base/Environment.h"
#include "platform/host/sdl/SdlHost.h"
#include "platform/host/x11/X11Host.h"
#endif

namespace platform {

#ifdef _WIN32
// Windows has one windowing system, and the variable nothing to pick.
std::unique_ptr<Host> CreateDesktopHost(std::string_view appName, std::string_view /*desktopEntry*/,
                                        const char* /*hostVariable*/, std::string& error) {
    return Win32Host::Create(appName, error);
}
#else
std::unique_ptr<Host> CreateDesktopHost(std::string_view appName, std::string_view desktopEntry,
                                        const char* hostVariable, std::string& error) {
    const char* picked = hostVariable ? std::getenv(hostVariable) : nullptr;
    const std::string choice = picked ? picked : "";
    // Typed by people: X11 and SDL are how the names are usually written.
    if (base::SameNameNoCase(choice, "sdl")) return SdlHost::Create(appName, error, desktopEntry);
    bool anotherHostMay = false;
    if (base::SameNameNoCase(choice, "x11")) return X11Host::Create(appName, error, anotherHostMay);
    if (!choice.empty()) {
        error = std::string(hostVariable) + "=\"" + base::Echoed(choice) +
                "\" names no host: set it to x11 or sdl, or leave it unset";
        return nullptr;
    }
    if (!base::IsSet("DISPLAY")) return SdlHost::Create(appName, error, desktopEntry);
    if (auto host = X11Host::Create(appName, error, anotherHostMay)) return host;
    // The X server answered but cannot be drawn on this way, or a Wayland
    // compositor may still be there.
    if (!anotherHostMay && !base::IsSet("WAYLAND_DISPLAY")) return nullptr;
    std::string sdlError;
    if (auto host = SdlHost::Create(appName, sdlError, desktopEntry)) return host;
    if (anotherHostMay) error = sdlError;
    return nullptr;
}

#endif

}  // namespace platform
