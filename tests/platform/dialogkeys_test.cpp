// The keyboard interface of a form: Tab and the arrows move the focus, Enter
// clicks the focused button, Escape the Cancel button, accelerator letters
// their button; everything else reaches the focused button as a character.
// Mouse presses focus and capture; keys clicks never move the focus.

#include <functional>
#include <utility>

#include <gtest/gtest.h>

#include "support/AppFixture.h"

using namespace platform;
using testsupport::AppFixture;
using testsupport::AppRig;
using testsupport::LoggingForm;

namespace {

// The test form: Alpha "&Alpha" (tab stop), Beta "&Beta", a disabled
// display, Gamma (tab stop, Cancel), Delta; in that focus order.
struct KeyCase {
    // The control that has the focus before the key is pressed.
    const char* focused;
    std::uint32_t vk;
    // What the key press itself carries, 0 for none. The handlers may still see a control
    // character, such as 9 for Ctrl+Tab.
    std::uint8_t character;
    std::uint8_t modifiers;
    std::vector<std::string> log;  // what the handlers saw
    const char* focusAfter;
};

// The rows have no names, so this text tells which one failed.
std::string Describe(const KeyCase& c) {
    return std::string("focus ") + c.focused + ", vk " + std::to_string(c.vk) + ", char " +
           std::to_string(int(c.character)) + ", modifiers " + std::to_string(int(c.modifiers));
}

constexpr std::uint8_t S = kModShift, C = kModCtrl, A = kModAlt;

TEST(DialogKeys, KeyTable) {
    // Each row is one key press on a new form. Numbers in the expected log are character codes:
    // Shift+Enter arrives as 13, and Ctrl with the eighth letter as 8. Rows with Alt expect no
    // character at all, just an accelerator's click or nothing.
    const KeyCase cases[] = {
        // Tab among tab stops only, wrapping; not with Ctrl or Alt.
        {"Alpha", VK_TAB, 0, 0, {}, "Gamma"},
        {"Gamma", VK_TAB, 0, 0, {}, "Alpha"},
        {"Alpha", VK_TAB, 0, S, {}, "Gamma"},
        {"Beta", VK_TAB, 0, 0, {}, "Gamma"},
        {"Beta", VK_TAB, 0, S, {}, "Alpha"},
        {"Delta", VK_TAB, 0, 0, {}, "Alpha"},
        {"Alpha", VK_TAB, 0, C, {"key Alpha 9"}, "Alpha"},
        {"Alpha", VK_TAB, 0, A, {}, "Alpha"},
        // Arrows through the whole focus order, skipping the disabled display.
        {"Alpha", VK_RIGHT, 0, 0, {}, "Beta"},
        {"Alpha", VK_DOWN, 0, 0, {}, "Beta"},
        {"Beta", VK_RIGHT, 0, 0, {}, "Gamma"},
        {"Gamma", VK_LEFT, 0, 0, {}, "Beta"},
        {"Delta", VK_RIGHT, 0, 0, {}, "Alpha"},
        {"Alpha", VK_LEFT, 0, 0, {}, "Delta"},
        {"Alpha", VK_UP, 0, 0, {}, "Delta"},
        {"Alpha", VK_RIGHT, 0, S, {}, "Beta"},
        {"Alpha", VK_RIGHT, 0, C, {}, "Beta"},
        {"Alpha", VK_RIGHT, 0, A, {}, "Alpha"},
        // Enter clicks the focused button; with a modifier it is only a character.
        {"Beta", VK_RETURN, 0, 0, {"click Beta"}, "Beta"},
        {"Delta", VK_RETURN, 0, 0, {"click Delta"}, "Delta"},
        {"Beta", VK_RETURN, 0, S, {"key Beta 13"}, "Beta"},
        {"Beta", VK_RETURN, 0, C, {"key Beta 13"}, "Beta"},
        {"Beta", VK_RETURN, 0, A, {}, "Beta"},
        // Escape clicks the Cancel button wherever the focus is.
        {"Delta", VK_ESCAPE, 0, 0, {"click Gamma"}, "Delta"},
        {"Alpha", VK_ESCAPE, 0, 0, {"click Gamma"}, "Alpha"},
        {"Delta", VK_ESCAPE, 0, S, {"key Delta 27"}, "Delta"},
        // Accelerators without case, with or without Alt; the focus stays.
        {"Delta", VK_A, 'a', 0, {"click Alpha"}, "Delta"},
        {"Delta", VK_A, 'A', S, {"click Alpha"}, "Delta"},
        {"Delta", VK_A, 'a', A, {"click Alpha"}, "Delta"},
        {"Alpha", VK_A + 1, 'b', 0, {"click Beta"}, "Alpha"},
        {"Delta", VK_A + 25, 'z', 0, {"key Delta 122"}, "Delta"},
        {"Delta", VK_A + 25, 'z', A, {}, "Delta"},
        {"Delta", VK_A + 7, 0, C, {"key Delta 8"}, "Delta"},
        // Space clicks the focused button on its release.
        {"Beta", VK_SPACE, ' ', 0, {"key Beta 32", "click Beta"}, "Beta"},
        {"Beta", VK_SPACE, ' ', A, {}, "Beta"},
        // Keys that give no character and are no dialog key do nothing.
        {"Beta", VK_F1, 0, 0, {}, "Beta"},
    };
    for (const KeyCase& c : cases) {
        SCOPED_TRACE(Describe(c));
        // A new rig for each row keeps focus, log and held keys of one case out of the next.
        AppRig rig;
        LoggingForm& form = rig.MakeForm(testsupport::FourButtonLayout());
        form.Show();
        // Beta and Delta can be given the focus this way although Tab passes them by. Without the
        // right starting point the row would prove nothing, hence the ASSERT.
        ASSERT_TRUE(form.FocusControl(form.FindControl(c.focused)));
        // Covers both press and release, which is why the Space row expects a character and then a
        // click.
        rig.host.PressKey(c.vk, c.character, c.modifiers);
        ASSERT_TRUE(rig.Run());
        EXPECT_EQ(rig.TakeLog(), c.log);
        // Stops before the next line would follow a null pointer.
        ASSERT_NE(form.ActiveControl(), nullptr);
        EXPECT_EQ(form.ActiveControl()->Name(), c.focusAfter);
    }
}

struct Focus : AppFixture {
    // Made but not shown, so that tests can look at the state before the first activation; each
    // shows the form itself.
    LoggingForm& form = MakeForm(testsupport::FourButtonLayout());
    Point CentreOf(const char* name) {
        const Rect r = form.FindControl(name)->Bounds();
        return {r.left + r.width / 2, r.top + r.height / 2};
    }
    Button& ButtonNamed(const char* name) { return testsupport::ButtonNamed(form, name); }
    // Gives "none" for an empty focus so that a comparison can fail with a readable text instead
    // of following a null pointer.
    std::string FocusedName() { return form.ActiveControl() ? form.ActiveControl()->Name() : "none"; }
};

TEST_F(Focus, NoneBeforeTheFirstActivationThenTheFirstTabStop) {
    EXPECT_EQ(FocusedName(), "none");
    // This layout names no default button, so with nothing focused there is nothing to emphasise.
    EXPECT_EQ(form.EmphasisButton(), nullptr);
    form.Show();
    EXPECT_EQ(FocusedName(), "Alpha");
    EXPECT_EQ(form.EmphasisButton(), &ButtonNamed("Alpha"));
}

TEST_F(Focus, FirstActivationTakesTheFirstTabStopInTabOrderNotCreationOrder) {
    platform::FormLayout l = testsupport::FourButtonLayout("Reordered");
    // With Alpha moved to the end, Beta comes first in the order but is no tab stop, which makes
    // Gamma the first candidate.
    l.controls[0].tabOrder = 9;  // Alpha last in the order
    auto& other = MakeForm(l);
    other.Show();
    EXPECT_EQ(other.ActiveControl()->Name(), "Gamma");
}

TEST_F(Focus, ReactivationReturnsToTheLastFocusedControl) {
    form.Show();
    // Delta is not what a first activation would choose, so finding it focused later proves that
    // the form remembered it.
    host.Click(form.Handle(), CentreOf("Delta"));
    Run();
    auto& other = MakeForm(testsupport::FourButtonLayout("Other"));
    other.Show();
    // Checked without a Run in between: showing the other form takes the activation away at once.
    EXPECT_FALSE(form.Active());
    host.Activate(form.Handle());
    Run();
    EXPECT_TRUE(form.Active());
    EXPECT_EQ(FocusedName(), "Delta");
}

TEST_F(Focus, HidingTheActiveFormActivatesTheOnePreviouslyActive) {
    form.Show();
    auto& other = MakeForm(testsupport::FourButtonLayout("Other"));
    other.Show();
    other.Hide();
    // The application and the host each keep an active window, and the two have to agree.
    EXPECT_EQ(app.ActiveForm(), &form);
    EXPECT_EQ(host.ActiveWindow(), form.Handle());
}

TEST_F(Focus, MousePressFocusesTheButtonAndEnterThenClicksItAgain) {
    form.Show();
    host.Click(form.Handle(), CentreOf("Delta"));
    host.PressKey(VK_RETURN);
    Run();
    // The first click comes from the mouse, the second from Enter, which finds Delta focused
    // although Tab would never stop there.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"click Delta", "click Delta"}));
    EXPECT_EQ(form.EmphasisButton(), &ButtonNamed("Delta")) << "the emphasis follows the focus";
}

TEST_F(Focus, PressOnTheDisabledDisplayDoesNothing) {
    form.Show();
    host.Click(form.Handle(), CentreOf("Display"));
    Run();
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(FocusedName(), "Alpha");
}

TEST_F(Focus, ReleaseOutsideTheButtonDoesNotClick) {
    form.Show();
    host.MouseDown(form.Handle(), CentreOf("Beta"));
    Run();
    // Focus, pressed look and capture all come with the press; none of them waits for the release.
    EXPECT_EQ(FocusedName(), "Beta");
    EXPECT_TRUE(ButtonNamed("Beta").Pressed());
    EXPECT_EQ(app.Capture(), &ButtonNamed("Beta"));
    // The point lies outside Beta, and the last argument says that the button is still held. The
    // capture is what brings this move to Beta.
    host.MouseMove(form.Handle(), {195, 115}, true);
    Run();
    EXPECT_FALSE(ButtonNamed("Beta").Pressed()) << "dragged off, drawn raised";
    host.MouseUp(form.Handle(), {195, 115});
    Run();
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(app.Capture(), nullptr);
    // The press had already moved the focus, and giving up the click does not move it back.
    EXPECT_EQ(FocusedName(), "Beta");
}

TEST_F(Focus, DraggedBackInAndReleasedClicks) {
    form.Show();
    host.MouseDown(form.Handle(), CentreOf("Beta"));
    // A negative coordinate lies outside the window itself; the captured button must go on
    // following the pointer there.
    host.MouseMove(form.Handle(), {-20, 300}, true);
    host.MouseMove(form.Handle(), CentreOf("Beta"), true);
    host.MouseUp(form.Handle(), CentreOf("Beta"));
    Run();
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"click Beta"});
}

