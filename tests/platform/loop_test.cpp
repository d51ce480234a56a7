// The message loop, turn for turn: the hook first, then the dialog keys,
// then translation into characters, then dispatch; a message taken by a
// stage goes no further.  Errors that escape a handler become the error box.

#include <cfenv>
#include <cstdlib>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>

#include <gtest/gtest.h>

#include "support/AppFixture.h"
#include "support/ScopedEnvironment.h"

#include "numbers/DecimalMark.h"
#include "platform/debug/MessageText.h"
#include "platform/forms/DisplayControl.h"
#include "platform/forms/KeyTranslation.h"
#include "platform/gfx/FontEngine.h"

using namespace platform;
using testsupport::AppFixture;
using testsupport::LoggingForm;
using testsupport::ScopedEnvironment;

namespace {

// Drives the application's message loop on a headless host and checks, through a shared log, which
// stage of the loop took each queued input. The constructor makes and shows one form with four
// buttons, and the closing tests treat it as the main form. A test installs hooks or handlers,
// queues input on the host, calls Run to work through it, then compares the log, the message boxes
// or the window state. Input is queued before Run, so the order of the host calls is the order the
// loop meets it. The table test at the end calls the key translation directly, with no
// application.
struct Loop : AppFixture {
    LoggingForm* form = nullptr;
    Loop() {
        form = &MakeForm(testsupport::FourButtonLayout());
        form->Show();
    }
    // A hook on `window` that logs the codes it sees and takes the ones `take` says.
    void LoggingHook(Form& window, std::function<bool(const Message&)> take = {}) {
        // The hook outlives this call, so `take` is captured by copy. Logging comes before `take`
        // is asked, so a message the hook takes still leaves its line in the log. Just four codes
        // are logged, which keeps other traffic out of the expected lists, but `take` is asked
        // about every message the hook gets.
        app.SetMessageHook(window, [this, take](Form& w, const Message& m, bool& handled) {
            if (m.code == WM_KEYDOWN || m.code == WM_CHAR || m.code == WM_SYSCHAR || m.code == WM_LBUTTONDOWN)
                log.push_back("hook " + w.Name() + " " + MessageCodeName(m.code));
            // The default `take` is empty, and calling an empty std::function throws, so it is
            // tested first. `handled` is set but never cleared here.
            if (take && take(m)) handled = true;
        });
    }
    // Looks on the fixture's own form. Tests with a second window must call
    // testsupport::ButtonNamed with that form, since both have buttons of the same names.
    Button& ButtonNamed(const char* name) { return testsupport::ButtonNamed(*form, name); }
};

TEST_F(Loop, HookSeesTheKeyDownThenItsCharacterWhichReachesTheFocusedButton) {
    LoggingHook(*form);
    // One typed character yields two entries for the hook, the key down and the character made
    // from it. 'x' is 120 in ASCII, hence "key Alpha 120".
    host.TypeChar('x');
    Run();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"hook TestForm WM_KEYDOWN", "hook TestForm WM_CHAR", "key Alpha 120"}));
}

// TranslateKey would give Enter the character 13, as the table at the end shows, so the missing
// WM_CHAR line proves that the dialog stage ran before translation.
TEST_F(Loop, DialogKeyTakesEnterSoNoCharacterIsMade) {
    LoggingHook(*form);
    host.PressKey(VK_RETURN);
    Run();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"hook TestForm WM_KEYDOWN", "click Alpha"}));
}

// The hook still sees the WM_CHAR, so the accelerator is matched after translation. There is no
// "key Alpha 98" line, because 'b' never gets to the focused button's key handler.
TEST_F(Loop, AcceleratorIsTakenBeforeTheKeyPressHandler) {
    LoggingHook(*form);
    host.TypeChar('b');
    Run();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"hook TestForm WM_KEYDOWN", "hook TestForm WM_CHAR", "click Beta"}));
}

