// The Wayland host's keyboard: what xkbcommon makes of each key by the key
// map (its keysyms unshifted and with the modifiers held, its place, its
// text, the X state it goes with) and the compose table of the locale, by
// which dead keys and the compose key type what they compose.

#include <xkbcommon/xkbcommon-keysyms.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/host/wayland/XkbKeyboard.h"

namespace {

using platform::wayland::KeyMeaning;
using platform::wayland::XkbKeyboard;

// xkbcommon's keycodes: the kernel's plus 8, as the X server has them.
constexpr std::uint32_t kKeyA = 38;           // where QWERTY has A
constexpr std::uint32_t kKeyQ = 24;           // where QWERTY has Q
constexpr std::uint32_t kKeyE = 26;
constexpr std::uint32_t kKeyO = 32;
constexpr std::uint32_t kKeySlash = 61;
constexpr std::uint32_t kKeyApostrophe = 48;
constexpr std::uint32_t kKeyShiftLeft = 50;
constexpr std::uint32_t kKeyRightAlt = 108;
constexpr std::uint32_t kShiftMask = 1;

class XkbKeyboardTest : public ::testing::Test {
protected:
    // The compose table follows the locale.
    void SetUp() override { setenv("LC_ALL", "en_US.UTF-8", 1); }
    void TearDown() override { unsetenv("LC_ALL"); }

    static std::unique_ptr<XkbKeyboard> Keyboard(const char* layout, const char* variant = "",
                                                 const char* options = "") {
        auto keyboard = XkbKeyboard::FromNames(layout, variant, options);
        if (!keyboard) ADD_FAILURE() << "no key map for " << layout << " " << variant;
        return keyboard;
    }
};

TEST_F(XkbKeyboardTest, KeysGiveTheirSymbolsPlaceTextAndState) {
    struct Case {
        const char* layout;
        std::uint32_t keycode;
        std::uint32_t shift;  // the depressed modifiers
        std::uint32_t looked, base;
        const char* name;
        const char* text;
        std::uint16_t xState;
    };
    const Case cases[] = {
        {.layout = "us", .keycode = kKeyA, .shift = 0, .looked = XKB_KEY_a, .base = XKB_KEY_a, .name = "AC01",
         .text = "a", .xState = 0},
        {.layout = "us", .keycode = kKeyA, .shift = kShiftMask, .looked = XKB_KEY_A, .base = XKB_KEY_a,
         .name = "AC01", .text = "A", .xState = 1},
        // AZERTY: the key where QWERTY has Q types a.
        {.layout = "fr", .keycode = kKeyQ, .shift = 0, .looked = XKB_KEY_a, .base = XKB_KEY_a, .name = "AD01",
         .text = "a", .xState = 0},
        {.layout = "fr", .keycode = 10, .shift = kShiftMask, .looked = XKB_KEY_1, .base = XKB_KEY_ampersand,
         .name = "AE01", .text = "1", .xState = 1},
        {.layout = "us", .keycode = 36, .shift = 0, .looked = XKB_KEY_Return, .base = XKB_KEY_Return,
         .name = "RTRN", .text = "\r", .xState = 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.layout) + " keycode " + std::to_string(c.keycode));
        auto keyboard = Keyboard(c.layout);
        ASSERT_TRUE(keyboard);
        keyboard->SetModifiers(c.shift, 0, 0, 0);
        const KeyMeaning m = keyboard->Press(c.keycode);
        EXPECT_EQ(m.looked, c.looked);
        EXPECT_EQ(m.base, c.base);
        EXPECT_EQ(m.name, c.name);
        EXPECT_EQ(m.text, c.text);
        EXPECT_EQ(m.xState, c.xState);
        EXPECT_FALSE(m.composing);
        EXPECT_FALSE(m.composed);
    }
}

