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
    return area.Empty() ? whole : area;
}

}  // namespace platform