TEST_F(Loop, MessageTheHookHandlesGoesNoFurther) {
    // Taking the key down of 'x' also removes its WM_CHAR, because translation comes after the
    // hook. That is why the log has two WM_KEYDOWN lines and no character.
    LoggingHook(*form, [](const Message& m) { return m.code == WM_KEYDOWN || m.code == WM_LBUTTONDOWN; });
    host.PressKey(VK_RETURN);
    host.TypeChar('x');
    host.Click(form->Handle(), {20, 20});
    Run();
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"hook TestForm WM_KEYDOWN", "hook TestForm WM_KEYDOWN", "hook TestForm WM_LBUTTONDOWN"}));
    // A press that got through to a button would have captured the mouse, so a null capture
    // confirms that the press stopped at the hook.
    EXPECT_EQ(app.Capture(), nullptr);
}

TEST_F(Loop, HookIsCalledOnItsOwnWindowWhicheverWindowHasTheKey) {
    auto& other = MakeForm(testsupport::FourButtonLayout("Other"));
    LoggingHook(other, [](const Message& m) { return m.code == WM_KEYDOWN && m.wParam == VK_RETURN; });
    // The last argument aims the key at the main form, while the hook belongs to Other. The log
    // must name Other, and Alpha on the main form must stay unclicked because the hook took the
    // Enter.
    host.PressKey(VK_RETURN, 0, 0, form->Handle());
    Run();
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"hook Other WM_KEYDOWN"});
}

TEST_F(Loop, DestroyingTheHookWindowEmptiesTheSlot) {
    auto& other = MakeForm(testsupport::FourButtonLayout("Other"));
    // This hook takes everything, so if it survived the window's destruction the Enter below could
    // not click Alpha.
    LoggingHook(other, [](const Message&) { return true; });
    other.Destroy();
    EXPECT_EQ(app.MessageHookWindow(), kNoWindow);
    host.PressKey(VK_RETURN);
    Run();
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"click Alpha"});
}

TEST_F(Loop, HookMayDestroyItsOwnWindow) {
    auto& other = MakeForm(testsupport::FourButtonLayout("Other"));
    app.SetMessageHook(other, [](Form& w, const Message& m, bool& handled) {
        if (m.code != WM_KEYDOWN) return;
        // The window goes away while its own hook is running. `handled` belongs to the caller and
        // not to the window, so it can still be written afterwards.
        w.Destroy();
        handled = true;
    });
    host.PressKey(VK_RETURN);
    // The first Enter is used up by the hook that destroys its window. The second finds the slot
    // empty and clicks Alpha, which gives the single log line.
    host.PressKey(VK_RETURN);
    Run();
    EXPECT_EQ(app.MessageHookWindow(), kNoWindow);
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"click Alpha"});
}

TEST_F(Loop, ErrorInAHandlerIsReportedAndTheLoopGoesOn) {
    app.SetTitle("Test title");
    ButtonNamed("Alpha").OnClick = [](Component*) {
        throw numbers::EConvertError("'ERROR' is not a valid floating point value");
    };
    host.Click(form->Handle(), {20, 20});
    // {20, 20} lies on Alpha and {110, 20} on Beta. Beta's click is already queued when Alpha
    // throws, so its log line shows that the loop went on after the report.
    host.Click(form->Handle(), {110, 20});
    Run();
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    EXPECT_EQ(host.MessageBoxes()[0].caption, "Test title");
    // The thrown text has no full stop at the end; the report adds it.
    EXPECT_EQ(host.MessageBoxes()[0].text, "'ERROR' is not a valid floating point value.");
    EXPECT_EQ(host.MessageBoxes()[0].owner, app.Handle());
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"click Beta"});
}

