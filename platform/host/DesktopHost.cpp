#include "platform/host/DesktopHost.h"

#include <cstdlib>

#ifdef _WIN32
#include "platform/host/win32/Win32Host.h"
#else
#include "base/CaseBlind.h"
#include "base/EchoedText.h"
#include "base/Environment.h"
#include "platform/host/sdl/SdlHost.h"
#include "platform/host/wayland/WaylandHost.h"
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
    if (base::SameNameNoCase(choice, "wayland")) return WaylandHost::Create(appName, desktopEntry, error);
    if (!choice.empty()) {
        error = std::string(hostVariable) + "=\"" + base::Echoed(choice) +
                "\" names no host: set it to wayland, x11 or sdl, or leave it unset";
        return nullptr;
    }
    // A Wayland session, which may have an X server beside it for older
    // programs: the compositor's own protocol.
    if (base::IsSet("WAYLAND_DISPLAY")) {
        if (auto host = WaylandHost::Create(appName, desktopEntry, error)) return host;
        if (!base::IsSet("DISPLAY")) return nullptr;
    }
    if (auto host = X11Host::Create(appName, error, anotherHostMay)) return host;
    // The X server answered but cannot be drawn on this way.
    if (!anotherHostMay) return nullptr;
    std::string sdlError;
    if (auto host = SdlHost::Create(appName, sdlError, desktopEntry)) return host;
    return nullptr;
}

#endif

}  // namespace platform
