#include "platform/host/sdl/DesktopScreen.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/hostapi/Host.h"

#ifdef CALC_HAVE_X11
#include "platform/host/x11/DesktopConnection.h"
#endif

namespace platform {

namespace {

// The scale of a Wayland output: SDL 2.26 reports the output in logical
// units and lists its native mode beside them once the output is scaled
// (fractionally too, where the compositor tells the logical size), so the
// widest mode over the desktop's is the scale.
double OutputScale(int display) {
    SDL_DisplayMode desktop;
    if (SDL_GetDesktopDisplayMode(display, &desktop) != 0 || desktop.w <= 0) return 1.0;
    int widest = desktop.w;
    for (int i = 0; i < SDL_GetNumDisplayModes(display); ++i) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(display, i, &m) == 0) widest = std::max(widest, m.w);
    }
    const double scale = double(widest) / double(desktop.w);
    return std::clamp(scale, 1.0, double(kMaxPixelsPerInch) / kDefaultPixelsPerInch);
}

}  // namespace

DesktopScreen::DesktopScreen() {
    const char* driver = SDL_GetCurrentVideoDriver();
    wayland_ = driver && std::strcmp(driver, "wayland") == 0;
#ifdef CALC_HAVE_X11
    if (driver && std::strcmp(driver, "x11") == 0) x11_ = x11::DesktopConnection::Open();
#endif
    Refresh();
}

DesktopScreen::~DesktopScreen() = default;

void DesktopScreen::ReadSize() {
    SDL_Rect bounds;
    if (SDL_GetDisplayBounds(0, &bounds) == 0) {
        info_.width = int(std::lround(bounds.w * scale_));
        info_.height = int(std::lround(bounds.h * scale_));
    }
}

void DesktopScreen::Refresh() {
#ifdef CALC_HAVE_X11
    if (x11_) {
        x11_->Refresh();
        const auto density = x11_->Density();
        info_.pixelsPerInch = density.pixelsPerInch;
        info_.densitySource = density.source;
        info_.workArea = x11_->WorkArea().value_or(Rect{});
        ReadSize();
        return;
    }
#endif
    if (wayland_) {
        // The compositor draws at its scale what is given at scale 1: the
        // windows are made at the full density instead, so text stays sharp.
        scale_ = OutputScale(0);
        info_.pixelsPerInch = int(std::lround(kDefaultPixelsPerInch * scale_));
        info_.densitySource = DensitySource::OutputScale;
        info_.pixelsPerUnit = scale_;
        info_.workArea = {};
        // libdecor's title bar (and the compositors' own ones) write the
        // caption centred, bold sans-serif at 14 points, beside three buttons
        // 32 units wide.
        info_.titleBar = {19, 2 * 3 * 32 + 8};
        ReadSize();
        return;
    }
    // Elsewhere SDL knows the monitor's physical size at most.
    float dpi = 0;
    if (SDL_GetDisplayDPI(0, nullptr, &dpi, nullptr) == 0 && dpi >= kMinPixelsPerInch && dpi <= kMaxPixelsPerInch) {
        info_.pixelsPerInch = int(std::lround(dpi));
        info_.densitySource = DensitySource::Monitor;
    }
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0) info_.workArea = {usable.x, usable.y, usable.w, usable.h};
    ReadSize();
}

}  // namespace platform