TEST_F(Loop, ErrorInTheHookIsReportedAndTheMessageDropped) {
    app.SetMessageHook(*form, [](Form&, const Message& m, bool&) {
        // The hook throws without setting `handled`, yet the Enter must not go on to click Alpha:
        // an error in the hook drops the message as if it had been taken.
        if (m.code == WM_KEYDOWN) throw numbers::EOverflow();
    });
    host.PressKey(VK_RETURN);
    Run();
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    EXPECT_EQ(host.MessageBoxes()[0].text, "Floating point overflow.");
    EXPECT_TRUE(TakeLog().empty());
}

// A failure that is not one of the program's own errors (a library's, or
// running out of memory) is reported the same way instead of ending the program.
TEST_F(Loop, ForeignErrorInAHandlerIsReportedToo) {
    // The handler throws a standard library exception, and the box must show its what() text with
    // a full stop added.
    ButtonNamed("Alpha").OnClick = [](Component*) { throw std::length_error("basic_string::_M_create"); };
    host.Click(form->Handle(), {20, 20});
    host.Click(form->Handle(), {110, 20});
    Run();
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    EXPECT_EQ(host.MessageBoxes()[0].text, "basic_string::_M_create.");
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"click Beta"});
}

// An overflow leaves the unit's sticky flags behind; after the report the
// next calculation starts from clean settings.
TEST_F(Loop, ReportedErrorLeavesNoFloatingPointFlagPending) {
    ButtonNamed("Alpha").OnClick = [](Component*) {
        // volatile keeps the compiler from working out the product beforehand, so the overflow
        // happens at run time and raises the flags. With an 80-bit long double, whose largest
        // value is near 1.2e4932, the product 1e8000 does not fit.
        volatile long double big = 1e4000L;
        volatile long double product = big * big;
        (void)product;
        throw numbers::EOverflow();
    };
    host.Click(form->Handle(), {20, 20});
    Run();
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    // Every flag is checked, since an overflowing multiplication raises the inexact flag along
    // with the overflow flag.
    EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), 0);
}

TEST_F(Loop, ErrorBoxDisablesTheOtherVisibleWindowsAndReactivatesAfter) {
    auto& second = MakeForm(testsupport::FourButtonLayout("Second"));
    auto& hidden = MakeForm(testsupport::FourButtonLayout("Hidden"));
    second.Show();
    bool sawDisabled = false;
    host.SetMessageBoxRule([&](const MessageBoxRequest&) {
        // Sampled while the box is up. The hidden form must still be enabled, because the box
        // disables visible windows and has to enable again just those it disabled.
        sawDisabled = !form->Enabled() && !second.Enabled() && hidden.Enabled();
        // Returning true answers the box at once. Rules that return false leave it up, to be
        // closed by keys they queue.
        return true;
    });
    testsupport::ButtonNamed(second, "Alpha").OnClick = [](Component*) { throw numbers::EOverflow(); };
    // The error is raised in the second window and not in the main form, so the checks on
    // activation below can tell a return to the window that was active from a return to the first
    // one.
    host.PressKey(VK_RETURN, 0, 0, second.Handle());
    Run();
    EXPECT_TRUE(sawDisabled);
    EXPECT_TRUE(form->Enabled());
    EXPECT_TRUE(second.Enabled());
    EXPECT_EQ(app.ActiveForm(), &second);
    EXPECT_EQ(host.ActiveWindow(), second.Handle());
}

TEST_F(Loop, KeysTypedAtAWindowHiddenSinceGoToTheActiveOne) {
    auto& other = MakeForm(testsupport::FourButtonLayout("Other"));
    other.Show();
    Run();
    // Both forms have an Alpha button, so this one logs a different text. A plain "click Alpha"
    // can then come from the main form alone.
    testsupport::ButtonNamed(other, "Alpha").OnClick = [this](Component*) { log.push_back("click Alpha on Other"); };
    host.PressKey(VK_RETURN, 0, 0, other.Handle());
    other.Hide();  // before the key is taken; the activation goes back to the first form
    Run();
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"click Alpha"});
}

