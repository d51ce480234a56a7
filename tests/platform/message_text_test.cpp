// Messages in words, for test failures and probes.

#include <optional>

#include <gtest/gtest.h>

#include "platform/debug/MessageText.h"
#include "support/TestMessages.h"

namespace {

using namespace platform;

using testsupport::MakeMessage;

TEST(MessageText, DescribesCodesKeysCharactersAndTheMouse) {
    // The key is given as an offset from VK_A and comes out as a letter, 2 giving VK_C. Shift is
    // written before Alt.
    Message alt = MakeMessage(WM_SYSKEYDOWN, VK_A + 2);
    alt.modifiers = kModAlt | kModShift;
    Message repeat = MakeMessage(WM_KEYDOWN, VK_RETURN);
    repeat.repeat = true;
    struct Case {
        Message m;
        const char* text;
    };
    // Whatever has no name is written as four hex digits: key 0xFE as 0x00FE, message 0x0400 as
    // itself, and a character that cannot be printed, 27, as 0x001B, while '+' is quoted.
    const Case cases[] = {
        {MakeMessage(WM_KEYDOWN, VK_RETURN), "WM_KEYDOWN VK_RETURN"},
        {repeat, "WM_KEYDOWN VK_RETURN (repeat)"},
        {alt, "WM_SYSKEYDOWN VK_C +Shift +Alt"},
        {MakeMessage(WM_KEYUP, VK_NUMPAD0 + 7), "WM_KEYUP VK_NUMPAD7"},
        {MakeMessage(WM_KEYDOWN, VK_F1 + 4), "WM_KEYDOWN VK_F5"},
        {MakeMessage(WM_KEYDOWN, VK_0 + 3), "WM_KEYDOWN VK_3"},
        {MakeMessage(WM_KEYDOWN, 0xFE), "WM_KEYDOWN 0x00FE"},
        {MakeMessage(WM_CHAR, '+'), "WM_CHAR '+'"},
        {MakeMessage(WM_CHAR, 27), "WM_CHAR 0x001B"},
        {MakeMessage(WM_LBUTTONDOWN, MK_LBUTTON, MakePointParam(12, 34)), "WM_LBUTTONDOWN 12,34 +Left"},
        {MakeMessage(WM_CLOSE), "WM_CLOSE"},
        {MakeMessage(0x0400), "0x0400"},
    };
    for (const Case& c : cases) EXPECT_EQ(Describe(c.m), c.text);
}

TEST(MessageText, GoogleTestPrintsAMessageInWords) {
    EXPECT_EQ(::testing::PrintToString(MakeMessage(WM_KEYDOWN, VK_ESCAPE)), "WM_KEYDOWN VK_ESCAPE");
    // An optional goes through GoogleTest's own printer, which adds the parentheses and prints the
    // message inside in words, so a failed comparison of optional messages is readable too.
    const std::optional<Message> some = MakeMessage(WM_CHAR, 'x');
    EXPECT_EQ(::testing::PrintToString(some), "(WM_CHAR 'x')");
}

}  // namespace