TEST_F(XkbKeyboardTest, ModifiersAreHeldByName) {
    auto keyboard = Keyboard("us");
    ASSERT_TRUE(keyboard);
    EXPECT_FALSE(keyboard->Active("Shift"));
    keyboard->SetModifiers(kShiftMask, 0, 0, 0);
    EXPECT_TRUE(keyboard->Active("Shift"));
    EXPECT_FALSE(keyboard->Active("Control"));
}

TEST_F(XkbKeyboardTest, LettersRepeatAndModifiersDoNot) {
    auto keyboard = Keyboard("us");
    ASSERT_TRUE(keyboard);
    EXPECT_TRUE(keyboard->Press(kKeyA).repeats);
    EXPECT_FALSE(keyboard->Press(kKeyShiftLeft).repeats);
}

TEST_F(XkbKeyboardTest, ADeadKeyWaitsAndTheNextKeyTypesWhatTheyCompose) {
    // US international: the apostrophe key is a dead acute.
    auto keyboard = Keyboard("us", "intl");
    ASSERT_TRUE(keyboard);
    const KeyMeaning dead = keyboard->Press(kKeyApostrophe);
    EXPECT_EQ(dead.looked, XKB_KEY_dead_acute);
    EXPECT_TRUE(dead.composing);
    const KeyMeaning e = keyboard->Press(kKeyE);
    EXPECT_TRUE(e.composed);
    EXPECT_EQ(e.text, "\xc3\xa9");  // é
    // The sequence is over: the next e is an e.
    const KeyMeaning next = keyboard->Press(kKeyE);
    EXPECT_FALSE(next.composed);
    EXPECT_EQ(next.text, "e");
}

TEST_F(XkbKeyboardTest, TheComposeKeyTypesASequence) {
    auto keyboard = Keyboard("us", "", "compose:ralt");
    ASSERT_TRUE(keyboard);
    EXPECT_TRUE(keyboard->Press(kKeyRightAlt).composing);
    EXPECT_TRUE(keyboard->Press(kKeyO).composing);
    const KeyMeaning slash = keyboard->Press(kKeySlash);
    EXPECT_TRUE(slash.composed);
    EXPECT_EQ(slash.text, "\xc3\xb8");  // ø
}

TEST_F(XkbKeyboardTest, AfterADeadKeyADigitOrAnUncomposableLetterActsAlone) {
    // US international: the 6 key with Shift is a dead circumflex.
    auto keyboard = Keyboard("us", "intl");
    ASSERT_TRUE(keyboard);
    constexpr std::uint32_t kKey2 = 11;
    const auto dead = [&] {
        keyboard->SetModifiers(kShiftMask, 0, 0, 0);
        const KeyMeaning m = keyboard->Press(15);  // Shift+6
        keyboard->SetModifiers(0, 0, 0, 0);
        return m;
    };
    ASSERT_EQ(dead().looked, XKB_KEY_dead_circumflex);
    // ^ 2 is a superscript two in the table, which a calculator has no use for: the 2 types 2.
    const KeyMeaning two = keyboard->Press(kKey2);
    EXPECT_FALSE(two.composing);
    EXPECT_FALSE(two.composed);
    EXPECT_EQ(two.text, "2");
    // ^ q is no sequence: the q types q, and no sequence is left under way.
    ASSERT_TRUE(dead().composing);
    EXPECT_EQ(keyboard->Press(kKeyQ).text, "q");
    EXPECT_EQ(keyboard->Press(kKeyE).text, "e");
}

TEST_F(XkbKeyboardTest, AComposeSequenceThatComposesNothingLetsItsLastKeyAct) {
    auto keyboard = Keyboard("us", "", "compose:ralt");
    ASSERT_TRUE(keyboard);
    EXPECT_TRUE(keyboard->Press(kKeyRightAlt).composing);
    const KeyMeaning q = keyboard->Press(kKeyQ);
    EXPECT_FALSE(q.composing);
    EXPECT_EQ(q.text, "q");
}

}  // namespace