TEST_F(Loop, InputToADisabledWindowIsDropped) {
    form->SetEnabled(false);
    // Both ways in are tried: a mouse click aimed at the window by handle, and a key that names no
    // window.
    host.Click(form->Handle(), {20, 20});
    host.PressKey(VK_RETURN);
    Run();
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(Loop, BoxRunsANestedLoopThatSkipsTheHookAndTakesTheKeys) {
    int hookCalls = 0;
    app.SetMessageHook(*form, [&](Form&, const Message& m, bool&) {
        // Counts presses alone, so the release that follows a press does not add to the total. The
        // first press on Alpha makes 1 and the press on Beta, handled after the box closes, makes
        // 2; the Enter would make 3 if the box's loop called the hook.
        if (m.code == WM_KEYDOWN || m.code == WM_LBUTTONDOWN) ++hookCalls;
    });
    host.SetMessageBoxRule([&](const MessageBoxRequest&) {
        // Typed at the main form, but the box has the keyboard.
        host.PressKey(VK_RETURN, 0, 0, form->Handle());
        // Queued behind the Enter, so the box has closed and the form is enabled again when the
        // click is taken. Beta therefore logs it.
        host.Click(form->Handle(), {110, 20});
        return false;
    });
    ButtonNamed("Alpha").OnClick = [](Component*) { throw numbers::EOverflow(); };
    host.Click(form->Handle(), {20, 20});
    Run();
    EXPECT_EQ(hookCalls, 2) << "the two mouse presses, not the Enter that closed the box";
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"click Beta"});
    // The box is itself one of the application's forms while it is up, so a count of one shows
    // that it was removed.
    EXPECT_EQ(app.Forms().size(), 1u) << "the box is gone";
    EXPECT_EQ(app.ActiveForm(), form);
}

TEST_F(Loop, InputQueuedWhileTheBoxIsUpDoesNotReachTheDisabledWindows) {
    host.SetMessageBoxRule([&](const MessageBoxRequest&) {
        // Here the click comes ahead of the key that closes the box. It is taken while the form is
        // still disabled and is dropped, unlike in the test above, where the Enter comes first.
        host.Click(form->Handle(), {110, 20});
        host.PressKey(VK_ESCAPE);
        return false;
    });
    ButtonNamed("Alpha").OnClick = [](Component*) { throw numbers::EOverflow(); };
    host.Click(form->Handle(), {20, 20});
    Run();
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_EQ(app.Forms().size(), 1u);
}

TEST_F(Loop, ErrorWhileTheMouseIsCapturedCancelsTheCaptureFirst) {
    bool releasedBeforeBox = false;
    host.SetMessageBoxRule([&](const MessageBoxRequest&) {
        releasedBeforeBox = app.Capture() == nullptr && !ButtonNamed("Alpha").Pressed();
        return true;
    });
    // The error has to occur between the mouse press and its release. Alpha gets the character
    // because it has the focus, and it holds the capture from the press at that moment.
    ButtonNamed("Alpha").OnKeyPress = [](Component*, char&) { throw numbers::EOverflow(); };
    host.MouseDown(form->Handle(), {20, 20});
    host.TypeChar('x');
    host.MouseUp(form->Handle(), {20, 20});
    Run();
    EXPECT_TRUE(releasedBeforeBox);
    EXPECT_TRUE(TakeLog().empty()) << "the release after the cancel clicks nothing";
}

TEST_F(Loop, QuitEndsTheLoopAndSetsTheExitCode) {
    // Asked for before the click is queued, so the loop ends without handling the click.
    app.Terminate(3);
    host.Click(form->Handle(), {20, 20});
    Run();
    EXPECT_TRUE(app.Terminated());
    EXPECT_EQ(app.ExitCode(), 3);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(Loop, ClosingTheMainFormPostsQuitAfterWhatIsAlreadyQueued) {
    // The close is handled while the click already waits in the queue. The quit it posts goes
    // behind that click, so Beta is still clicked before the loop ends.
    host.Close(form->Handle());
    host.Click(form->Handle(), {110, 20});
    Run();
    EXPECT_TRUE(app.Terminated());
    EXPECT_EQ(app.ExitCode(), 0);
    EXPECT_TRUE(form->Visible()) << "closing the main form hides nothing";
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"click Beta"});
}

