// Each posted message read as the typed value the loop dispatches: what the
// host put in the record comes back in the value's fields, and the
// application's own messages give none.

#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "platform/forms/FormMessage.h"
#include "support/TestMessages.h"

namespace {

using namespace platform;

using testsupport::MakeMessage;

Message Key(std::uint32_t code, std::uint32_t vk, std::uint8_t character, std::uint8_t modifiers, bool repeat) {
    Message m = MakeMessage(code, vk);
    m.character = character;
    m.modifiers = modifiers;
    m.repeat = repeat;
    return m;
}

TEST(FormMessage, EachRecordReadsBackAsItsTypedValue) {
    struct Case {
        Message posted;
        std::optional<FormMessage> typed;
    };
    const Case cases[] = {
        {Key(WM_KEYDOWN, VK_TAB, 9, kModShift, true), KeyMessage{true, VK_TAB, 9, kModShift, true, false}},
        {Key(WM_KEYUP, VK_SPACE, 0, kModCtrl, false), KeyMessage{false, VK_SPACE, 0, kModCtrl, false, false}},
        {Key(WM_SYSKEYDOWN, VK_A + 2, 'c', kModAlt, false), KeyMessage{true, VK_A + 2, 'c', kModAlt, false, true}},
        {Key(WM_SYSKEYUP, VK_MENU, 0, 0, false), KeyMessage{false, VK_MENU, 0, 0, false, true}},
        // A character is one byte, whatever else the parameter holds.
        {MakeMessage(WM_CHAR, 0x1E9), CharMessage{char(0xE9), false}},
        {MakeMessage(WM_SYSCHAR, 'x'), CharMessage{'x', true}},
        // Client points are signed 16-bit halves of the second parameter.
        {MakeMessage(WM_MOUSEMOVE, MK_LBUTTON | MK_CONTROL, MakePointParam(-3, 700)),
         MouseMessage{MouseAction::Move, {-3, 700}, true, false, true}},
        {MakeMessage(WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, MakePointParam(12, 34)),
         MouseMessage{MouseAction::Press, {12, 34}, true, true, false}},
        {MakeMessage(WM_LBUTTONUP, 0, MakePointParam(5, 6)),
         MouseMessage{MouseAction::Release, {5, 6}, false, false, false}},
        {MakeMessage(WM_ACTIVATE, 1), WindowMessage{WindowEvent::Activated, {}}},
        {MakeMessage(WM_ACTIVATE, 0), WindowMessage{WindowEvent::Deactivated, {}}},
        {MakeMessage(WM_CLOSE), WindowMessage{WindowEvent::CloseRequested, {}}},
        {MakeMessage(WM_SIZE, 0, MakePointParam(150, 60)), WindowMessage{WindowEvent::Resized, {150, 60}}},
        {MakeMessage(WM_CANCELMODE), WindowMessage{WindowEvent::CancelMode, {}}},
        {MakeMessage(WM_PAINT), PaintMessage{}},
        // The application's own, and codes nobody handles.
        {MakeMessage(WM_QUIT, 3), std::nullopt},
        {MakeMessage(WM_ENDSESSION), std::nullopt},
        {MakeMessage(WM_SETTINGCHANGE), std::nullopt},
        {MakeMessage(WM_NULL), std::nullopt},
        {MakeMessage(0x0103), std::nullopt},
        {MakeMessage(0x0400), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.posted));
        const std::optional<FormMessage> typed = FormMessageOf(c.posted);
        ASSERT_EQ(typed.has_value(), c.typed.has_value());
        if (typed) {
            EXPECT_TRUE(*typed == *c.typed) << "kind " << typed->index() << ", expected " << c.typed->index();
        }
    }
}

}  // namespace
