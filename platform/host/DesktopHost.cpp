#include "platform/host/DesktopHost.h"

#include <cstdlib>

#ifdef _WIN32
#include "platform/host/win32/Win32Host.h"
#else
#include "base/CaseBlind.h"
#include "base/EchoedText.h"
#include "base/Environment.h"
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
    // Typed by people: X11 is how the name is usually written.
    if (base::SameNameNoCase(choice, "x11")) return X11Host::Create(appName, error);
    if (base::SameNameNoCase(choice, "wayland")) return WaylandHost::Create(appName, desktopEntry, error);
    if (!choice.empty()) {
        error = std::string(hostVariable) + "=\"" + base::Echoed(choice) +
                "\" names no host: set it to x11 or wayland, or leave it unset";
        return nullptr;
    }
    // A Wayland session, which may have an X server beside it for older
    // programs: the compositor's own protocol.
    if (base::IsSet("WAYLAND_DISPLAY")) {
        if (auto host = WaylandHost::Create(appName, desktopEntry, error)) return host;
        if (!base::IsSet("DISPLAY")) return nullptr;
    }
    // Its refusal of a screen it cannot draw on is the last word: no other
    // host draws there.
    return X11Host::Create(appName, error);
}

#endif

}  // namespace platform