TEST_F(Loop, TaskListCloseOnTheHiddenWindowClosesTheMainForm) {
    // This handle belongs to the application's own window and not to a form, yet the close has to
    // end the program as closing the main form does.
    host.Close(app.Handle());
    Run();
    EXPECT_TRUE(app.Terminated());
}

TEST_F(Loop, EndOfSessionEndsAtOnceWithExitCodeZero) {
    Message end;
    end.code = WM_ENDSESSION;
    host.Post(end);
    // Nothing behind the end of session is handled, not even input already queued. Closing the
    // main form differs, since there the waiting click still runs.
    host.Click(form->Handle(), {20, 20});
    Run();
    EXPECT_TRUE(app.Terminated());
    EXPECT_EQ(app.ExitCode(), 0);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(Loop, SettingsChangeRereadsTheDecimalMark) {
    const ScopedEnvironment locale("LC_ALL", "C");
    const char markBefore = numbers::DecimalMark;
    // A value no locale would give here. The C locale's mark is '.', so without this the check
    // could pass though nothing was reread.
    numbers::DecimalMark = '#';
    Message changed;
    changed.target = app.Handle();
    changed.code = WM_SETTINGCHANGE;
    host.Post(changed);
    Run();
    EXPECT_EQ(numbers::DecimalMark, '.');
    // DecimalMark is a global, so the old value is put back for the tests that follow.
    numbers::DecimalMark = markBefore;
}

TEST_F(Loop, RunShowsTheMainFormAndReturnsAfterQuit) {
    auto& main = *form;
    // The fixture has already shown the form. Without hiding it first, the visibility check at the
    // end would prove nothing about app.Run.
    main.Hide();
    // app.Run returns after a quit, so Beta's click closes the main form to bring one about.
    ButtonNamed("Beta").OnClick = [&](Component*) { main.Close(); };
    host.Click(main.Handle(), {110, 20});
    app.Run();
    EXPECT_TRUE(app.Terminated());
    EXPECT_TRUE(host.IsVisible(main.Handle()));
}

TEST_F(Loop, PaintingIsMergedAndPresentedOncePerIdleTurn) {
    // Uses up the painting left over from showing the form, so that the count taken next covers
    // the clicks alone.
    Run();
    const int before = host.Window(form->Handle())->presentCount;
    host.Click(form->Handle(), {20, 20});
    host.Click(form->Handle(), {110, 20});
    Run();
    // Two clicks change the picture more than once, but both are handled before the loop goes
    // idle, so they add one present and not two.
    EXPECT_EQ(host.Window(form->Handle())->presentCount, before + 1);
    Run();
    EXPECT_EQ(host.Window(form->Handle())->presentCount, before + 1) << "nothing changed, nothing presented";
    EXPECT_EQ(*host.Window(form->Handle())->presented, form->Pixels());
}

// A host sends the server only what a present names, so it must name every
// pixel that changed, and for a key press no more than the control it redrew.
TEST_F(Loop, APresentNamesTheRectangleThatWasPaintedAndNoMore) {
    Run();
    // A reference to the host's own record, so the later reads of lastPainted see the values of
    // the latest present.
    const HeadlessHost::WindowState& shown = *host.Window(form->Handle());
    EXPECT_EQ(shown.lastPainted, form->Pixels().Bounds()) << "a window's first present is all of it";
    auto* display = dynamic_cast<DisplayControl*>(form->FindControl("Display"));
    ASSERT_NE(display, nullptr);
    display->SetText("42");
    Run();
    // The new text changes nothing outside the display, so the rectangle must be exactly its
    // bounds: smaller would leave old pixels on the screen, larger would send more than needed.
    EXPECT_EQ(shown.lastPainted, display->Bounds());
}

// A form hidden with something to paint keeps it, and paints it when it
// shows again, though it said so only once.
TEST_F(Loop, AFormThatChangedWhileHiddenPaintsWhenShownAgain) {
    Run();
    auto* display = dynamic_cast<DisplayControl*>(form->FindControl("Display"));
    ASSERT_NE(display, nullptr);
    form->Hide();
    display->SetText("7");
    Run();
    // Read after an idle turn with the form hidden, so the one extra present expected below must
    // come from showing it again.
    const int presents = host.Window(form->Handle())->presentCount;
    form->Show();
    Run();
    EXPECT_EQ(host.Window(form->Handle())->presentCount, presents + 1);
    EXPECT_EQ(*host.Window(form->Handle())->presented, form->Pixels());
}

// Work for an idle turn runs once, after the painting was presented, and not
// while messages wait: those are handled first.
TEST_F(Loop, AnIdleJobRunsOnceAfterTheFrameIsPresentedAndNotBeforeWaitingMessages) {
    Run();
    auto* display = dynamic_cast<DisplayControl*>(form->FindControl("Display"));
    ASSERT_NE(display, nullptr);
    // Gives the idle turn something to paint. Without a present to compare with, the order of job
    // and present could not be seen.
    display->SetText("1");
    int runs = 0;
    // -1 stands for a job that never ran, as no present count can be negative.
    int presentsSeen = -1;
    app.WhenIdle([&] {
        ++runs;
        presentsSeen = host.Window(form->Handle())->presentCount;
        log.push_back("job");
    });
    const int before = host.Window(form->Handle())->presentCount;
    host.Click(form->Handle(), {20, 20});
    Run();
    // A second run gives the job a chance to repeat, and `runs` must still be 1 after it.
    Run();
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(presentsSeen, before + 1) << "the job comes after the present";
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"click Alpha", "job"}));
}

