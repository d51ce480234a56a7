// The keys the SDL host reads on its own X11 connection: the same virtual
// keys the SDL key map gives, from X keysyms and key numbers.  The reading
// itself runs on a real server in the end-to-end tests.

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "platform/hostapi/Message.h"
#include "platform/host/sdl/X11KeyInput.h"

namespace {

using namespace platform;
using platform::x11::VirtualKeyOfX;

TEST(X11KeyInput, KeysBecomeTheVirtualKeysTheSdlKeyMapGives) {
    struct Case {
        unsigned long unshifted;
        unsigned long looked;
        bool gaveText;
        unsigned keycode;
        std::uint32_t vk;
    };
    const Case cases[] = {
        {XK_a, XK_A, true, 38, VK_A},  // shifted, the key is still A
        {XK_z, XK_z, true, 52, VK_A + 25},
        {XK_0, XK_0, true, 19, VK_0},
        {XK_9, XK_parenleft, true, 18, VK_0 + 9},
        {XK_F1, XK_F1, false, 67, VK_F1},
        {XK_F13, XK_F13, false, 191, VK_F1 + 12},
        {XK_Return, XK_Return, false, 36, VK_RETURN},
        {XK_KP_Enter, XK_KP_Enter, false, 104, VK_RETURN},
        {XK_BackSpace, XK_BackSpace, false, 22, VK_BACK},
        {XK_Escape, XK_Escape, false, 9, VK_ESCAPE},
        {XK_Tab, XK_ISO_Left_Tab, false, 23, VK_TAB},
        {XK_space, XK_space, true, 65, VK_SPACE},
        {XK_Left, XK_Left, false, 113, VK_LEFT},
        {XK_Alt_L, XK_Alt_L, false, 64, VK_MENU},
        {XK_ISO_Level3_Shift, XK_ISO_Level3_Shift, false, 108, VK_MENU},
        {XK_Control_R, XK_Control_R, false, 105, VK_CONTROL},
        {XK_Shift_L, XK_Shift_L, false, 50, VK_SHIFT},
        {XK_equal, XK_plus, true, 21, VK_OEM_PLUS},
        {XK_minus, XK_minus, true, 20, VK_OEM_MINUS},
        {XK_period, XK_period, true, 60, VK_OEM_PERIOD},
        {XK_slash, XK_slash, true, 61, VK_OEM_2},
        {XK_KP_Add, XK_KP_Add, true, 86, VK_ADD},
        {XK_KP_Multiply, XK_KP_Multiply, true, 63, VK_MULTIPLY},
        {XK_KP_Divide, XK_KP_Divide, true, 106, VK_DIVIDE},
        // The keypad's two faces: digits while it types them, cursor keys when not.
        {XK_KP_End, XK_KP_1, true, 87, VK_NUMPAD0 + 1},
        {XK_KP_End, XK_KP_End, false, 87, VK_END},
        {XK_KP_Insert, XK_KP_0, true, 90, VK_NUMPAD0},
        {XK_KP_Delete, XK_KP_Decimal, true, 91, VK_DECIMAL},
        {XK_KP_Delete, XK_KP_Delete, false, 91, VK_DELETE},
        {XK_KP_Begin, XK_KP_Begin, false, 84, VK_CLEAR},
        // Symbols with no code of their own, by the key's place.
        {XK_eacute, XK_eacute, true, 11, VK_0 + 2},      // the French 2 key
        {XK_Cyrillic_es, XK_Cyrillic_es, false, 54, VK_A + 2},  // where C is
        {XK_udiaeresis, XK_udiaeresis, true, 34, VK_OEM_4},     // the German key right of P
        {XK_less, XK_less, true, 94, VK_OEM_102},
        {XK_dead_acute, XK_dead_acute, false, 0, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VirtualKeyOfX(c.unshifted, c.looked, c.gaveText, c.keycode), c.vk)
            << std::hex << c.unshifted << " at " << std::dec << c.keycode;
}

}  // namespace
