/*
 * Each call takes one fresh reading from the host and substitutes a fallback for unusable values.
 */
#include "platform/forms/Screen.h"


namespace platform {

int Screen::PixelsPerInch() const {
    const int ppi = host_->Screen().pixelsPerInch;
    return ppi > 0 ? ppi : kDefaultPixelsPerInch;
}

Rect Screen::WorkArea() const {
    const ScreenInfo s = host_->Screen();
    const Rect whole{0, 0, s.width, s.height};
    const Rect area = Intersect(s.workArea, whole);
    // Half is rounded up: at 1367 pixels wide, 683 is refused and 684 passes.
    if (area.Empty() || area.width < (s.width + 1) / 2 || area.height < (s.height + 1) / 2) return whole;
    return area;
}

}  // namespace platform