TEST_F(Focus, ReleaseOverAnotherButtonClicksNeither) {
    form.Show();
    host.MouseDown(form.Handle(), CentreOf("Beta"));
    // The release goes to Beta, which holds the capture, and falls outside its bounds. Delta never
    // saw a press, so it has nothing to complete.
    host.MouseUp(form.Handle(), CentreOf("Delta"));
    Run();
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(Focus, WhileCapturedDialogKeysAndAcceleratorsAreSkipped) {
    form.Show();
    host.MouseDown(form.Handle(), CentreOf("Beta"));
    host.PressKey(VK_TAB);
    host.PressKey(VK_RETURN);
    host.PressKey(VK_ESCAPE);
    host.TypeChar('a');
    Run();
    // Without the capture, Tab would move the focus to Gamma, Enter would click the focused
    // button, Escape would click Gamma and 'a' Alpha. Here all four arrive as plain characters: 9,
    // 13, 27 and 97.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"key Beta 9", "key Beta 13", "key Beta 27", "key Beta 97"}));
    EXPECT_EQ(FocusedName(), "Beta");
    // The keys must not have disturbed the held press, which still ends in its click.
    host.MouseUp(form.Handle(), CentreOf("Beta"));
    Run();
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"click Beta"});
}

TEST_F(Focus, AutoRepeatedSpaceClicksOnceOnRelease) {
    form.Show();
    host.KeyDown(VK_SPACE, ' ');
    // The last argument marks an auto-repeat. It gives another character but does not start a
    // second press, so the one release below gives one click.
    host.KeyDown(VK_SPACE, ' ', 0, true);
    Run();
    EXPECT_TRUE(ButtonNamed("Alpha").Pressed());
    host.KeyUp(VK_SPACE);
    Run();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"key Alpha 32", "key Alpha 32", "click Alpha"}));
    EXPECT_FALSE(ButtonNamed("Alpha").Pressed());
}

