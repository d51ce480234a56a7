// The calculator window: creation and scaling, naming, the show step, Enter
// in both modes, closing, and the failures Enter can meet.

#include <gtest/gtest.h>

#include <limits>

#include <string>
#include <vector>

#include "ProgramRig.h"
#include "platform/forms/MessageBoxForm.h"
#include "tests/platform/support/AppFixture.h"

namespace program_test {
namespace {

using calcwindow::TCalculator;
using platform::Rect;

// One screen and the geometry expected on it. The rectangles come from scaled edges, not scaled
// sizes: at 800/640 the second button's left edge 38 becomes 47.5, rounded to 48, and its right
// edge 68 becomes 85, so it is 37 wide, while the first runs from 5 to 43 (42.5 rounded) and is 38
// wide. A new row worked out from sizes can be a pixel off.
struct ScalingCase {
    const char* name;
    platform::ScreenInfo screen;
    bool fixedFonts;  // fonts whose "0" is 15/11 of the height asked for
    platform::Size client;
    Rect button1, button2, enter, button19, display;
    int displayFontHeight;
    int windowFontHeight;
};

// 800 x 600 is the worked example, scaled once by 800/640 (the client is
// the design client by that ratio, not the frame-scaled outer size again).
// clang-format off
const ScalingCase kScalingCases[] = {
    {"design width", {640, 480, 96}, false, {140, 289},
     {4, 184, 30, 30}, {38, 184, 30, 30}, {4, 256, 64, 30}, {72, 44, 64, 30}, {4, 4, 132, 30}, 24, 11},
    {"design width, any height", {640, 400, 96}, false, {140, 289},
     {4, 184, 30, 30}, {38, 184, 30, 30}, {4, 256, 64, 30}, {72, 44, 64, 30}, {4, 4, 132, 30}, 24, 11},
    {"800 x 600", {800, 600, 96}, false, {175, 361},
     {5, 230, 38, 38}, {48, 230, 37, 38}, {5, 320, 80, 38}, {90, 55, 80, 38}, {5, 5, 165, 38}, 31, 13},
    {"narrower than the design", {512, 384, 96}, false, {112, 231},
     {3, 147, 24, 24}, {30, 147, 24, 24}, {3, 205, 51, 24}, {58, 35, 51, 24}, {3, 3, 106, 24}, 19, 8},
    // At 120 pixels per inch the window font is 14 pixels, "0" measures 19 and
    // everything but the window font scales by 19/15.
    {"second density", {640, 480, 120}, true, {177, 366},
     {5, 233, 38, 38}, {48, 233, 38, 38}, {5, 324, 81, 38}, {91, 56, 81, 38}, {5, 5, 167, 38}, 30, 14},
};
// clang-format on

TEST(CalculatorScaling, ControlsFontsAndClientAreaFollowTheScreen) {
    for (const ScalingCase& c : kScalingCases) {
        SCOPED_TRACE(c.name);
        // The fixed fonts matter to the last row: its factor is 19/15, so the client is 140 *
        // 19/15 = 177.3, giving 177, by 289 * 19/15 = 366.07, giving 366. The other rows pass null
        // and scale by the screen width over 640.
        ProgramRig rig(c.screen, {3, 22, 3, 3}, c.fixedFonts ? testsupport::MakeFixedFontEngine() : nullptr);
        TCalculator& calc = rig.OpenUse();
        EXPECT_EQ(calc.ClientSize(), c.client);
        EXPECT_EQ(calc.FindControl("Button1")->Bounds(), c.button1);
        EXPECT_EQ(calc.FindControl("Button2")->Bounds(), c.button2);
        EXPECT_EQ(calc.Enter->Bounds(), c.enter);
        EXPECT_EQ(calc.Button19->Bounds(), c.button19);
        EXPECT_EQ(calc.RichEdit1->Bounds(), c.display);
        EXPECT_EQ(calc.RichEdit1->EffectiveFont().height, c.displayFontHeight);
        EXPECT_EQ(calc.GetFont().height, c.windowFontHeight);
        EXPECT_EQ(calc.Position(), (platform::Point{288, 75}));
        const auto* window = rig.host->Window(calc.Handle());
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->options.clientSize, c.client) << "the host window has the scaled client area";
        // The frame adds 3 + 3 pixels across and 22 + 3 down, so a 140 x 289 client has an outer
        // size of 146 x 314.
        EXPECT_EQ(calc.OuterWidth(), c.client.width + 6);
        EXPECT_EQ(calc.OuterHeight(), c.client.height + 25);
    }
}

// A window opened on a wide screen must fit on it: scaling the outer size by
// the screen ratio and then the client again made it about 1288 pixels high
// on a 1280 x 1024 screen.
TEST(CalculatorScaling, WindowScaledOnceFitsOnWideScreens) {
    for (const platform::ScreenInfo screen :
         {platform::ScreenInfo{1280, 1024, 96}, platform::ScreenInfo{1920, 1080, 96}}) {
        ProgramRig rig(screen);
        TCalculator& calc = rig.OpenUse();
        EXPECT_EQ(calc.ClientSize().width, platform::MulDiv(140, screen.width, 640));
        EXPECT_EQ(calc.ClientSize().height, platform::MulDiv(289, screen.width, 640));
        EXPECT_LE(calc.Position().y + calc.OuterHeight(), screen.height);
    }
}

// Scaled by the width alone, the calculator's bottom rows were below the
// edge of wide screens (560 x 1156 on 2560 x 1080) and of dense ones; now
// every window of the program is wholly in the work area, while on the
// screens the design had in mind nothing changes.
TEST(CalculatorScaling, EveryWindowIsWhollyInTheWorkAreaOfEveryScreen) {
    // The flag separates screens where the width ratio alone gives a window that fits from those
    // where it has to shrink. With the panel, 289 * 1366/640 gives 617; 25 for the frame and 75
    // for the top bring the lower edge to 717, past the 704 rows left, so that row is false.
    const struct {
        const char* name;
        platform::ScreenInfo screen;
        bool widthRatioFits;  // scaled by W/640 alone, as before
    } cases[] = {
        {"640 x 480", {640, 480, 96}, true},
        {"800 x 600", {800, 600, 96}, true},
        {"1280 x 1024", {1280, 1024, 96}, true},
        {"1920 x 1080", {1920, 1080, 96}, true},
        {"2560 x 1080", {2560, 1080, 96}, false},
        {"3440 x 1440", {3440, 1440, 96}, false},
        {"2560 x 1600 at 200 %", {2560, 1600, 192}, false},
        {"1366 x 768 over a 64-pixel panel", {1366, 768, 96, {0, 0, 1366, 704}}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRig rig(c.screen);
        const Rect area = rig.app.Screen().WorkArea();
        // Outer sizes are compared, since a title bar or border beyond the edge counts as much as
        // a control. The text names the window, as three are checked on one screen.
        const auto wholly = [&area](const platform::Form& f, const char* what) {
            const platform::Point at = f.Position();
            EXPECT_GE(at.x, area.left) << what;
            EXPECT_GE(at.y, area.top) << what;
            EXPECT_LE(at.x + f.OuterWidth(), area.Right()) << what;
            EXPECT_LE(at.y + f.OuterHeight(), area.Bottom()) << what;
        };
        wholly(*rig.main, "the main window");
        TCalculator& calc = rig.OpenUse();
        wholly(calc, "the calculator");
        EXPECT_LE(calc.Enter->Bounds().Bottom(), calc.ClientSize().height) << "Enter within the client area";
        if (c.widthRatioFits) {
            EXPECT_EQ(calc.ClientSize().width, platform::MulDiv(140, c.screen.width, 640));
            EXPECT_EQ(calc.ClientSize().height, platform::MulDiv(289, c.screen.width, 640));
        } else {
            // Equality guards against shrinking too far: a tiny window would pass the four checks
            // above, but it would not reach the bottom of the work area.
            EXPECT_EQ(calc.Position().y + calc.OuterHeight(), area.Bottom()) << "no smaller than the room asks";
        }
        auto& box = rig.app.Create<platform::MessageBoxForm>(
            app::kTitle, "'ERROR' is not a valid floating point value.", rig.main->Handle());
        wholly(box, "the error box");
    }
}

// Frames and work areas are properties any client may set: one that no
// screen can have is not believed, and the windows are placed and sized as
// with none announced (they once shrank the calculator to 1 x 1, put the
// error box at +31425+31411, and overflowed int on the way).
TEST(CalculatorScaling, AFrameOrWorkAreaNoScreenCanHaveIsIgnored) {
    // Plain copies of what is compared: the rig and its windows are gone when place returns, so no
    // reference to a form may leave it.
    struct Placed {
        platform::Point calculator, box;
        platform::Size calculatorClient;
    };
    const auto place = [](platform::ScreenInfo screen, platform::FrameExtents frame) {
        ProgramRig rig(screen, frame);
        TCalculator& calc = rig.OpenUse();
        auto& box = rig.app.Create<platform::MessageBoxForm>(app::kTitle, "'ERROR' is not a valid floating point value.",
                                                             rig.main->Handle());
        return Placed{calc.Position(), box.Position(), calc.ClientSize()};
    };
    constexpr int kMax = std::numeric_limits<int>::max();
    constexpr int kMin = std::numeric_limits<int>::min();
    const platform::ScreenInfo plain{640, 480, 96};
    // The yardstick is a plain screen with no frame at all. Each case must match it exactly, so
    // one bad side discards the whole frame: with {-50, 22, 3, 3} the believable 22, 3 and 3 are
    // dropped too.
    const Placed unframed = place(plain, {});
    const struct {
        const char* what;
        platform::ScreenInfo screen;
        platform::FrameExtents frame;
    } cases[] = {
        {"extents of 100000", plain, {100000, 100000, 100000, 100000}},
        {"extents of INT_MAX", plain, {kMax, kMax, kMax, kMax}},
        {"extents of INT_MIN", plain, {kMin, kMin, kMin, kMin}},
        {"a title bar of INT_MAX", plain, {0, kMax, 0, 0}},
        {"a negative side", plain, {-50, 22, 3, 3}},
        {"a 10 x 10 work area", {640, 480, 96, {300, 200, 10, 10}}, {}},
        {"a work area a third of the screen high", {640, 480, 96, {0, 0, 640, 160}}, {}},
    };
    for (const auto& c : cases) {
        const Placed p = place(c.screen, c.frame);
        EXPECT_EQ(p.calculator, unframed.calculator) << c.what;
        EXPECT_EQ(p.calculatorClient, unframed.calculatorClient) << c.what;
        EXPECT_EQ(p.box, unframed.box) << c.what;
    }
}

// Closing hides the first window but keeps it alive, so its name is still taken and the next one
// becomes Calculator_1. Show Result destroys it, and from then on the reference to it must not be
// used; the third window takes the free name while Calculator_1 is still open.
TEST_F(ProgramTest, NamesAreFreeAgainOnceTheirWindowIsDestroyed) {
    TCalculator& first = OpenDemo();
    EXPECT_EQ(first.Title(), "Calculator");
    first.Close();
    Process();
    TCalculator& second = OpenUse();
    EXPECT_EQ(second.Title(), "Calculator_1") << "a hidden window keeps its name";
    Click(*main->Button2);  // destroys the first
    TCalculator& third = OpenUse();
    EXPECT_EQ(third.Title(), "Calculator");
    EXPECT_EQ(third.Name(), "Calculator");
}

// The entry lives in calc::State, shared by the calculators, and opening a window does not reset
// it: b shows 0 while the state still holds 12, so the key 3 makes 123. Keys go to the active
// window, here b, and a is not updated.
TEST_F(ProgramTest, NewWindowShowsZeroAndContinuesTheSharedEntry) {
    TCalculator& a = OpenUse();
    Type("12");
    TCalculator& b = OpenUse();
    EXPECT_EQ(Shown(b), "0");
    EXPECT_EQ(calc::State.Display, "12");
    Type("3");
    EXPECT_EQ(Shown(b), "123");
    EXPECT_EQ(Shown(a), "12") << "only the window that ran the key shows it";
}

// The 5 and the plus are kept in the shared state, not in the window, so hiding the first
// calculator loses neither, and 3 and Enter in the second give 8.
TEST_F(ProgramTest, PendingOperationCarriesOverToTheNextWindow) {
    OpenUse();
    Type("5+");
    Click(*main->UserCalculator.Get()->Button19);
    TCalculator& b = OpenUse();
    Type("3\r");
    EXPECT_EQ(Shown(b), "8");
}

// The 4 is typed in one calculator and the sum finished in the other, 4 + 3 = 7. In closing mode
// the result is kept in the form while the shared state goes back to its start values, so
// ResultText says 7 and State.Display says 0.
TEST_F(ProgramTest, EnterInClosingModeStoresResetsAndHides) {
    TCalculator& other = OpenUse();
    Type("4");
    TCalculator& demo = OpenDemo();
    Type("+3\r");
    EXPECT_FALSE(demo.Visible());
    EXPECT_EQ(demo.ResultText, "7");
    EXPECT_EQ(numbers::ExtendReal6(demo.ResultValue).Value(), 7.0L);
    EXPECT_EQ(Shown(demo), "7") << "hidden with the result still in its display";
    EXPECT_EQ(calc::State.Display, "0");
    EXPECT_EQ(calc::State.PendingOperator, "");
    EXPECT_EQ(calc::State.PointEntered, 0);
    EXPECT_EQ(Shown(other), "4");
}

// Staying mode keeps the state: the second Enter has no pending operation and reads the same 6
// again. As the 6 also remains the current entry, the digit 1 extends it to 61 instead of starting
// a new number.
TEST_F(ProgramTest, EnterInStayingModeStoresAndStaysTwice) {
    TCalculator& calc = OpenUse();
    Type("2*3\r");
    EXPECT_TRUE(calc.Visible());
    EXPECT_EQ(Shown(calc), "6");
    EXPECT_EQ(calc.ResultText, "6");
    EXPECT_EQ(calc::State.Display, "6");
    Type("\r");
    EXPECT_EQ(calc.ResultText, "6");
    Type("1");
    EXPECT_EQ(Shown(calc), "61") << "a digit after the result appends to it";
}

// Dividing by zero puts the word ERROR in the display, and Enter then fails to read it as a
// number, so nothing is stored and ResultText stays empty. The box count is asserted before the
// text is read, as BoxText throws on an index that is not there.
TEST_F(ProgramTest, UnreadableResultIsReportedAndTheClosingWindowStaysOpen) {
    TCalculator& demo = OpenDemo();
    Type("7/0\r");
    EXPECT_TRUE(demo.Visible()) << "the mode is not looked at when reading fails";
    EXPECT_EQ(Shown(demo), "ERROR");
    EXPECT_EQ(demo.ResultText, "");
    ASSERT_EQ(host->MessageBoxes().size(), 1u);
    EXPECT_EQ(BoxText(0), "'ERROR' is not a valid floating point value.");
    EXPECT_EQ(host->MessageBoxes()[0].caption, app.Title());
    EXPECT_EQ(calc::State.Display, "ERROR");
    EXPECT_EQ(calc::State.PendingOperator, "");
    Type("c");
    EXPECT_EQ(Shown(demo), "0") << "the program goes on";
}

TEST_F(ProgramTest, ResultTooLargeForTheStoredFormatIsAnOverflowAndKeepsTheOldResult) {
    TCalculator& calc = OpenUse();
    Type("5\r");
    ASSERT_EQ(calc.ResultText, "5");
    // c clears the 5, s turns 100000000 negative, and the product with 1000000000 is shown as
    // -1E17, which the first Enter can store. The 9 is then appended to that text, so the entry
    // reads -1E179 and the second Enter overflows. The result kept is therefore -1E17, not the
    // earlier 5.
    Type("c100000000s*1000000000\r9\r");
    EXPECT_EQ(Shown(calc), "-1E179");
    ASSERT_EQ(host->MessageBoxes().size(), 1u);
    EXPECT_EQ(BoxText(0), "Floating point overflow.");
    EXPECT_EQ(calc.ResultText, "-1E17") << "the last Enter that could be read";
}

TEST_F(ProgramTest, EveryWayOfClosingHidesAndChangesNothingElse) {
    struct Way {
        const char* name;
        void (*close)(ProgramRig&, TCalculator&);
    };
    const Way ways[] = {
        {"off button", [](ProgramRig& r, TCalculator& c) { r.Click(*c.Button19); }},
        {"Escape", [](ProgramRig& r, TCalculator&) { r.Type("\x1b"); }},
        {"close box",
         [](ProgramRig& r, TCalculator& c) {
             r.host->Close(c.Handle());
             r.Process();
         }},
        {"letter F", [](ProgramRig& r, TCalculator&) { r.Type("f"); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        // A fresh rig for each way puts the shared state back to its start; the checks must use
        // this rig, not the fixture's own windows.
        ProgramRig rig;
        TCalculator& calc = rig.OpenUse();
        // Enter stores 4, then + and 2 leave a pending operation and a new entry, so there are
        // three different values that closing could disturb.
        rig.Type("4\r+2");
        way.close(rig, calc);
        EXPECT_FALSE(calc.Visible());
        EXPECT_NE(rig.app.FindForm(calc.Handle()), nullptr) << "closing never destroys";
        EXPECT_EQ(calc.ResultText, "4");
        EXPECT_EQ(calc::State.Display, "2");
        EXPECT_EQ(calc::State.PendingOperator, "+");
    }
}

}  // namespace
}  // namespace program_test