// A face that draws nothing and tells what it was asked to get ready.
class PreparingFace final : public FontFace {
public:
    // The callback is run from Prepare, so a test learns both the text and the moment of the
    // request.
    explicit PreparingFace(std::function<void(std::string_view)> prepared) : prepared_(std::move(prepared)) {}
    int CellHeight() const override { return 10; }
    int Ascent() const override { return 8; }
    // Fixed metrics of 6 pixels per byte, so "42" is 12 wide, with no font file read.
    int TextWidth(std::string_view text) const override { return int(text.size()) * 6; }
    void DrawText(PixelBuffer&, Rect, Point, std::string_view, Color) const override {}
    std::string ResolvedFamily() const override { return "preparing"; }
    void Prepare(std::string_view text) const override { prepared_(text); }

private:
    std::function<void(std::string_view)> prepared_;
};

// Hands out the same face for every request, whatever the family or size, so all Prepare calls end
// in one callback.
class PreparingEngine final : public FontEngine {
public:
    explicit PreparingEngine(std::function<void(std::string_view)> prepared)
        : face_(std::make_shared<PreparingFace>(std::move(prepared))) {}
    std::shared_ptr<const FontFace> Open(const FontRequest&) override { return face_; }

private:
    std::shared_ptr<const FontFace> face_;
};

