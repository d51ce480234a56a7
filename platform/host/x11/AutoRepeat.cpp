/*
 * Pairs a release with the press after it by equal keycode and time.
 */
#include "platform/host/x11/AutoRepeat.h"

namespace platform::x11 {

bool IsAutoRepeatRelease(const KeyStroke& release, const KeyStroke& next) {
    return !release.press && next.press && next.keycode == release.keycode && next.time == release.time;
}

}  // namespace platform::x11
