/*
 * Checks the host's screen figures and replaces implausible ones with usable defaults.
 */
#include "platform/Screen.h"

#include <cstdint>

namespace platform {

int Screen::PixelsPerInch() const {
    const int ppi = host_->Screen().pixelsPerInch;
    return ppi > 0 ? ppi : kDefaultPixelsPerInch;
}

bool FrameFitsScreen(const FrameExtents& frame, int screenWidth, int screenHeight) {
    if (frame.left < 0 || frame.top < 0 || frame.right < 0 || frame.bottom < 0) return false;
    // Summed in 64 bits, so two huge sides cannot overflow. A width of 1921 allows 960.
    return std::int64_t(frame.left) + frame.right <= screenWidth / 2 &&
           std::int64_t(frame.top) + frame.bottom <= screenHeight / 2;
}

Rect Screen::WorkArea() const {
    const ScreenInfo s = host_->Screen();
    const Rect whole{0, 0, s.width, s.height};
    const Rect area = Intersect(s.workArea, whole);
    // Half is rounded up: a 1921 wide screen needs an area of at least 961.
    if (area.Empty() || area.width < (s.width + 1) / 2 || area.height < (s.height + 1) / 2) return whole;
    return area;
}

}  // namespace platform