// A display's glyphs are made once, after its window's first frame is
// presented, so that the first key that shows one does not wait for them
// (it used to render each digit at its first press, reading the font file).
TEST(DisplayGlyphs, AreMadeOnceAfterTheFirstFrameNotAtAKey) {
    std::vector<std::string> prepared;
    // Empty at first, because the engine must be handed to the rig before there is a form whose
    // presents could be counted. A Prepare before it is filled in would throw
    // std::bad_function_call. It is declared ahead of the rig, as is `prepared`, so both outlive
    // the face that refers to them.
    std::function<int()> presents;
    testsupport::AppRig rig(
        {640, 480, 96}, {3, 22, 3, 3}, std::make_unique<PreparingEngine>([&](std::string_view text) {
            // The present count is read at the moment of the request, so the entry itself records
            // the order: "after 0 present" would mean that the glyphs delayed the first frame.
            prepared.push_back(std::string(text) + " after " + std::to_string(presents()) + " present");
        }));
    auto& form = rig.MakeForm(testsupport::FourButtonLayout());
    presents = [&] { return rig.host.Window(form.Handle())->presentCount; };
    auto* display = dynamic_cast<DisplayControl*>(form.FindControl("Display"));
    ASSERT_NE(display, nullptr);
    display->SetShownCharacters("0123456789.-E");
    form.Show();
    ASSERT_TRUE(rig.Run());
    EXPECT_EQ(prepared, std::vector<std::string>{"0123456789.-E after 1 present"});
    // Both characters are in the set already prepared, so no second request may appear.
    display->SetText("42");
    ASSERT_TRUE(rig.Run());
    EXPECT_EQ(prepared.size(), 1u) << "once";
}

// A form whose painting runs `paint` first.
class PaintingForm : public LoggingForm {
public:
    // The form name is fixed to "Painting", and `paint` may be empty.
    PaintingForm(Component& owner, std::vector<std::string>& log, std::function<void()> paint)
        : LoggingForm(owner, testsupport::FourButtonLayout("Painting"), log), paint_(std::move(paint)) {}

protected:
    // Does not call the base version, so what this form does when painting is just the callback.
    void PaintClient(Painter&) override {
        if (paint_) paint_();
    }

private:
    std::function<void()> paint_;
};

// Painting runs in the loop's idle turn, inside the guard like every handler:
// an error there is reported, and the forms after it still paint.
TEST_F(Loop, ErrorInPaintingIsReportedAndTheOtherFormsStillPaint) {
    bool fail = true;
    auto& failing = app.CreateForm<PaintingForm>(log, [&] {
        // std::exchange returns the old value and stores false, so the first painting throws and
        // any later one succeeds. That keeps the number of boxes at one.
        if (std::exchange(fail, false)) throw numbers::EOverflow();
    });
    auto& after = MakeForm(testsupport::FourButtonLayout("After"));
    failing.Show();
    after.Show();
    ASSERT_TRUE(AppRig::Run());
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    EXPECT_EQ(host.MessageBoxes()[0].text, "Floating point overflow.");
    // `presented` is empty until a window's first present, so it is checked before it is
    // dereferenced.
    ASSERT_NE(host.Window(after.Handle())->presented, std::nullopt);
    EXPECT_EQ(*host.Window(after.Handle())->presented, after.Pixels());
}

// The idle walk over the forms holds handles: a form that an earlier form's
// painting destroys is skipped, not touched (AddressSanitizer sees a touch).
TEST_F(Loop, FormDestroyedByAnEarlierFormsPaintingIsSkipped) {
    LoggingForm* victim = nullptr;
    auto& painting = app.CreateForm<PaintingForm>(log, [&] {
        // The pointer is cleared before Destroy runs, so a further painting of this form finds
        // null and does not use a destroyed form.
        if (victim) std::exchange(victim, nullptr)->Destroy();
    });
    // Made after the painting form, so the idle walk comes to it second, when it is already gone.
    // The callback holds `victim` by reference and so sees this assignment.
    victim = &MakeForm(testsupport::FourButtonLayout("Victim"));
    // The handle is copied now because the form cannot be asked for it after it is destroyed.
    const WindowHandle gone = victim->Handle();
    painting.Show();
    victim->Show();
    Run();
    EXPECT_EQ(app.FindForm(gone), nullptr);
    EXPECT_TRUE(host.MessageBoxes().empty());
}

