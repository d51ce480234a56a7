// Messages in words, for test failures and probes.

#include <optional>

#include <gtest/gtest.h>

#include "platform/debug/MessageText.h"
#include "support/MessagePrinting.h"

namespace {

using namespace platform;

Message Make(std::uint32_t code, std::uint64_t wParam = 0, std::int64_t lParam = 0) {
    Message m;
    m.code = code;
    m.wParam = wParam;
    m.lParam = lParam;
    return m;
}

TEST(MessageText, DescribesCodesKeysCharactersAndTheMouse) {
    Message alt = Make(WM_SYSKEYDOWN, VK_A + 2);
    alt.modifiers = kModAlt | kModShift;
    Message repeat = Make(WM_KEYDOWN, VK_RETURN);
    repeat.repeat = true;
    struct Case {
        Message m;
        const char* text;
    };
    const Case cases[] = {
        {Make(WM_KEYDOWN, VK_RETURN), "WM_KEYDOWN VK_RETURN"},
        {repeat, "WM_KEYDOWN VK_RETURN (repeat)"},
        {alt, "WM_SYSKEYDOWN VK_C +Shift +Alt"},
        {Make(WM_KEYUP, VK_NUMPAD0 + 7), "WM_KEYUP VK_NUMPAD7"},
        {Make(WM_KEYDOWN, VK_F1 + 4), "WM_KEYDOWN VK_F5"},
        {Make(WM_KEYDOWN, VK_0 + 3), "WM_KEYDOWN VK_3"},
        {Make(WM_KEYDOWN, 0xFE), "WM_KEYDOWN 0x00FE"},
        {Make(WM_CHAR, '+'), "WM_CHAR '+'"},
        {Make(WM_CHAR, 27), "WM_CHAR 0x001B"},
        {Make(WM_LBUTTONDOWN, MK_LBUTTON, MakePointParam(12, 34)), "WM_LBUTTONDOWN 12,34 +Left"},
        {Make(WM_CLOSE), "WM_CLOSE"},
        {Make(0x0400), "0x0400"},
    };
    for (const Case& c : cases) EXPECT_EQ(Describe(c.m), c.text);
}

TEST(MessageText, GoogleTestPrintsAMessageInWords) {
    EXPECT_EQ(::testing::PrintToString(Make(WM_KEYDOWN, VK_ESCAPE)), "WM_KEYDOWN VK_ESCAPE");
    const std::optional<Message> some = Make(WM_CHAR, 'x');
    EXPECT_EQ(::testing::PrintToString(some), "(WM_CHAR 'x')");
}

}  // namespace
