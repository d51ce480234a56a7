// The X11 host's guess at auto-repeat where the server cannot mark it: a
// release and the event after it.

#include <gtest/gtest.h>

#include "platform/host/x11/AutoRepeat.h"

namespace {

using platform::x11::IsAutoRepeatRelease;
using platform::x11::KeyStroke;

// The rows start from the one pair that counts as a repeat and then change the time, the key, or
// the key and direction of the second event, so a failing row shows which condition broke.
TEST(X11AutoRepeat, OnlyAPressOfTheSameKeyAtTheSameMomentRepeats) {
    const KeyStroke release{.press = false, .keycode = 38, .time = 5000};
    // Times must match exactly: after the release at 5000, a press of key 38 at 5000 repeats,
    // while one at 5001 is already a new stroke.
    const struct Case {
        const char* what;
        KeyStroke next;
        bool repeat;
    } cases[] = {
        {.what = "the server's repeat", .next = {.press = true, .keycode = 38, .time = 5000}, .repeat = true},
        {.what = "pressed again a moment later", .next = {.press = true, .keycode = 38, .time = 5001}, .repeat = false},
        {.what = "pressed again much later", .next = {.press = true, .keycode = 38, .time = 9000}, .repeat = false},
        {.what = "another key at once", .next = {.press = true, .keycode = 39, .time = 5000}, .repeat = false},
        {.what = "another key let go at once", .next = {.press = false, .keycode = 39, .time = 5000}, .repeat = false},
    };
    for (const Case& c : cases) EXPECT_EQ(IsAutoRepeatRelease(release, c.next), c.repeat) << c.what;
    // Key and time match here as in the repeating row, so only the first event's direction can
    // make the answer false.
    EXPECT_FALSE(IsAutoRepeatRelease({.press = true, .keycode = 38, .time = 5000}, {.press = true, .keycode = 38, .time = 5000}))
        << "a press is never half of a repeat";
}

}  // namespace