TEST_F(Focus, SpaceHeldWhileTheFocusMovesOnClicksNoButton) {
    form.Show();
    host.KeyDown(VK_SPACE, ' ');
    host.PressKey(VK_TAB);
    host.KeyDown(VK_SPACE, ' ', 0, true);  // the auto-repeat now reaches Gamma
    host.KeyUp(VK_SPACE);
    Run();
    EXPECT_EQ(FocusedName(), "Gamma");
    // Gamma gets the repeated character but must not take it for a press of its own; otherwise
    // letting go of Space would click the Cancel button. Alpha's press ended when the focus left
    // it.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"key Alpha 32", "key Gamma 32"}));
    EXPECT_FALSE(ButtonNamed("Gamma").Pressed());
}

TEST_F(Focus, WhileNoButtonHasTheFocusTheDefaultButtonHasTheEmphasis) {
    platform::FormLayout l = testsupport::FourButtonLayout("WithDefault");
    // The disabled display counts among the controls too, which puts the fourth button at index 4.
    l.controls[4].isDefault = true;  // Delta
    auto& other = MakeForm(l);
    EXPECT_EQ(other.EmphasisButton(), &testsupport::ButtonNamed(other, "Delta")) << "nothing focused yet";
    other.Show();
    EXPECT_EQ(other.EmphasisButton(), &testsupport::ButtonNamed(other, "Alpha")) << "the focused button takes it";
}

