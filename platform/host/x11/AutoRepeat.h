#pragma once
// Telling the server's auto-repeat from the user's own presses where the
// server cannot mark it (no detectable auto-repeat: Xvfb, some remote
// desktops).  There a held key comes as a release and a press that carry
// the same server time; a user who lets go and presses again takes at
// least a millisecond.

namespace platform::x11 {

// What one key event says, as far as the guess needs it.
struct KeyStroke {
    bool press = false;
    unsigned int keycode = 0;
    unsigned long time = 0;  // the server's, in milliseconds
};

// Whether `release`, with `next` the event right after it in the queue, is
// half of an auto-repeat: then the release is dropped and `next` is a
// repeated key-down.
bool IsAutoRepeatRelease(const KeyStroke& release, const KeyStroke& next);

}  // namespace platform::x11
