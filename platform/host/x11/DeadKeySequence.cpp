#include "platform/host/x11/DeadKeySequence.h"

#include <X11/keysym.h>

namespace platform::x11 {

namespace {

// Latin-1's letters, À to ÿ less × and ÷.
bool IsLatin1Letter(unsigned long k) {
    return (k >= XK_A && k <= XK_Z) || (k >= XK_a && k <= XK_z) ||
           (k >= XK_Agrave && k <= XK_ydiaeresis && k != XK_multiply && k != XK_division);
}

}  // namespace

bool DeadKeySequence::IsDeadKey(unsigned long k) { return k >= XK_dead_grave && k <= XK_dead_longsolidusoverlay; }

bool DeadKeySequence::IsModifier(unsigned long k) {
    return (k >= XK_Shift_L && k <= XK_Hyper_R) || (k >= XK_ISO_Lock && k <= XK_ISO_Level5_Lock) ||
           k == XK_Mode_switch || k == XK_Num_Lock;
}

bool DeadKeySequence::Composes(unsigned long k) {
    if (k == XK_space || k == XK_Multi_key || IsDeadKey(k) || IsLatin1Letter(k)) return true;
    // The older keysym sets of other scripts (Latin-2 to Greek and beyond)
    // are letters all but a few, and Unicode keysyms are those of layouts
    // for scripts Latin-1 lacks.
    return (k >= 0x100 && k < 0xFE00) || k >= 0x1000000;
}

DeadKeySequence::Route DeadKeySequence::Press(unsigned long keysym) {
    if (!pending_ || IsModifier(keysym) || Composes(keysym)) return Route::ToMethod;
    pending_ = false;
    return Route::Alone;
}

DeadKeySequence::Outcome DeadKeySequence::Filtered(unsigned long keysym, bool kept, bool committed) {
    // Shift or AltGr on the way to the next key's level is part of no sequence.
    if (IsModifier(keysym)) return kept ? Outcome::Kept : Outcome::Through;
    const bool after = pending_;
    pending_ = false;
    if (!kept) return Outcome::Through;
    if (committed) return Outcome::Kept;
    // A dead key kept with nothing to show starts a sequence, or goes on
    // with one (´ ~ o): the next key decides.
    if (IsDeadKey(keysym)) {
        pending_ = true;
        return Outcome::Kept;
    }
    // A letter after a dead key ends its sequence either way: kept with no
    // text, the method dropped it.
    return after ? Outcome::Again : Outcome::Kept;
}

}  // namespace platform::x11