TEST_F(Focus, KeyPreviewLetsTheFormSeeAndConsumeCharactersFirst) {
    std::vector<std::string> seen;
    form.OnKeyPress = [&](Component* sender, char& key) {
        seen.push_back(sender->Name() + " " + key);
        // The key comes by reference, and setting it to 0 swallows it: with preview on, Alpha logs
        // 50 for '2' and nothing for '1'.
        if (key == '1') key = 0;
    };
    form.Show();
    host.TypeChar('1');
    host.TypeChar('2');
    Run();
    EXPECT_TRUE(seen.empty()) << "without key preview the form sees nothing";
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"key Alpha 49", "key Alpha 50"}));
    // The handler was in place all along; this switch alone decides whether it is asked.
    form.SetKeyPreview(true);
    host.TypeChar('1');
    host.TypeChar('2');
    Run();
    EXPECT_EQ(seen, (std::vector<std::string>{"TestForm 1", "TestForm 2"}));
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"key Alpha 50"});
}

TEST_F(Focus, HiddenAndDisabledButtonsAreSkippedAndTakeNoAccelerator) {
    form.Show();
    ButtonNamed("Beta").Hide();
    ButtonNamed("Gamma").SetEnabled(false);
    // From Alpha the arrow has to pass the hidden Beta, the disabled display and the disabled
    // Gamma before it reaches Delta.
    host.PressKey(VK_RIGHT);
    host.TypeChar('b');
    host.PressKey(VK_ESCAPE);
    Run();
    EXPECT_EQ(FocusedName(), "Delta");
    // Neither key finds a button to click, so both fall through to the focused Delta as
    // characters: 98 for 'b' and 27 for Escape.
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"key Delta 98", "key Delta 27"}));
}

