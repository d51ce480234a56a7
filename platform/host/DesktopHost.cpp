#include "platform/host/DesktopHost.h"

#include <cstdlib>

#include "platform/host/sdl/SdlHost.h"
#include "platform/host/wayland/WaylandHost.h"
#include "platform/host/x11/X11Host.h"

namespace platform {

namespace {

bool Named(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

}  // namespace

std::unique_ptr<Host> CreateDesktopHost(std::string_view appName, std::string_view desktopEntry,
                                        const char* hostVariable, std::string& error) {
    const char* picked = hostVariable ? std::getenv(hostVariable) : nullptr;
    const std::string choice = picked ? picked : "";
    if (choice == "sdl") return SdlHost::Create(appName, error, desktopEntry);
    bool anotherHostMay = false;
    if (choice == "x11") return X11Host::Create(appName, error, anotherHostMay);
    if (choice == "wayland") return WaylandHost::Create(appName, desktopEntry, error);
    if (!choice.empty()) {
        error = std::string(hostVariable) + "=" + choice +
                " names no host: set it to wayland, x11 or sdl, or leave it unset";
        return nullptr;
    }
    // A Wayland session, which may have an X server beside it for older
    // programs: the compositor's own protocol.
    if (Named("WAYLAND_DISPLAY")) {
        if (auto host = WaylandHost::Create(appName, desktopEntry, error)) return host;
        if (!Named("DISPLAY")) return nullptr;
    }
    if (auto host = X11Host::Create(appName, error, anotherHostMay)) return host;
    // The X server answered but cannot be drawn on this way.
    if (!anotherHostMay) return nullptr;
    std::string sdlError;
    if (auto host = SdlHost::Create(appName, sdlError, desktopEntry)) return host;
    return nullptr;
}

}  // namespace platform
