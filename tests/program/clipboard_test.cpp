// Copying a result out of the windows and pasting a number into a
// calculator, by the desktop's keys and the middle button; "=" and the
// number pad's point keys.

#include <gtest/gtest.h>

#include <string>

#include "ProgramRig.h"
#include "calc/CalculatorState.h"
#include "numbers/Real6.h"

namespace program_test {
namespace {

using calcwindow::TCalculator;
using namespace platform;

// Puts text in the headless host's selections, presses the copy and paste keys or the middle
// button, and compares the display, calc::State and the selections. A copy is done once its key is
// processed. A paste is not: its text comes later, and keys queued behind it wait for it, so tests
// of that order post the paste key through the host, which does not process the queue as the rig's
// Press does. The letter keys' codes run in alphabetical order, hence the offsets from A.
constexpr std::uint32_t VK_C = VK_A + 2, VK_V = VK_A + 21;

// An empty optional means that the selection holds nothing, which tells "no copy was made" from a
// copy of empty text.
std::optional<std::string> Clipboard(const ProgramRig& rig) { return rig.host->SelectionContent(Selection::Clipboard); }

TEST(Copy, PutsTheShownTextOnTheClipboardAndTheKeysDoNothingElse) {
    struct Case {
        const char* name;
        const char* keys;  // typed in a Use calculator, then the copy key
        std::uint32_t vk;
        const char* copied;
        char mark = '.';
    };
    const Case cases[] = {
        {"a result", "12+3\r", VK_C, "15"},
        {"by Ctrl+Insert", "12+3\r", VK_INSERT, "15"},
        {"the rounding digits as shown", "0.1+0.2\r", VK_C, "0.30000000"},
        {"an entry being typed", "1.5", VK_C, "1.5"},
        {"the display's 0 after an operator", "7+", VK_C, "7"},
        {"the regional decimal symbol", "2.5", VK_C, "2,5", ','},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRig rig;
        // Must follow the rig, whose constructor sets the mark to ".". The point key is still
        // typed as "." and shows as the row's mark, so 2.5 is copied as 2,5.
        numbers::DecimalMark = c.mark;
        TCalculator& calc = rig.OpenUse();
        rig.Type(c.keys);
        const std::string shown = ProgramRig::Shown(calc);
        // A copy of the global state, taken before the key. If Ctrl+C also ran the C key, the
        // display and the pending operator would be cleared.
        const calc::CalculatorState before = calc::State;
        rig.Press(c.vk, kModCtrl);
        // The "7+" row tells the two possible sources apart: the operator has emptied the entry
        // while the window still shows 7, and the 7 is what is copied.
        EXPECT_EQ(Clipboard(rig), c.copied);
        EXPECT_EQ(ProgramRig::Shown(calc), shown) << "Ctrl+C is not also the C key";
        EXPECT_EQ(calc::State.Display, before.Display.View());
        EXPECT_EQ(calc::State.PendingOperator, before.PendingOperator);
        EXPECT_TRUE(calc.Visible());
    }
}

TEST_F(ProgramTest, CopyOfAnErrorAndOnThePrimarySelectionWhereThereIsOne) {
    // Switched on before the copy, which then has to fill both selections. The text is copied as
    // it stands, without a check that it is a number.
    host->SetPrimarySelection(true);
    OpenUse();
    Type("7/0\r");
    ASSERT_EQ(host->MessageBoxes().size(), 1u);
    Press(VK_C, kModCtrl);
    EXPECT_EQ(Clipboard(*this), "ERROR");
    EXPECT_EQ(host->SelectionContent(Selection::Primary), "ERROR");
}

TEST_F(ProgramTest, ClipboardKeepsTheTextAfterTheWindowCloses) {
    TCalculator& demo = OpenDemo();
    Type("4*4");
    Press(VK_C, kModCtrl);
    // Enter stores 16 and hides the calculator, so the "s" that follows reaches the main window
    // instead of changing a sign. The clipboard keeps the second operand, 4, copied before Enter.
    Type("\r");
    EXPECT_FALSE(demo.Visible());
    Type("s");  // Show Result destroys the calculator
    EXPECT_EQ(Clipboard(*this), "4");
}

TEST_F(ProgramTest, MainWindowCopiesItsDisplayOnlyWhileItIsShown) {
    OpenDemo();
    Type("12+3\r");
    Press(VK_C, kModCtrl);
    EXPECT_EQ(Clipboard(*this), std::nullopt) << "the display is hidden";
    Type("s");
    ASSERT_TRUE(main->RichEdit1->Visible());
    Press(VK_C, kModCtrl);
    EXPECT_EQ(Clipboard(*this), "15");
    EXPECT_FALSE(app.Terminated()) << "Ctrl+C is not the Close button's letter";
    // Replaces the 15 already there; without this the next check would pass even if Ctrl+Insert
    // did nothing.
    host->SetSelectionContent(Selection::Clipboard, "other");
    Press(VK_INSERT, kModCtrl);
    EXPECT_EQ(Clipboard(*this), "15");
    Press(VK_V, kModCtrl);
    EXPECT_EQ(main->RichEdit1->Text(), "15") << "the main window takes no paste";
    OpenDemo();
    // The new calculator is the active window, so the main window must be brought back before it
    // can receive the copy key.
    main->Show();
    Process();
    // Empties the clipboard so that the 15 from the earlier copy cannot be taken for a new one.
    host->SetSelectionContent(Selection::Clipboard, std::nullopt);
    Press(VK_C, kModCtrl);
    EXPECT_EQ(Clipboard(*this), std::nullopt) << "Demo hid the display again";
}

struct PasteCase {
    const char* name;
    std::optional<std::string> clipboard;
    const char* before;  // typed first
    const char* after;   // typed right after the paste, before its text has come
    const char* shown;
    char mark = '.';
    std::string separator = "";
};

TEST(Paste, TypesTheNumberAsItsKeysWould) {
    const std::string hundredThousandDigits(100000, '9');
    const PasteCase cases[] = {
        {"then plus one", "1234.5", "", "+1\r", "1235.5"},
        {"thousands and a line end", " 1,234.5\n", "", "", "1234.5"},
        {"a negative number", "-12", "", "", "-12"},
        {"an exponent", "1.5E3", "", "", "1500"},
        {"replaces a result", "7", "12+3\r", "", "7"},
        {"replaces an error", "7", "7/0\r", "", "7"},
        {"as the second operand", "3", "5+", "\r", "8"},
        {"a comma locale", "1 234,5", "", "", "1234,5", ','},
        {"the locale's separator", "1.234,5", "", "", "1234,5", ',', "."},
        {"not a number", "hello", "5", "", "5"},
        {"too long", hundredThousandDigits, "5", "", "5"},
        {"too long for the display", "12345678901", "5", "", "5"},
        {"nothing on the clipboard", std::nullopt, "5", "1", "51"},
    };
    for (const PasteCase& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRig rig;
        numbers::DecimalMark = c.mark;
        // The rig does not reset the separator, so the loop sets it for its row and clears it at
        // the end; otherwise it would leak into later tests.
        numbers::DigitGroupSeparator = c.separator;
        TCalculator& calc = rig.OpenUse();
        rig.Type(c.before);
        // Counted after the first keys because "7/0" and Enter has already shown a box of its own.
        const std::size_t boxes = rig.host->MessageBoxes().size();
        rig.host->SetSelectionContent(Selection::Clipboard, c.clipboard);
        // Posted without processing, so the row's next keys are queued while the paste is still
        // waiting. In the first row "+1" and Enter must act on 1234.5 and give 1235.5.
        rig.host->PressKey(VK_V, 0, kModCtrl);
        // Needed even when the row has no keys to add: Type processes the queue for an empty
        // string too, and that is what lets the paste finish.
        rig.Type(c.after);
        // A pasted number replaces what is shown where a typed digit would append: 7 after the
        // result 15 gives 7, not 157. Text that is refused leaves the 5 as it was.
        EXPECT_EQ(ProgramRig::Shown(calc), c.shown);
        EXPECT_EQ(rig.host->MessageBoxes().size(), boxes) << "a paste reports nothing";
        numbers::DigitGroupSeparator.clear();
    }
}

// The state a paste leaves is the state its keys leave when typed after CE.
TEST(Paste, EndsInTheStateOfTheTypedKeys) {
    struct Case {
        const char* before;
        const char* text;
        // The keys begin with e, which clears the entry but not the pending operation. A minus
        // sign becomes a final s, so -4 is "e4s", and an exponent is written out, so 1.5E3 is
        // "e1500".
        const char* typed;
    };
    const Case cases[] = {
        {"", "0.5", "e0.5"}, {"1.5+2\r", "0.25", "e0.25"}, {"9-", "-4", "e4s"},
        {"3*", "2.", "e2."}, {"8/2\r", "-0.1", "e0.1s"},   {"7/0\r", "1.5E3", "e1500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.before) + " then " + c.text);
        calc::CalculatorState pasted;
        std::string pastedShown;
        {
            ProgramRig rig;
            TCalculator& calc = rig.OpenUse();
            rig.Type(c.before);
            rig.host->SetSelectionContent(Selection::Clipboard, c.text);
            rig.Press(VK_INSERT, kModShift);
            // Copied out because the second rig resets the global state. The inner block also ends
            // the first rig before the second is built.
            pasted = calc::State;
            pastedShown = ProgramRig::Shown(calc);
        }
        ProgramRig rig;
        TCalculator& calc = rig.OpenUse();
        rig.Type(c.before);
        rig.Type(c.typed);
        EXPECT_EQ(pastedShown, ProgramRig::Shown(calc));
        EXPECT_EQ(pasted.Display.View(), calc::State.Display.View());
        EXPECT_EQ(pasted.PendingOperator, calc::State.PendingOperator);
        // Equal displays do not prove equal states: the point flag and the accumulator affect what
        // later keys do, so they are compared as well.
        EXPECT_EQ(pasted.PointEntered, calc::State.PointEntered);
        EXPECT_EQ(numbers::ExtendReal6(pasted.Accumulator).Value(),
                  numbers::ExtendReal6(calc::State.Accumulator).Value());
    }
}

TEST_F(ProgramTest, MiddleButtonPastesThePrimarySelection) {
    TCalculator& calc = OpenUse();
    host->SetSelectionContent(Selection::Primary, "42");
    host->MiddleClick(calc.Handle(), {50, 150});
    Process();
    EXPECT_EQ(Shown(calc), "0") << "no primary selection on this system";
    // The text set earlier is still there; switching the selection on is all that changes between
    // the two clicks.
    host->SetPrimarySelection(true);
    host->MiddleClick(calc.Handle(), {50, 150});
    Process();
    EXPECT_EQ(Shown(calc), "42");
    EXPECT_EQ(calc.ActiveControl(), calc.Enter) << "the button under the pointer was neither focused nor clicked";
}

TEST_F(ProgramTest, AHungClipboardOwnerIsGivenUpAndTheKeysAfterItStillCount) {
    TCalculator& calc = OpenUse();
    host->SetSelectionContent(Selection::Clipboard, "99");
    host->SetSelectionOwnerHung(Selection::Clipboard, true);
    host->PressKey(VK_V, 0, kModCtrl);
    // The 5 is queued behind a paste whose owner does not answer. It must neither be lost with the
    // paste nor be joined to the 99.
    Type("5");
    EXPECT_EQ(Shown(calc), "5");
}

TEST_F(ProgramTest, PasteIntoAWindowClosedMeanwhileChangesNothing) {
    TCalculator& calc = OpenUse();
    Type("5");
    host->SetSelectionContent(Selection::Clipboard, "99");
    host->PressKey(VK_V, 0, kModCtrl);
    // Overtakes the waiting paste, so the text arrives for a hidden window and the shared entry
    // must stay 5.
    host->Close(calc.Handle());  // the close box is no input: it does not wait for the paste
    Process();
    EXPECT_FALSE(calc.Visible());
    EXPECT_EQ(calc::State.Display.View(), "5");
}

// --- "=" and the number pad ----------------------------------------------------------

TEST_F(ProgramTest, EqualsClicksEnterWhateverHasTheFocus) {
    TCalculator& calc = OpenUse();
    Type("5+5=");
    EXPECT_EQ(Shown(calc), "10");
    EXPECT_EQ(calc.ResultText, "10");
    Type("c4+4");
    // With 4 + 4 entered, an "=" that got through would show 8.
    Type("=", kModAlt);
    EXPECT_EQ(Shown(calc), "4") << "Alt+= is no key of the calculator";
    // The arrows take the focus to "/", which takes no typed keys; "=" still evaluates.
    Type("c9*3");
    // The numbers are typed before the focus moves, because digits typed on the "/" button are
    // lost. Five steps left from Enter end on that button.
    for (int i = 0; i < 5; ++i) Press(VK_LEFT);
    ASSERT_EQ(calc.ActiveControl()->Name(), "Button17");
    Type("=");
    EXPECT_EQ(Shown(calc), "27");
    EXPECT_EQ(calc.ActiveControl()->Name(), "Button17") << "a key's click never moves the focus";
}

TEST_F(ProgramTest, EqualsInClosingModeStoresAndCloses) {
    TCalculator& demo = OpenDemo();
    Type("2*4=");
    EXPECT_FALSE(demo.Visible());
    EXPECT_EQ(demo.ResultText, "8");
}

// Like a click on the window's own Enter button, which the Enter hook does not see.
TEST_F(ProgramTest, EqualsRunsItsOwnWindowsEnterEvenWithTheHookElsewhere) {
    TCalculator& first = OpenUse();
    Type("5+");
    TCalculator& hooked = OpenUse();
    // The second window opened on the empty entry after "5+", so the Enter key would go to it. "="
    // must instead give 5 + 3 = 8 in the first window, the active one.
    ASSERT_EQ(app.MessageHookWindow(), hooked.Handle());
    first.Show();
    Process();
    Type("3=");
    EXPECT_EQ(Shown(first), "8");
    EXPECT_EQ(first.ResultText, "8");
    EXPECT_EQ(hooked.ResultText, "");
}

TEST_F(ProgramTest, NumberPadPointKeysArePointsWhateverTheLayoutPrints) {
    TCalculator& calc = OpenUse();
    Type("1");
    // The key's code decides, not the comma it prints; what appears is the current decimal mark,
    // "." here and "," after the change below.
    host->PressKey(VK_DECIMAL, ',');
    Type("5");
    EXPECT_EQ(Shown(calc), "1.5");
    Type("c2");
    numbers::DecimalMark = ',';
    host->PressKey(VK_SEPARATOR, ',');
    Type("5");
    EXPECT_EQ(Shown(calc), "2,5");
}

}  // namespace
}  // namespace program_test