TEST_F(Focus, HidingOrDisablingTheFocusedButtonPassesTheFocusOn) {
    form.Show();
    ASSERT_EQ(FocusedName(), "Alpha");
    ButtonNamed("Alpha").Hide();
    // The focus moves on within the call, with no Run, and follows the whole focus order: Beta
    // takes it without being a tab stop.
    EXPECT_EQ(FocusedName(), "Beta");
    ButtonNamed("Beta").SetEnabled(false);
    EXPECT_EQ(FocusedName(), "Gamma") << "the disabled display is passed over";
}

TEST_F(Focus, PressInAnInactiveFormActivatesItFirst) {
    form.Show();
    auto& other = MakeForm(testsupport::FourButtonLayout("Other"));
    other.Show();
    Run();
    ASSERT_FALSE(form.Active());
    host.Click(form.Handle(), CentreOf("Delta"));
    Run();
    EXPECT_TRUE(form.Active());
    EXPECT_EQ(host.ActiveWindow(), form.Handle());
    // One click does both jobs; the press that activates the form is not used up by doing so.
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"click Delta"});
}

TEST_F(Focus, HidingOrDisablingTheFormWhileAButtonIsHeldCancelsThePress) {
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"hidden", [this] { form.Hide(); }},
        {"disabled", [this] { form.SetEnabled(false); }},
    };
    for (const auto& [what, takeAway] : cases) {
        SCOPED_TRACE(what);
        form.Show();
        host.MouseDown(form.Handle(), CentreOf("Beta"));
        Run();
        // Makes sure there is a press to cancel before the form is taken away.
        ASSERT_EQ(app.Capture(), &ButtonNamed("Beta"));
        takeAway();
        EXPECT_EQ(app.Capture(), nullptr);
        EXPECT_FALSE(ButtonNamed("Beta").Pressed());
        // Both calls run in both cases, undoing whichever change was made. The form is then usable
        // again, so the release below could click if the press had survived.
        form.SetEnabled(true);
        form.Show();
        host.MouseUp(form.Handle(), CentreOf("Beta"));
        Run();
        EXPECT_TRUE(TakeLog().empty()) << "the release after the cancelled press clicks nothing";
    }
}

TEST_F(Focus, AcceleratorLettersMatchWithoutCaseInLatin1Too) {
    // The escape ends at the 't' because that is no hex digit; a letter from a to f there would be
    // read as part of the number.
    ButtonNamed("Delta").SetCaption("&\xE9t\xE9");
    form.Show();
    // The accelerator is E9 and the typed capital C9, both above 127, so folding the case of ASCII
    // letters alone would miss the match.
    host.TypeChar('\xC9');  // capital E with acute accent
    Run();
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"click Delta"});
}

TEST_F(Focus, ClickHandlerMayDestroyItsOwnForm) {
    form.Show();
    // The fixture's form reference is dead once this click has been handled; the checks below
    // therefore ask the application instead.
    ButtonNamed("Beta").OnClick = [this](Component*) { form.Destroy(); };
    host.Click(form.Handle(), CentreOf("Beta"));
    // Sent before Run, so this key waits behind the click and finds its form gone.
    host.PressKey(VK_RETURN);
    Run();
    EXPECT_TRUE(app.Forms().empty());
    EXPECT_EQ(app.ComponentCount(), 0u);
}

}  // namespace
