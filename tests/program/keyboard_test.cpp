// The calculator window worked from the keyboard: the key-press table, the
// accelerators, Enter and Escape, focus movement, the mouse capture, and the
// application-wide Enter hook.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "ProgramRig.h"

namespace program_test {
namespace {

using calcwindow::TCalculator;
using namespace platform;

// Keys as a user types them, blank-separated: a single character is typed as
// a US keyboard types it; Enter, Esc, Tab, Back, Space, Left, Right, Up, Down
// name keys; "S-", "C-" and "A-" add Shift, Ctrl and Alt ("S-Tab", "A-c").
void TypeKeys(ProgramRig& rig, const std::string& keys) {
    // Splits the text at blanks, strips the modifier prefixes, and posts each key to the host. The
    // queue is processed once, after the last key, so the keys of one call wait in it together. A
    // blank cannot be written as itself, which is why Space has a name.
    std::istringstream in(keys);
    for (std::string k; in >> k;) {
        std::uint8_t mods = 0;
        // Prefixes add up, so "S-C-x" carries Shift and Ctrl. The length test leaves a lone "-"
        // alone as the minus key. A prefix letter other than S or C counts as Alt.
        while (k.size() > 2 && k[1] == '-') {
            mods |= k[0] == 'S' ? kModShift : k[0] == 'C' ? kModCtrl : kModAlt;
            k.erase(0, 2);
        }
        struct Named {
            const char* name;
            std::uint32_t vk;
            // The character sent along with the key code; 0 for the arrows, which type none.
            std::uint8_t ch;
        };
        static constexpr Named kNamed[] = {
            {"Enter", VK_RETURN, 13}, {"Esc", VK_ESCAPE, 27}, {"Tab", VK_TAB, 9}, {"Back", VK_BACK, 8},
            {"Left", VK_LEFT, 0},     {"Right", VK_RIGHT, 0}, {"Up", VK_UP, 0},   {"Down", VK_DOWN, 0},
        };
        bool named = false;
        for (const Named& n : kNamed) {
            if (k != n.name) continue;
            rig.host->PressKey(n.vk, n.ch, mods);
            named = true;
        }
        // Space is not in the table: it is turned into its character here and typed like a letter.
        if (k == "Space") k = " ";
        if (!named) {
            // A failed assertion returns from this helper only, before the queue is processed, so
            // the calling test goes on with the earlier keys still waiting.
            ASSERT_EQ(k.size(), 1u) << "unknown key " << k;
            rig.host->TypeChar(k[0], mods);
        }
    }
    rig.Process();
}

// One row of the key table: a starting state, the key or keys under test, and what must be seen
// afterwards. The focus is checked too, since the same key can do different things on different
// buttons.
struct KeyCase {
    const char* name;
    const char* before;  // typed first, with the focus on Enter
    const char* press;   // the button then pressed with the mouse ("" none; "hold:" prefix: held down)
    const char* keys;
    const char* shown;  // what the display shows afterwards
    bool visible;
    const char* focus;  // the focused button afterwards
    int boxes = 0;      // error boxes shown
};

// Rows for keys that do nothing start where an effect would show: after 5 + 3, an Enter that got
// through would show 8 instead of 3. A clicked button also runs, so a row that presses Button5
// begins with 5 in the display. In the row "on / Enter runs / again", the click enters the
// operator, and Enter repeats it with no second number, which gives ERROR and one box.
const KeyCase kKeyCases[] = {
    {"digits and operators, Enter on Enter", "", "", "1 2 + 3 Enter", "15", true, "Enter"},
    {"Enter clicks a clicked digit again", "", "Button7", "Enter", "77", true, "Button7"},
    {"Space clicks the focused button", "", "Button7", "Space", "77", true, "Button7"},
    {"Backspace is Back", "1 2", "", "Back", "1", true, "Enter"},
    {"Ctrl+H is Backspace", "1 2", "", "C-h", "1", true, "Enter"},
    {"c clears", "5", "", "c", "0", true, "Enter"},
    {"C clears", "5", "", "C", "0", true, "Enter"},
    {"Alt+C clears", "5", "", "A-c", "0", true, "Enter"},
    {"b and e and s", "1 2", "", "b s", "-1", true, "Enter"},
    {"e clears the entry", "1 2", "", "e", "0", true, "Enter"},
    {"f closes", "", "", "f", "0", false, "Enter"},
    {"other keys do nothing", "5", "", "x ; , A-1 A-x", "5", true, "Enter"},
    {"on / digits operators and Back are lost", "9", "Button17", "1 2 + Back", "9", true, "Button17"},
    {"on * too", "9", "Button21", "3 -", "9", true, "Button21"},
    {"on / c still clears", "9", "Button17", "c", "0", true, "Button17"},
    {"on / Enter runs / again", "9", "Button17", "Enter", "ERROR", true, "Button17", 1},
    {"Escape closes from any button", "", "Button5", "Esc", "5", false, "Button5"},
    {"on / Escape closes too", "", "Button17", "Esc", "0", false, "Button17"},
    {"Shift+Escape closes on a table button", "", "Button5", "S-Esc", "5", false, "Button5"},
    {"Shift+Escape on / does nothing", "", "Button17", "S-Esc", "0", true, "Button17"},
    {"Shift+Enter and Ctrl+Enter do nothing", "5 + 3", "", "S-Enter C-Enter", "3", true, "Enter"},
    {"Alt+Enter does nothing", "5 + 3", "", "A-Enter", "3", true, "Enter"},
    {"Tab to the off button", "", "", "Tab", "0", true, "Button19"},
    {"Tab and back", "", "", "Tab Tab", "0", true, "Enter"},
    {"Shift+Tab to the off button", "", "", "S-Tab", "0", true, "Button19"},
    {"Tab on a digit", "", "Button5", "Tab", "5", true, "Button19"},
    {"Shift+Tab on a digit", "", "Button5", "S-Tab", "5", true, "Enter"},
    {"Tab on 1 comes to Enter first", "", "Button1", "Tab", "1", true, "Enter"},
    {"Ctrl+Tab does nothing", "", "", "C-Tab", "0", true, "Enter"},
    {"Tab then Enter closes", "", "", "Tab Enter", "0", false, "Button19"},
    {"Right on Enter", "", "", "Right", "0", true, "Button2"},
    {"Down on Enter, Shift and Ctrl alike", "", "", "S-Down C-Right", "0", true, "Button3"},
    {"Left on Enter", "", "", "Left", "0", true, "Button1"},
    {"Up on Enter", "", "", "Up", "0", true, "Button1"},
    {"Down on 1", "", "Button1", "Down", "1", true, "Enter"},
    {"Right on C skips the display", "", "Button13", "Right", "0", true, "Button12"},
    {"Right on the off button wraps", "Tab", "", "Right", "0", true, "Button1"},
    {"Left on 1 wraps", "", "Button1", "Left", "1", true, "Button19"},
    {"arrows with Alt do nothing", "", "", "A-Right A-Left", "0", true, "Enter"},
    {"captured: Tab and Enter do nothing", "5", "hold:Button2", "Tab Enter", "5", true, "Button2"},
    {"captured: Escape reaches the table", "5", "hold:Button2", "Esc", "5", false, "Button2"},
    {"captured: accelerators reach the table", "5", "hold:Button2", "c", "5", true, "Button2"},
};

TEST(KeyTable, EachKeyReachesItsStage) {
    for (const KeyCase& c : kKeyCases) {
        SCOPED_TRACE(c.name);
        // A new rig per row gives each a cleared entry, no message boxes and the focus on Enter.
        ProgramRig rig;
        TCalculator& calc = rig.OpenUse();
        TypeKeys(rig, c.before);
        std::string press = c.press;
        // True when the text starts with "hold:"; the five characters are then cut off to leave
        // the button's name.
        if (press.rfind("hold:", 0) == 0) {
            const Rect b = calc.FindControl(press.substr(5))->Bounds();
            // The button is pressed and not released, so the mouse stays captured while the keys
            // arrive. The press moves the focus but is no click yet, so the 5 typed before stays
            // as it is. The point lies 2 pixels inside the button's corner.
            rig.host->MouseDown(calc.Handle(), {b.left + 2, b.top + 2});
            rig.Process();
        } else if (!press.empty()) {
            rig.Click(calc, press);
        }
        TypeKeys(rig, c.keys);
        EXPECT_EQ(ProgramRig::Shown(calc), c.shown);
        EXPECT_EQ(calc.Visible(), c.visible);
        // Stops here if nothing has the focus, because the next check reads the control's name.
        ASSERT_NE(calc.ActiveControl(), nullptr);
        EXPECT_EQ(calc.ActiveControl()->Name(), c.focus);
        EXPECT_EQ(rig.host->MessageBoxes().size(), std::size_t(c.boxes));
    }
}

TEST_F(ProgramTest, NewWindowFocusesEnterAndReturnsToTheLastFocusOnReactivation) {
    TCalculator& calc = OpenUse();
    ASSERT_NE(calc.ActiveControl(), nullptr);
    EXPECT_EQ(calc.ActiveControl(), calc.Enter);
    Click(calc, "Button5");
    // Showing the main window takes the activation away, and showing the calculator again gives it
    // back. Focus must return to Button5; Enter is the starting place of a new window only.
    main->Show();
    Process();
    calc.Show();
    Process();
    EXPECT_EQ(calc.ActiveControl()->Name(), "Button5");
}

// --- the Enter hook --------------------------------------------------------------

TEST_F(ProgramTest, WindowOpenedOnAnEmptyEntryTakesTheEnterKeyEverywhere) {
    TCalculator& first = OpenUse();
    Type("5+");
    // The operator has emptied the entry, and opening on an empty entry is what moves the hook to
    // this window.
    TCalculator& second = OpenUse();
    EXPECT_EQ(app.MessageHookWindow(), second.Handle());
    main->Show();
    Process();
    TypeKeys(*this, "Enter");
    // Enter was pressed in the main window, yet the second calculator evaluates "5+" with nothing
    // after it and shows 5, where its display had started at 0.
    EXPECT_EQ(Shown(second), "5");
    EXPECT_EQ(second.ResultText, "5");
    EXPECT_EQ(Shown(first), "5") << "the window that typed the operator is not updated";
    EXPECT_FALSE(main->DemoCalculator.Get()) << "the focused Demo button was not clicked";
    TypeKeys(*this, "S-Enter C-Enter");
    EXPECT_EQ(host->MessageBoxes().size(), 0u);
    EXPECT_FALSE(main->DemoCalculator.Get());
    TypeKeys(*this, "A-Enter");
    EXPECT_FALSE(main->DemoCalculator.Get()) << "Alt+Enter reaches neither the hook nor the button";
}

TEST_F(ProgramTest, HookStaysWithItsWindowUntilAnotherOpensOnAnEmptyEntry) {
    OpenUse();
    Type("5+");
    TCalculator& second = OpenUse();
    Type("2");
    // The entry holds 2 at this point. If this window took the hook, the 5 + 2 = 7 below would be
    // stored in it and not in the second.
    OpenUse();  // the entry is not empty: the hook stays
    EXPECT_EQ(app.MessageHookWindow(), second.Handle());
    second.Close();
    Process();
    TypeKeys(*this, "Enter");
    EXPECT_EQ(second.ResultText, "7") << "a hidden hook window still takes Enter";
}

TEST_F(ProgramTest, ErrorFromTheHookIsReportedAndTheProgramGoesOn) {
    OpenUse();
    Type("7/");
    TCalculator& hooked = OpenUse();
    Type("0");
    // Finishes the 7 / 0 begun in the other window. The failure happens in the hook, not in a
    // button's click, and must still end in one message box with the loop running, as the "c"
    // afterwards shows.
    TypeKeys(*this, "Enter");
    EXPECT_EQ(Shown(hooked), "ERROR");
    ASSERT_EQ(host->MessageBoxes().size(), 1u);
    EXPECT_EQ(BoxText(0), "'ERROR' is not a valid floating point value.");
    Type("c");
    EXPECT_EQ(Shown(hooked), "0");
}

TEST_F(ProgramTest, DestroyedHookWindowHandsEnterBackToTheButtons) {
    OpenUse();
    Type("5+");
    TCalculator& demo = OpenDemo();
    // Kept as a value because the click on Button2 destroys the calculator, after which the
    // reference to it must not be used.
    const WindowHandle hooked = demo.Handle();
    ASSERT_EQ(app.MessageHookWindow(), hooked);
    Click(*main->Button2);
    EXPECT_EQ(app.FindForm(hooked), nullptr);
    // The hook must be released together with its window; if it still named the old handle, Enter
    // would not get back to the buttons.
    EXPECT_EQ(app.MessageHookWindow(), kNoWindow);
    TypeKeys(*this, "S-Tab Enter");  // from Show Result back to Demo, which Enter clicks
    ASSERT_NE(main->DemoCalculator.Get(), nullptr);
    // A different handle proves that Enter opened a new calculator and that the old one is not
    // still being pointed to.
    EXPECT_NE(main->DemoCalculator.Get()->Handle(), hooked);
}

}  // namespace
}  // namespace program_test