TEST(KeyTranslation, KeyDownsGiveTheirCharacters) {
    // `character` is what the keyboard layout gave for the key, 0 when it gave nothing. The rows
    // with Ctrl and a letter expect the letter's place in the alphabet, vk - VK_A + 1: VK_A + 2
    // gives 3 and VK_A + 25 gives 26, while one step outside either end gives no character.
    struct Case {
        std::uint32_t code, vk;
        std::uint8_t character, modifiers;
        std::uint32_t wantCode;  // WM_NULL: no character
        int wantChar;
    } cases[] = {
        {WM_KEYDOWN, VK_A, 'a', 0, WM_CHAR, 'a'},
        {WM_KEYDOWN, VK_OEM_PLUS, '+', kModShift, WM_CHAR, '+'},
        {WM_KEYDOWN, VK_BACK, 0, 0, WM_CHAR, 8},
        {WM_KEYDOWN, VK_TAB, 0, kModCtrl, WM_CHAR, 9},
        {WM_KEYDOWN, VK_RETURN, 0, kModShift, WM_CHAR, 13},
        {WM_KEYDOWN, VK_ESCAPE, 0, kModShift, WM_CHAR, 27},
        {WM_KEYDOWN, VK_A + 7, 0, kModCtrl, WM_CHAR, 8},  // Ctrl+H is Backspace
        {WM_KEYDOWN, VK_A + 2, 0, kModCtrl | kModShift, WM_CHAR, 3},
        // The Ctrl+letter range, both ends and just past them.
        {WM_KEYDOWN, VK_A, 0, kModCtrl, WM_CHAR, 1},
        {WM_KEYDOWN, VK_A + 25, 0, kModCtrl, WM_CHAR, 26},  // Ctrl+Z
        {WM_KEYDOWN, VK_A - 1, 0, kModCtrl, WM_NULL, 0},
        {WM_KEYDOWN, VK_A + 26, 0, kModCtrl, WM_NULL, 0},
        {WM_SYSKEYDOWN, VK_A + 2, 'c', kModAlt, WM_SYSCHAR, 'c'},
        {WM_SYSKEYDOWN, VK_RETURN, 0, kModAlt, WM_SYSCHAR, 13},
        {WM_KEYDOWN, VK_F1, 0, 0, WM_NULL, 0},
        {WM_KEYDOWN, VK_LEFT, 0, 0, WM_NULL, 0},
        {WM_KEYDOWN, VK_SHIFT, 0, kModShift, WM_NULL, 0},
        {WM_KEYUP, VK_A, 'a', 0, WM_NULL, 0},
        // The number pad's point keys are the point, also where the layout gives a comma.
        {WM_KEYDOWN, VK_DECIMAL, '.', 0, WM_CHAR, '.'},
        {WM_KEYDOWN, VK_DECIMAL, ',', 0, WM_CHAR, '.'},
        {WM_KEYDOWN, VK_SEPARATOR, ',', 0, WM_CHAR, '.'},
        {WM_KEYDOWN, VK_SEPARATOR, 0, 0, WM_CHAR, '.'},
    };
    for (const Case& c : cases) {
        Message m;
        // Any window number would do. It is checked at the end of the loop, because the character
        // must go to the same window as the key.
        m.target = 7;
        m.code = c.code;
        m.wParam = c.vk;
        m.character = c.character;
        m.modifiers = c.modifiers;
        const std::optional<Message> ch = TranslateKey(m);
        // Names the row in a failure message, since all rows share the same checks.
        SCOPED_TRACE("vk " + std::to_string(c.vk) + " modifiers " + std::to_string(c.modifiers));
        if (c.wantCode == WM_NULL) {
            EXPECT_FALSE(ch.has_value());
            continue;
        }
        // ASSERT leaves the whole test, so the rows after a missing character are not tried. It
        // has to come before the optional is dereferenced.
        ASSERT_TRUE(ch.has_value());
        EXPECT_EQ(ch->code, c.wantCode);
        EXPECT_EQ(int(ch->wParam), c.wantChar);
        EXPECT_EQ(ch->target, 7u);
    }
}

}  // namespace
