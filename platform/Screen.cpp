#include "platform/Screen.h"

namespace platform {

Screen::Screen(const Host& host) : host_(&host) {
    const int ppi = host.Screen().pixelsPerInch;
    pixelsPerInch_ = ppi > 0 ? ppi : kDefaultPixelsPerInch;
}

}  // namespace platform
