#pragma once
// The screen as the desktop has it, for SdlHost: the size from SDL; on X11
// the density and the work area from what the desktop publishes on the
// server; on Wayland the output's scale, as logical pixels per inch and as
// the factor between the program's pixels and the compositor's units.  Read
// again between messages, never while one is handled.

#include <memory>

#include "platform/hostapi/Host.h"

namespace platform {

namespace x11 {
class DesktopConnection;
}

class DesktopScreen {
public:
    // After SDL_Init.
    DesktopScreen();
    ~DesktopScreen();
    DesktopScreen(const DesktopScreen&) = delete;
    DesktopScreen& operator=(const DesktopScreen&) = delete;

    const ScreenInfo& Current() const { return info_; }
    // The output's scale on Wayland (program pixels per compositor unit); 1
    // elsewhere.
    double Scale() const { return scale_; }
    bool Wayland() const { return wayland_; }

    // Reads again what may have changed since.
    void Refresh();

private:
    void ReadSize();

    bool wayland_ = false;
    std::unique_ptr<x11::DesktopConnection> x11_;
    ScreenInfo info_;
    double scale_ = 1.0;
};

}  // namespace platform
