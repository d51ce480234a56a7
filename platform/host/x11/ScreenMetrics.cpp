/*
 * Derives a resolution and a usable area from what the server and the window manager report.
 * WorkArea reads the two root-window properties and leaves the arithmetic to WorkAreaOf, which
 * needs no display. Missing or unusable values come back as nullopt, leaving the fallback to the
 * caller.
 */
#include "platform/host/x11/ScreenMetrics.h"

#include <X11/Xatom.h>

#include <cmath>

#include "platform/host/x11/XProperty.h"

namespace platform::x11 {

namespace {

// Room for the work areas of a few hundred virtual desktops.
constexpr long kMaxWorkAreaItems = 4 * 1024;

}  // namespace

std::optional<int> ServerPixelsPerInch(Display* display, int screen) {
    const int millimetres = DisplayHeightMM(display, screen);
    const int pixels = DisplayHeight(display, screen);
    if (millimetres <= 0 || pixels <= 0) return std::nullopt;
    // For example, 1080 pixels over 286 mm: 1080 * 25.4 / 286 is 95.9, rounded to 96.
    return int(std::lround(pixels * 25.4 / millimetres));
}

std::optional<Rect> WorkArea(Display* display, int screen) {
    const Window root = RootWindow(display, screen);
    const auto areas =
        ReadLongs(display, root, XInternAtom(display, "_NET_WORKAREA", False), XA_CARDINAL, kMaxWorkAreaItems);
    if (!areas) return std::nullopt;
    const auto current = ReadLongs(display, root, XInternAtom(display, "_NET_CURRENT_DESKTOP", False), XA_CARDINAL, 1);
    std::optional<long> desktop;
    if (current && current->size() == 1) desktop = (*current)[0];
    return WorkAreaOf(*areas, desktop, {DisplayWidth(display, screen), DisplayHeight(display, screen)});
}

std::optional<Rect> WorkAreaOf(std::span<const long> areas, std::optional<long> desktop, Size screen) {
    const long index = desktop.value_or(0);
    // The division ignores an incomplete last group: eight to eleven numbers cover desktops 0 and
    // 1, and index 2 gives none.
    if (index < 0 || std::size_t(index) >= areas.size() / 4) return std::nullopt;
    const std::span<const long> a = areas.subspan(std::size_t(index) * 4, 4);
    // CARDINALs: anything beyond the screen is clipped, not trusted.
    const auto clip = [](long v, int limit) { return int(std::clamp<long>(v, 0, limit)); };
    const int left = clip(a[0], screen.width);
    const int top = clip(a[1], screen.height);
    // The far edges are clipped, not the sizes: on a screen 1080 high, top 30 and height 1080 end
    // at 1110, clipped to 1080, which leaves 1050.
    const Rect area{left, top, clip(a[0] + a[2], screen.width) - left, clip(a[1] + a[3], screen.height) - top};
    if (area.Empty()) return std::nullopt;
    return area;
}

}  // namespace platform::x11
