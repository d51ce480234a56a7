// Forms built from layouts: hidden at first, shown in front and active,
// outer size from the host's frame, the scale-by operation and the density
// scaling at load, layout errors, and what the controls paint.

#include <gtest/gtest.h>

#include <functional>
#include <span>
#include <type_traits>

#include "support/AppFixture.h"

#include "platform/forms/DisplayControl.h"
#include "platform/forms/Label.h"
#include "platform/forms/Picture.h"
#include "platform/forms/ScrollBars.h"
#include "platform/gfx/PlatformErrors.h"
#ifdef _WIN32
#include "platform/fonts/GdiFontEngine.h"
#else
#include "platform/fonts/TtfFontEngine.h"
#endif
#include "platform/layout/Resources.h"

using namespace platform;
using testsupport::AppFixture;
using testsupport::AppRig;
using testsupport::LoggingForm;

namespace {

// The system's own glyphs, as a real window draws them.
std::unique_ptr<FontEngine> RealFonts() {
#ifdef _WIN32
    return CreateGdiFontEngine();
#else
    return CreateTtfFontEngine();
#endif
}

// The platform's own calls take a pass key that only the class it names can
// make; a window class, derived from Form, cannot make Form's.
static_assert(!std::is_default_constructible_v<Badge<Form>>);
// The trait asks from outside the classes, so a constructor that is not accessible here counts as
// missing.
static_assert(!std::is_default_constructible_v<Badge<Button>>);

// The calculator's layout, cut down to the controls its worked example names.
FormLayout KeypadLayout() {
    // Its design values match the rig's fixed font, whose "0" measures 15/11 of the font height:
    // 11 gives 15, equal to designTextHeight. At 96 pixels per inch it therefore loads unscaled,
    // and any other size in a test comes from that test's own settings.
    FormLayout l;
    l.source = "keypad.toml";
    l.name = "Calculator";
    l.position = {288, 75};
    l.clientSize = {140, 289};
    l.color = {0, 0, 255};
    l.font = {"Arial Black", 11, false, {0, 0, 0}};
    l.keyPreview = true;
    l.designPixelsPerInch = 96;
    l.designTextHeight = 15;
    l.controls.push_back(testsupport::ButtonLayout("Button1", "1", {4, 184, 30, 30}, 0, false));
    l.controls.push_back(testsupport::ButtonLayout("Button2", "2", {38, 184, 30, 30}, 2, false));
    l.controls.push_back(testsupport::ButtonLayout("Enter", "Enter ", {4, 256, 64, 30}, 1, true));
    ControlLayout display = testsupport::DisplayLayout("RichEdit1", {4, 4, 132, 30}, 13);
    display.alignment = TextAlign::Right;
    display.maxLength = 10;
    // A font of its own, so the display scales from its 24 pixels, while the buttons have none and
    // follow the form's font.
    display.font = FontLayout{"Digital", 24, true, {0, 0, 0}};
    display.color = SystemColors::k3DLight;
    l.controls.push_back(display);
    l.controls.push_back(testsupport::ButtonLayout("Button19", "0N / OF&F", {72, 44, 64, 30}, 21, true));
    return l;
}

// The name must be one in the form's layout, because the found control is used without a test for
// null.
Rect BoundsOf(Form& f, const char* name) { return f.FindControl(name)->Bounds(); }

TEST(FormScaling, WorkedExampleOnAn800By600Screen) {
    // The frame is left 3, top 22, right 3, bottom 3: 6 pixels are added to the client's width and
    // 25 to its height.
    AppRig rig({800, 600, 96}, {3, 22, 3, 3});
    LoggingForm& form = rig.MakeForm(KeypadLayout());
    EXPECT_EQ(form.OuterWidth(), 146);
    EXPECT_EQ(form.OuterHeight(), 314);
    // What the calculator's creation handler does on a screen not 640 wide.
    const int w = rig.app.Screen().Width();
    const int h = rig.app.Screen().Height();
    // Integer arithmetic that drops the fraction: 600 * 314 / 480 is 392.5, so 392, and 800 * 146
    // / 640 is 182.5, so 182. Less the frame that leaves a client of 176 x 367.
    form.SetOuterHeight(h * form.OuterHeight() / 480);
    form.SetOuterWidth(w * form.OuterWidth() / 640);
    EXPECT_EQ(form.ClientSize(), (Size{176, 367}));
    // Scales the client, not the outer size: 176 * 1.25 is 220 and 367 * 1.25 is 458.75, rounded
    // to 459. The frame is then added unscaled, giving 226 x 484.
    form.ScaleBy(w, 640);
    EXPECT_EQ(form.ClientSize(), (Size{220, 459}));
    EXPECT_EQ(form.OuterWidth(), 226);
    EXPECT_EQ(form.OuterHeight(), 484);
    // Edges are scaled and rounded, and the size is the distance between them. Here the left edge
    // 4 becomes 5 and the right edge 34 becomes 42.5, rounded to 43, so the width is 38.
    EXPECT_EQ(BoundsOf(form, "Button1"), (Rect{5, 230, 38, 38}));
    // As wide as Button1 in the design but one pixel narrower now: its edges 38 and 68 become
    // 47.5, rounded to 48, and 85. Scaling the width alone would give 38 and move the right edge
    // to 86.
    EXPECT_EQ(BoundsOf(form, "Button2"), (Rect{48, 230, 37, 38}));
    EXPECT_EQ(BoundsOf(form, "Enter"), (Rect{5, 320, 80, 38}));
    EXPECT_EQ(BoundsOf(form, "Button19"), (Rect{90, 55, 80, 38}));
    EXPECT_EQ(BoundsOf(form, "RichEdit1"), (Rect{5, 5, 165, 38}));
    const Font& display = form.FindControl("RichEdit1")->EffectiveFont();
    // Fonts scale in whole points, not pixels: 24 pixels at 96 per inch are 18 points, times 1.25
    // is 22.5, rounded to 23.
    EXPECT_EQ(display.Points(), 23);
    // 23 points are 23 * 96 / 72 = 30.67 pixels, so 31, where scaling the pixels directly would
    // give 30.
    EXPECT_EQ(display.height, 31);
    // 11 pixels are 8.25 points, held as 8, and 8 * 1.25 is 10. Back in pixels that is 13.33, so
    // 13.
    EXPECT_EQ(form.GetFont().Points(), 10);
    EXPECT_EQ(form.GetFont().height, 13);
    EXPECT_EQ(form.FindControl("Button1")->EffectiveFont().height, 13) << "the buttons take the new form font";
    // ScaleBy changes sizes and what is inside the form, not where the form stands on the screen.
    EXPECT_EQ(form.Position(), (Point{288, 75}));
    // The host's record of the window has to follow, or window and form would disagree about the
    // client area.
    EXPECT_EQ(rig.host.Window(form.Handle())->options.clientSize, (Size{220, 459}));
}

// A host that shows the form's pixels without a copy gives it the memory to
// paint in: the form paints there from the start and after every change of
// size, and paints the same pixels as a form in memory of its own.
TEST(FormPixels, PaintedInTheMemoryTheHostProvidesBeforeAndAfterAResize) {
    AppRig own({800, 600, 96});
    AppRig provided({800, 600, 96});
    provided.host.SetProvidesMemory(true);
    LoggingForm& plain = own.MakeForm(KeypadLayout());
    LoggingForm& form = provided.MakeForm(KeypadLayout());
    for (int step = 0; step < 2; ++step) {
        SCOPED_TRACE(step == 0 ? "as created" : "scaled by 800/640");
        plain.Show();
        form.Show();
        ASSERT_TRUE(own.Run());
        ASSERT_TRUE(provided.Run());
        const HeadlessHost::WindowState& shown = *provided.host.Window(form.Handle());
        EXPECT_TRUE(form.Pixels().InProvidedMemory());
        EXPECT_EQ(form.Pixels().Data(), shown.memory) << "the form paints in the memory the host gave last";
        EXPECT_EQ(form.Pixels(), plain.Pixels());
        ASSERT_TRUE(shown.presented.has_value());
        EXPECT_EQ(*shown.presented, plain.Pixels());
        plain.ScaleBy(800, 640);
        form.ScaleBy(800, 640);
    }
    EXPECT_FALSE(plain.Pixels().InProvidedMemory());
}

// A display covers what it repaints, so the form's colour is not painted
// under it; where a change reaches beyond a display (one that moved, or
// hid), the form is painted there as ever: the pixels are those of a form
// that was shown with the display where it ends.
TEST(FormPixels, WhereADisplayNoLongerCoversTheFormIsPaintedAnew) {
    struct Case {
        const char* name;
        std::function<void(Control&)> change;
    };
    const Case cases[] = {
        {.name = "moved",
         .change =
             [](Control& c) {
                 c.SetBounds({20, 50, 170, 25});
             }},
        {.name = "hidden", .change = [](Control& c) { c.Hide(); }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        testsupport::AppRig changed;
        testsupport::AppRig fresh;
        testsupport::LoggingForm& shown = changed.MakeForm(testsupport::FourButtonLayout());
        testsupport::LoggingForm& expected = fresh.MakeForm(testsupport::FourButtonLayout());
        Control* display = shown.FindControl("Display");
        ASSERT_NE(display, nullptr);
        shown.Show();
        ASSERT_TRUE(changed.Run());
        test.change(*display);
        ASSERT_TRUE(changed.Run());
        test.change(*expected.FindControl("Display"));
        expected.Show();
        ASSERT_TRUE(fresh.Run());
        EXPECT_EQ(shown.Pixels(), expected.Pixels());
    }
}

TEST(FormScaling, NarrowerScreenShrinksByTheSameRules) {
    AppRig rig({320, 240, 96}, {3, 22, 3, 3});
    LoggingForm& form = rig.MakeForm(KeypadLayout());
    // Called without the outer-size steps of the worked example, so the client is halved straight
    // from 140 x 289.
    form.ScaleBy(320, 640);
    EXPECT_EQ(form.ClientSize(), (Size{70, 145}));  // 144.5 rounds away from zero
    // Edges 38 and 68 become 19 and 34, and 184 and 214 become 92 and 107, so both sides are 15.
    EXPECT_EQ(BoundsOf(form, "Button2"), (Rect{19, 92, 15, 15}));
    // Half of the 8 whole points the 11-pixel font counts as; the display goes from 18 to 9 in the
    // same way.
    EXPECT_EQ(form.GetFont().Points(), 4);
    EXPECT_EQ(form.FindControl("RichEdit1")->EffectiveFont().Points(), 9);
}

// One screen density and font measure, with the sizes the keypad layout must have after loading.
// The factor for everything but the form font is the measured height of "0" over the layout's
// designTextHeight of 15.
struct DensityCase {
    int ppi;
    int cellNumerator, cellDenominator;  // the measured "0" height: pixel height * n / d
    int formFontHeight;
    Size client;
    Rect button1;
    int displayFontHeight;
};

TEST(FormScaling, DensityScalingAtLoad) {
    // In the second case 140 * 16 / 15 is 149.3, so 149, and the display font goes by whole
    // points: 18 * 16 / 15 is 19.2, so 19 points, which are 25.3 pixels. In the third the form
    // font is 11 * 120 / 96 = 13.75, so 14; it measures 14 * 15 / 11 = 19.1, so 19, and the
    // client's width becomes 140 * 19 / 15 = 177.3, so 177.
    const DensityCase cases[] = {
        // Measured as designed: the design layout unchanged.
        {96, 15, 11, 11, {140, 289}, {4, 184, 30, 30}, 24},
        // A face that measures 16 instead of 15: everything but the form font by 16/15.
        {96, 16, 11, 11, {149, 308}, {4, 196, 32, 32}, 25},
        // 120 pixels per inch: the form font first grows to 14 px, which measures 19.
        {120, 15, 11, 14, {177, 366}, {5, 233, 38, 38}, 30},
    };
    for (const DensityCase& c : cases) {
        SCOPED_TRACE("ppi " + std::to_string(c.ppi) + ", cell " + std::to_string(c.cellNumerator));
        // The engine is handed to the rig because the measured height of "0" is what the load
        // scales by.
        AppRig rig({640, 480, c.ppi}, {3, 22, 3, 3},
                   testsupport::MakeFixedFontEngine(c.cellNumerator, c.cellDenominator));
        LoggingForm& form = rig.MakeForm(KeypadLayout());
        EXPECT_EQ(form.GetFont().height, c.formFontHeight);
        EXPECT_EQ(form.ClientSize(), c.client);
        EXPECT_EQ(BoundsOf(form, "Button1"), c.button1);
        EXPECT_EQ(form.FindControl("RichEdit1")->EffectiveFont().height, c.displayFontHeight);
    }
}

TEST(FormScaling, FailedDensityReadingCountsAs96) {
    // A density of 0 stands for a reading that failed. Used as it is, it would scale the form font
    // to nothing.
    AppRig rig({640, 480, 0});
    EXPECT_EQ(rig.app.Screen().PixelsPerInch(), 96);
    LoggingForm& form = rig.MakeForm(KeypadLayout());
    EXPECT_EQ(form.ClientSize(), (Size{140, 289}));
}

TEST(FormScaling, RealFacesMeasureTheirDesignHeightsSoTheLayoutIsKept) {
    AppRig rig({640, 480, 96}, {3, 22, 3, 3}, RealFonts());
    LoggingForm& form = rig.MakeForm(KeypadLayout());
    EXPECT_EQ(form.ClientSize(), (Size{140, 289}));
    FormLayout main = testsupport::FourButtonLayout("Form1");
    main.font = {"MS Sans Serif", 13, true, {0, 0, 0}};
    main.designTextHeight = 16;
    EXPECT_EQ(rig.MakeForm(main).ClientSize(), (Size{200, 120}));
}

using Forms = AppFixture;

TEST_F(Forms, CreatedHiddenThenShownInFrontAndActive) {
    auto& a = MakeForm(testsupport::FourButtonLayout("A"));
    auto& b = MakeForm(testsupport::FourButtonLayout("B"));
    const HeadlessHost::WindowState* state = host.Window(a.Handle());
    ASSERT_NE(state, nullptr);
    // Creating a form makes its host window at once but leaves it hidden until Show.
    EXPECT_FALSE(state->visible);
    EXPECT_EQ(state->options.outerPosition, (Point{100, 50}));
    EXPECT_EQ(state->options.clientSize, (Size{200, 120}));
    a.Show();
    b.Show();
    // The list runs from front to back, so the form shown last comes first.
    EXPECT_EQ(host.ZOrder(), (std::vector<WindowHandle>{b.Handle(), a.Handle()}));
    // Showing a form that is already visible raises and activates it again.
    a.Show();
    EXPECT_EQ(host.ZOrder(), (std::vector<WindowHandle>{a.Handle(), b.Handle()}));
    EXPECT_EQ(app.ActiveForm(), &a);
    EXPECT_TRUE(a.Active());
    EXPECT_FALSE(b.Active());
}

// What the layout says about the window itself reaches the host; the host
// decides what it can show of it.
TEST(FormWindowOptions, TheLayoutsWindowPropertiesReachTheHost) {
    struct Case {
        const char* what;
        std::function<void(FormLayout&)> change;
        // Changes the expected options in the one field the case is about; every other field must
        // keep its default, so a property that leaks into another is caught.
        std::function<void(HostWindowOptions&)> expect;  // from the defaults of a fixed, titled main window
    };
    const Case cases[] = {
        {"defaults", [](FormLayout&) {}, [](HostWindowOptions&) {}},
        {"no minimize box", [](FormLayout& l) { l.minimizeBox = false; },
         [](HostWindowOptions& o) { o.minimizeBox = false; }},
        {"no maximize box", [](FormLayout& l) { l.maximizeBox = false; },
         [](HostWindowOptions& o) { o.maximizeBox = false; }},
        {"no system menu", [](FormLayout& l) { l.systemMenu = false; },
         [](HostWindowOptions& o) { o.systemMenu = false; }},
        {"sizeable", [](FormLayout& l) { l.border = BorderStyle::Sizeable; },
         [](HostWindowOptions& o) { o.resizable = true; }},
        {"caption", [](FormLayout& l) { l.caption = "Hello"; }, [](HostWindowOptions& o) { o.title = "Hello"; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppRig rig;
        FormLayout l = testsupport::FourButtonLayout();
        c.change(l);
        // The only form of a fresh rig, and so the main one, which is why the expected role is
        // Main.
        const LoggingForm& form = rig.MakeForm(l);
        // Starts from the host's own defaults and fills in what the test layout sets.
        HostWindowOptions want;
        want.title = "TestForm";
        want.outerPosition = {100, 50};
        want.clientSize = {200, 120};
        want.role = WindowRole::Main;
        c.expect(want);
        const HostWindowOptions& got = rig.host.Window(form.Handle())->options;
        EXPECT_EQ(got.title, want.title);
        EXPECT_EQ(got.outerPosition, want.outerPosition);
        EXPECT_EQ(got.clientSize, want.clientSize);
        EXPECT_EQ(got.role, want.role);
        EXPECT_EQ(got.transientFor, kNoWindow);
        EXPECT_EQ(got.resizable, want.resizable);
        EXPECT_EQ(got.systemMenu, want.systemMenu);
        EXPECT_EQ(got.minimizeBox, want.minimizeBox);
        EXPECT_EQ(got.maximizeBox, want.maximizeBox);
    }
}

TEST_F(Forms, CloseHidesAFormThatIsNotTheMainForm) {
    // The first form made becomes the main form. Without it, Other would be the main form and the
    // test would be about something else.
    MakeForm(testsupport::FourButtonLayout("Main"));
    auto& other = MakeForm(testsupport::FourButtonLayout("Other"));
    other.Show();
    host.Close(other.Handle());
    // The close request is only queued by the host; the form sees it when the messages are run.
    Run();
    EXPECT_FALSE(other.Visible());
    EXPECT_FALSE(host.IsVisible(other.Handle()));
    EXPECT_FALSE(app.Terminated());
    EXPECT_EQ(app.FindForm(other.Handle()), &other) << "closed, not destroyed";
}

TEST_F(Forms, OuterSizeIsClientPlusTheHostsFrame) {
    // Set before the form is made. The frame adds 1 + 1 to the width and 22 + 1 to the height, so
    // 200 x 120 becomes 202 x 143.
    host.SetFrame({1, 22, 1, 1});
    auto& form = MakeForm(testsupport::FourButtonLayout());
    EXPECT_EQ(form.OuterWidth(), 202);
    EXPECT_EQ(form.OuterHeight(), 143);
    // Setting the outer size takes the same frame off again: 300 - 2 is 298 and 200 - 23 is 177.
    form.SetOuterWidth(300);
    form.SetOuterHeight(200);
    EXPECT_EQ(form.ClientSize(), (Size{298, 177}));
}

TEST_F(Forms, HostResizeChangesTheClientAndTheDockedLabel) {
    FormLayout l = testsupport::FourButtonLayout();
    // Scroll bars belong to sizeable forms; with the fixed border the checks further down could
    // not hold.
    l.border = BorderStyle::Sizeable;
    ControlLayout title;
    title.name = "Label1";
    title.kind = ControlKind::Label;
    title.caption = "Title line";
    // Docking overrides these numbers: the label loads 200 wide, the client's width, and 15 high,
    // the measured text.
    title.bounds = {0, 0, 466, 16};
    title.alignTop = true;
    title.alignment = TextAlign::Center;
    title.transparent = true;
    l.controls.insert(l.controls.begin(), title);
    auto& form = MakeForm(l);
    EXPECT_EQ(form.FindControl("Label1")->Bounds(), (Rect{0, 0, 200, 15})) << "docked: client width, text height";
    // The label designed 466 wide must not count as content of that width, or a bar would show
    // here.
    EXPECT_FALSE(form.HorzScrollBarShown());
    Message size;
    size.target = form.Handle();
    size.code = WM_SIZE;
    // The new client size is packed as two 16-bit halves, width first.
    size.lParam = MakePointParam(150, 60);
    host.Post(size);
    Run();
    EXPECT_EQ(form.ClientSize(), (Size{150, 60}));
    EXPECT_EQ(form.FindControl("Label1")->Bounds().width, 150);
    // The buttons reach to x 180 and y 105, past the new client of 150 x 60 in both directions.
    EXPECT_TRUE(form.HorzScrollBarShown());
    EXPECT_TRUE(form.VertScrollBarShown());
    // The form's pixel buffer has to be resized with the client, or painting would go by the old
    // width.
    EXPECT_EQ(form.Pixels().Width(), 150);
}

// The idle turn asks only forms that have something to paint or re-lay: a
// control that goes out of view changes no pixel, yet it changes how far
// the view may reach, and the view must come back at the next idle turn.
TEST_F(Forms, AControlHiddenOutOfViewBringsTheViewBackAtTheNextIdleTurn) {
    FormLayout l = testsupport::FourButtonLayout();
    l.border = BorderStyle::Sizeable;
    // Right of the view and the lowest of all: it sets how far down the view goes.
    l.controls.push_back(testsupport::ButtonLayout("Far", "Far", {300, 150, 40, 20}, 9, false));
    auto& form = MakeForm(l);
    form.Show();
    form.SetClientSize({120, 70});
    const int barX = 120 - ScrollBars::kThickness + 4;
    for (int i = 0; i < 40; ++i) host.Click(form.Handle(), {barX, 70 - ScrollBars::kThickness - 4});
    Run();
    const int bottom = 70 - ScrollBars::kThickness;
    ASSERT_EQ(form.ScrollPosition().y, 170 - bottom);
    const int presents = host.Window(form.Handle())->presentCount;
    form.FindControl("Far")->SetVisible(false);
    Run();
    EXPECT_EQ(host.Window(form.Handle())->presentCount, presents + 1) << "the view moved: it is painted";
    EXPECT_EQ(form.ScrollPosition().y, 105 - bottom);
    EXPECT_EQ(*host.Window(form.Handle())->presented, form.Pixels());
}

TEST_F(Forms, ScrollBarsShiftTheViewOverTheControls) {
    FormLayout l = testsupport::FourButtonLayout();
    l.border = BorderStyle::Sizeable;
    auto& form = MakeForm(l);
    form.Show();
    form.SetClientSize({120, 70});  // Delta (100..180, 80..105) is out of view
    ASSERT_TRUE(form.VertScrollBarShown());
    ASSERT_TRUE(form.HorzScrollBarShown());
    // The down arrow of the vertical bar, at the bottom of the bar above the corner.
    const int barX = 120 - ScrollBars::kThickness + 4;
    // The y lies four pixels above the corner where the bars meet, so each click hits the down
    // arrow and moves the view by one kLine.
    for (int i = 0; i < 5; ++i) host.Click(form.Handle(), {barX, 70 - ScrollBars::kThickness - 4});
    Run();
    EXPECT_EQ(form.ScrollPosition(), (Point{0, 5 * ScrollBars::kLine}));
    // Gamma's top-left (10, 80) now shows 40 pixels higher, and a click there reaches it.
    host.Click(form.Handle(), {20, 80 - 40 + 5});
    Run();
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"click Gamma"});
    // Scrolling to the end stops at the content's bottom edge.
    for (int i = 0; i < 20; ++i) host.Click(form.Handle(), {barX, 70 - ScrollBars::kThickness - 4});
    Run();
    // The limit is the content's height less the visible height, which is the client's 70 without
    // the horizontal bar.
    EXPECT_EQ(form.ScrollPosition().y, 105 - (70 - ScrollBars::kThickness));
    // Everything fits again, so the bars go and the offset returns to zero; otherwise the controls
    // would stay shifted with no bar to bring them back.
    form.SetClientSize({300, 200});
    EXPECT_FALSE(form.VertScrollBarShown());
    EXPECT_EQ(form.ScrollPosition(), (Point{0, 0}));
}

// In the first case the width of 300 needs a horizontal bar. That leaves a height of 100 - t, less
// than the content's 100 - t / 2, so a vertical bar follows. The second case is the same the other
// way round, so looking at each direction once, in a fixed order, is not enough.
TEST(ScrollBarsLayout, EachBarCanBringTheOther) {
    constexpr int t = ScrollBars::kThickness;
    struct Case {
        const char* what;
        Size content;
    };
    // The client is 200 x 100; each content fits one way only until the other bar takes its room.
    for (const Case& c : {Case{"too wide, nearly too high", {300, 100 - t / 2}},
                          Case{"too high, nearly too wide", {200 - t / 2, 300}}}) {
        SCOPED_TRACE(c.what);
        ScrollBars bars;
        bars.Layout(c.content, {200, 100}, true, true);
        EXPECT_TRUE(bars.Horizontal());
        EXPECT_TRUE(bars.Vertical());
        EXPECT_EQ(bars.View(), (Size{200 - t, 100 - t}));
    }
}

TEST_F(Forms, TinyClientStillPaintsItsScrollBars) {
    FormLayout l = testsupport::FourButtonLayout();
    l.border = BorderStyle::Sizeable;
    auto& form = MakeForm(l);
    form.Show();
    constexpr int t = ScrollBars::kThickness;
    // Taken before the client shrinks, as the fixed extent against which each scroll limit is
    // worked out.
    const Size content = form.ContentExtent();
    // From a client with room for the arrows down to one smaller than the bars and to none at all.
    // For the smallest, the click points below fall at negative coordinates, which must do no
    // harm.
    for (Size s : {Size{60, 50}, Size{20, 20}, Size{40, 12}, Size{1, 1}, Size{0, 0}}) {
        SCOPED_TRACE(std::to_string(s.width) + " x " + std::to_string(s.height));
        form.SetClientSize(s);
        // Clicks on the far end of each bar, enough to reach the end: the
        // vertical bar's down arrow, the horizontal bar's right one.
        for (int i = 0; i < 20; ++i) {
            host.Click(form.Handle(), {s.width - t / 2, s.height - t - 2});
            host.Click(form.Handle(), {s.width - t - 2, s.height - t / 2});
        }
        Run();
        // Paints directly, so that each size is drawn before the next one replaces it.
        form.PaintPending();
        EXPECT_TRUE(form.HorzScrollBarShown() && form.VertScrollBarShown());
        // The view scrolls no further than the content's far edge, whatever room the bars leave it.
        const Size view{std::max(0, s.width - t), std::max(0, s.height - t)};
        const Point at = form.ScrollPosition();
        EXPECT_GE(at.x, 0);
        EXPECT_GE(at.y, 0);
        EXPECT_LE(at.x, std::max(0, content.width - view.width));
        EXPECT_LE(at.y, std::max(0, content.height - view.height));
        if (s.width > 0 && s.height > 0) {  // an empty client has nothing to present
            const auto* shown = host.Window(form.Handle());
            ASSERT_TRUE(shown->presented.has_value());
            EXPECT_EQ(shown->presented->Width(), s.width);
            EXPECT_EQ(shown->presented->Height(), s.height);
        }
        // The first client has room for both arrows of each bar: the clicks moved the view.
        if (s == Size{60, 50}) {
            EXPECT_GT(at.x + at.y, 0);
        }
    }
}

TEST_F(Forms, FixedBorderNeverShowsScrollBars) {
    auto& form = MakeForm(testsupport::FourButtonLayout());
    // Far smaller than the 180 x 105 the buttons need, so only the border keeps the bars away.
    form.SetClientSize({50, 50});
    EXPECT_FALSE(form.HorzScrollBarShown());
    EXPECT_FALSE(form.VertScrollBarShown());
}

TEST_F(Forms, CreationHandlerErrorIsReportedAndCreationGoesOn) {
    // Names a creation handler that throws. The handler is registered through the callback given
    // to LoggingForm, because a name not yet known when the layout is loaded is a reading error,
    // and the handler would never run.
    struct Failing : LoggingForm {
        static FormLayout Layout() {
            FormLayout l = testsupport::FourButtonLayout();
            l.onCreate = "FormCreate";
            return l;
        }
        Failing(Component& owner, std::vector<std::string>& log)
            : LoggingForm(owner, Layout(), log, [this] {
                  // The callback runs while the base class is still being constructed, so it may
                  // use only what Form itself provides.
                  RegisterHandler("FormCreate", NotifyEvent([](Component*) { throw numbers::EConvertError("bad"); }));
              }) {}
    };
    auto& form = app.CreateForm<Failing>(log);
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    // The user sees the exception's text with a full stop added to it.
    EXPECT_EQ(host.MessageBoxes()[0].text, "bad.");
    // The form stays registered: a handler that throws does not undo the creation.
    EXPECT_EQ(app.FindForm(form.Handle()), &form);
}

// One way to spoil a layout that is otherwise valid, and a piece of the message it must cause.
struct LayoutErrorCase {
    const char* what;
    std::function<void(FormLayout&)> spoil;
    const char* messagePart;
};

// Each case's spoilt layout is a reading error holding its message part,
// and leaves no form, component or window behind.
void ExpectReadingErrors(std::span<const LayoutErrorCase> cases) {
    for (const LayoutErrorCase& c : cases) {
        SCOPED_TRACE(c.what);
        // A rig of its own for each case, so the counts at the end are about this case alone.
        AppRig rig;
        FormLayout l = testsupport::FourButtonLayout();
        c.spoil(l);
        try {
            rig.MakeForm(l);
            // Reached only when the form was made. Only EReadError is caught below, so an
            // exception of another type fails the test as well.
            ADD_FAILURE() << "no error";
        } catch (const EReadError& e) {
            EXPECT_NE(e.Message().find(c.messagePart), std::string::npos) << e.Message();
        }
        // Loading fails in the form's constructor, so the list, the owner's components and the
        // host's window must all be undone by then.
        EXPECT_TRUE(rig.app.Forms().empty());
        EXPECT_EQ(rig.app.ComponentCount(), 0u);
        EXPECT_EQ(rig.host.WindowCount(), 0u);
    }
}

TEST(FormLayoutErrors, NameWhatIsWrongAndLeaveNothingBehind) {
    // "Click" and "KeyPress" are registered, each as one kind of handler. A known name in the
    // wrong place must therefore be refused by its kind, with a message different from that for an
    // unknown name.
    const LayoutErrorCase cases[] = {
        {"unknown click handler", [](FormLayout& l) { l.controls[1].onClick = "NoSuchClick"; },
         "Error reading test.toml: unknown handler 'NoSuchClick' for 'Beta'"},
        {"click handler used for key presses", [](FormLayout& l) { l.controls[0].onKeyPress = "Click"; },
         "'Click' for 'Alpha' is not a key-press handler"},
        {"key-press handler used for clicks", [](FormLayout& l) { l.controls[0].onClick = "KeyPress"; },
         "'KeyPress' for 'Alpha' is a key-press handler"},
        {"unknown creation handler", [](FormLayout& l) { l.onCreate = "FormCreate"; }, "unknown handler 'FormCreate'"},
        {"handler on a display", [](FormLayout& l) { l.controls[2].onClick = "Click"; },
         "'Display' takes no click handler"},
    };
    ExpectReadingErrors(cases);
}

TEST(FormLayoutErrors, HandlerMissingFromATomlLayoutNamesItsLine) {
    // The text starts right after the opening bracket, so [form] is its first line and [[control]]
    // its ninth. The error gives the line where the control begins, not the one holding on_click.
    const char* text = R"([form]
name = "Small"
left = 10
top = 10
client_width = 100
client_height = 50
font = { family = "Arial Black", height = 11 }

[[control]]
name = "Ok"
kind = "button"
left = 4
top = 4
width = 60
height = 25
caption = "&Ok"
on_click = "OkClik"
)";
    AppRig rig;
    try {
        rig.MakeForm(ParseFormLayout(text, "small.toml"));
        ADD_FAILURE() << "no error";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message(), "Error reading small.toml line 9: unknown handler 'OkClik' for 'Ok'");
    }
}

TEST(FormLayoutErrors, WindowsAndFontsBeyondWhatAScreenShowsAreRefused) {
    // A display with its own font, to spoil a layout through a control and not through the form's
    // font.
    auto withFont = [](int height) {
        ControlLayout c = testsupport::DisplayLayout("Big", {0, 0, 10, 10}, 5);
        c.font = FontLayout{"X", height, false, {0, 0, 0}};
        return c;
    };
    // The fixed font engine's "0" is 15/11 of the font height: 15 for the 11 of these layouts.
    const LayoutErrorCase cases[] = {
        {"client too large",
         [](FormLayout& l) {
             l.clientSize = {32767, 32767};
         },
         "Error reading test.toml: the window would be 32767 x 32767 pixels, more than 16384 a side"},
        {"one side too large",
         [](FormLayout& l) {
             // One pixel over the limit on one side, with the other side tiny, so each side is
             // judged alone and not by the area.
             l.clientSize = {16385, 1};
         },
         "16385 x 1 pixels"},
        {"scaled up by a design text height of 1",
         [](FormLayout& l) {
             // The form font measures 15, so a design height of 1 scales by 15: 2000 x 100 is
             // within the limit as written and becomes 30000 x 1500.
             l.designTextHeight = 1;
             l.clientSize = {2000, 100};
         },
         "the window would be 30000 x 1500 pixels, more than 16384 a side"},
        {"a control font scaled too high",
         [&withFont](FormLayout& l) {
             l.designTextHeight = 1;
             // 500 is below the limit of 512 as written; only the factor of 15 carries it to 7500.
             // The check therefore has to come after the scaling.
             l.controls.push_back(withFont(500));
         },
         "the font of 'Big' would be 7500 pixels high, more than 512"},
        {"the form font at a design density of 1", [](FormLayout& l) { l.designPixelsPerInch = 1; },
         "the form's font would be 1056 pixels high, more than 512"},
    };
    ExpectReadingErrors(cases);
    // The largest window there is still builds.
    AppRig rig;
    FormLayout l = testsupport::FourButtonLayout();
    // Exactly the limit on one side, which is still allowed; 16385 above is the first size
    // refused.
    l.clientSize = {16384, 16};
    EXPECT_EQ(rig.MakeForm(l).Pixels().Width(), 16384);
}

// Regression: a picture resource that was not a picture gave an error that
// named neither the control nor the file.  A missing one and one that is no
// bitmap each name the file, the control and the layout's line.
TEST(FormLayoutErrors, PictureErrorsNameTheFileTheControlAndTheLine) {
    // Static, because the span registered below does not own its bytes and the resource stays
    // registered after this test.
    static const std::string notABitmap = "GIF89a, or anything else";
    RegisterResource("not-a-bitmap.bmp",
                     std::span(reinterpret_cast<const std::uint8_t*>(notABitmap.data()), notABitmap.size()));
    struct Case {
        const char* picture;
        const char* messageStart;
    };
    const Case cases[] = {
        {"no-such-picture.bmp", "Resource no-such-picture.bmp not found (picture of 'Image1' in test.toml line 12)"},
        {"not-a-bitmap.bmp",
         "Resource not-a-bitmap.bmp (picture of 'Image1' in test.toml line 12) is not a "
         "bitmap this program shows: Not a supported bitmap: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        AppRig rig;
        FormLayout l = testsupport::FourButtonLayout();
        ControlLayout pic;
        pic.name = "Image1";
        pic.kind = ControlKind::Picture;
        pic.bounds = {0, 0, 10, 10};
        pic.picture = c.picture;
        // Filled in by hand, as a layout read from a file would carry it; the message takes its
        // line from here.
        pic.line = 12;
        l.controls.push_back(pic);
        try {
            rig.MakeForm(l);
            ADD_FAILURE() << "no error";
        } catch (const EResourceError& e) {
            // Searching backwards from position 0 can match only at the start, so this asks
            // whether the message begins with the text. What follows the colon is left open.
            EXPECT_EQ(e.Message().rfind(c.messageStart, 0), 0u) << e.Message();
        }
        EXPECT_TRUE(rig.app.Forms().empty());
    }
}

// A form built in code has no limit on its controls.  How the time grows
// with their number (it once grew with its square: 100 000 controls took 79 s)
// is bench/layout_bench's to measure.
TEST(FormBuilding, ManyControlsAreBuiltPaintedAndDestroyed) {
    {
        AppRig rig;
        FormLayout l = testsupport::FourButtonLayout();
        l.controls.clear();  // and so no button takes the focus: the emphasis is looked for
        for (int i = 0; i < 40000; ++i)
            l.controls.push_back(testsupport::ButtonLayout("Many" + std::to_string(i), "", {0, 0, 4, 4}, -1, false));
        LoggingForm& form = rig.MakeForm(l);
        form.Show();
        form.PaintPending();
        EXPECT_GT(rig.host.Window(form.Handle())->presentCount, 0);
        form.Destroy();
        // Destroy alone is not enough for the check below: the messages are processed first. The
        // form reference must not be used after that.
        rig.app.ProcessMessages(10);
        EXPECT_TRUE(rig.app.Forms().empty());
    }
}

TEST(FormLayoutErrors, BoundFieldThatTheLayoutLacks) {
    struct Needy : Form {
        Button* Missing = nullptr;
        explicit Needy(Component& owner) : Form(owner) {
            // The test layout names both handlers, so without them the load would fail on an
            // unknown handler and the test would not be about the missing field.
            RegisterHandler("Click", NotifyEvent([](Component*) {}));
            RegisterHandler("KeyPress", KeyPressEvent([](Component*, char&) {}));
            // Binding only notes the name and the pointer; it is Load that looks for the control
            // and reports that there is none.
            BindField("Missing", Missing);
            Load(testsupport::FourButtonLayout());
        }
    };
    AppRig rig;
    try {
        rig.app.CreateForm<Needy>();
        ADD_FAILURE() << "no error";
    } catch (const EReadError& e) {
        EXPECT_NE(e.Message().find("no control 'Missing'"), std::string::npos) << e.Message();
    }
}

TEST(FormFields, BoundFieldsAreSetBeforeTheCreationHandlerRuns) {
    // Binds fields and runs Load in the constructor's body, after the member initialisers have set
    // the pointers to null. Loaded from a base constructor, the fields would be set first and then
    // cleared again.
    struct Bound : Form {
        Button* Beta = nullptr;
        DisplayControl* Display = nullptr;
        bool sawFields = false;
        explicit Bound(Component& owner) : Form(owner) {
            RegisterHandler("Click", NotifyEvent([](Component*) {}));
            RegisterHandler("KeyPress", KeyPressEvent([](Component*, char&) {}));
            RegisterHandler("FormCreate", &Bound::FormCreate);
            BindField("Beta", Beta);
            // Spelt in lower case, while the control is "Display": field names are matched without
            // regard to case.
            BindField("display", Display);
            FormLayout l = testsupport::FourButtonLayout();
            l.onCreate = "FormCreate";
            Load(l);
        }
        // Records what the handler sees while it runs; looking at the fields after creation could
        // not tell the order.
        void FormCreate(Component* sender) { sawFields = sender == this && Beta && Display; }
    };
    AppRig rig;
    auto& form = rig.app.CreateForm<Bound>();
    EXPECT_TRUE(form.sawFields);
    EXPECT_EQ(form.Beta->Caption(), "&Beta");
}

// Painting, with the fixed-metric font: each glyph a solid bar 6 pixels wide.
TEST_F(Forms, DisplayDrawsItsTextRightAlignedInItsOwnColours) {
    FormLayout l = testsupport::FourButtonLayout();
    l.controls[2].alignment = TextAlign::Right;
    // A height of 11 gives a cell 15 high, so the row 8 pixels below the display's top runs
    // through the glyphs.
    l.controls[2].font = FontLayout{"Digital", 11, true, {0, 255, 0}};
    l.controls[2].color = Color{0, 0, 0};
    auto& form = MakeForm(l);
    auto& display = *static_cast<DisplayControl*>(form.FindControl("Display"));
    display.SetText("12");
    form.Show();
    Run();
    const PixelBuffer& px = *host.Window(form.Handle())->presented;
    const Rect r = display.Bounds();  // 10, 40, 170, 25; text 12 wide at the right, 1 pixel in
    // The display ends at x 180, so the text ends at 179 and its two glyphs cover 167 to 178.
    const int textRight = r.Right() - DisplayControl::kMargin;
    // x is 176, inside the "2"; the next check, at 170, is inside the "1".
    EXPECT_EQ(px.At(textRight - 3, r.top + 8), (Color{0, 255, 0}.Xrgb()));
    EXPECT_EQ(px.At(textRight - 9, r.top + 8), (Color{0, 255, 0}.Xrgb()));
    // x is 164, just left of the text, so it shows the display's own background.
    EXPECT_EQ(px.At(textRight - 15, r.top + 8), (Color{0, 0, 0}.Xrgb()));
    // Would be green if the text were drawn from the left.
    EXPECT_EQ(px.At(r.left + 5, r.top + 8), (Color{0, 0, 0}.Xrgb()));
}

TEST_F(Forms, PictureIsDrawnAtItsOwnSizeAtTheTopLeftOfItsArea) {
    FormLayout l = testsupport::FourButtonLayout();
    l.color = {10, 20, 30};
    ControlLayout pic;
    pic.name = "Image1";
    pic.kind = ControlKind::Picture;
    // Larger than the bitmap in both directions, so stretching or centring it would change the
    // pixels checked below.
    pic.bounds = {184, 40, 12, 12};
    l.controls.push_back(pic);
    auto& form = MakeForm(l);
    Bitmap bmp;
    bmp.width = 4;
    bmp.height = 3;
    // One value for each pixel: 4 * 3 = 12.
    bmp.pixels.assign(12, 0xFF0000);
    static_cast<Picture*>(form.FindControl("Image1"))->SetBitmap(bmp);
    form.Show();
    Run();
    const PixelBuffer& px = *host.Window(form.Handle())->presented;
    // The bitmap covers x 184 to 187 and y 40 to 42. The first two checks are its opposite
    // corners, the last two the first pixels beyond it, where the form's colour shows through.
    EXPECT_EQ(px.At(184, 40), 0xFF0000u);
    EXPECT_EQ(px.At(187, 42), 0xFF0000u);
    EXPECT_EQ(px.At(188, 40), (Color{10, 20, 30}.Xrgb()));
    EXPECT_EQ(px.At(184, 43), (Color{10, 20, 30}.Xrgb()));
}

TEST_F(Forms, ALaterControlIsDrawnInFrontOfAnEarlierOne) {
    FormLayout l = testsupport::FourButtonLayout();
    // Only the bounds change, not the place in the list, so the display still comes after Alpha,
    // and list order is what decides the front.
    l.controls[2].bounds = {6, 10, 80, 25};  // the display over Alpha, bar a strip at x 86 to 89
    l.controls[2].color = Color{1, 2, 3};
    auto& form = MakeForm(l);
    form.Show();
    Run();
    const PixelBuffer& px = *host.Window(form.Handle())->presented;
    EXPECT_EQ(px.At(40, 20), (Color{1, 2, 3}.Xrgb()));
    EXPECT_NE(px.At(88, 20), (Color{1, 2, 3}.Xrgb()));
    // The first click lands on the display, which logs nothing; it must not fall through to the
    // button beneath.
    host.Click(form.Handle(), {40, 20});
    host.Click(form.Handle(), {88, 20});
    Run();
    EXPECT_EQ(TakeLog(), std::vector<std::string>{"click Alpha"}) << "only the uncovered strip reaches the button";
}

// The program's own layouts, built on the platform with stand-in handlers.
class AnyHandlers : public Form {
public:
    AnyHandlers(Component& owner, const char* resource, std::vector<std::string>& log) : Form(owner) {
        const FormLayout l = LoadFormLayout(resource);
        auto notify = [&log](Component* s) { log.push_back("click " + (s ? s->Name() : std::string("form"))); };
        auto key = [&log](Component* s, char& k) {
            log.push_back("key " + s->Name() + " " + std::to_string(int(k)));
            // Setting the character to zero marks the key as used up, so the control does nothing
            // more with it.
            k = 0;
        };
        // Registering has to come before Load, which resolves the names and runs the creation
        // handler.
        if (!l.onCreate.empty()) RegisterHandler(l.onCreate, NotifyEvent(notify));
        for (const ControlLayout& c : l.controls) {
            if (!c.onClick.empty()) RegisterHandler(c.onClick, NotifyEvent(notify));
            if (!c.onKeyPress.empty()) RegisterHandler(c.onKeyPress, KeyPressEvent(key));
        }
        Load(l);
    }
};

TEST(RealLayouts, CalculatorKeepsItsDesignAndFocusesEnter) {
    AppRig rig({640, 480, 96}, {3, 22, 3, 3}, RealFonts());
    auto& calc = rig.app.CreateForm<AnyHandlers>("calculator.toml", rig.log);
    EXPECT_EQ(rig.TakeLog(), std::vector<std::string>{"click Calculator"}) << "the creation handler ran";
    EXPECT_EQ(calc.Title(), "Calculator");
    EXPECT_EQ(calc.ClientSize(), (Size{140, 289}));
    EXPECT_EQ(calc.OuterWidth(), 146);
    EXPECT_EQ(calc.OuterHeight(), 314);
    calc.Show();
    EXPECT_EQ(calc.ActiveControl()->Name(), "Enter");
    rig.host.PressKey(VK_TAB);
    rig.host.PressKey(VK_RIGHT);
    rig.host.TypeChar('e');
    rig.host.TypeChar('/');
    rig.host.PressKey(VK_ESCAPE);
    ASSERT_TRUE(rig.Run());
    EXPECT_EQ(calc.ActiveControl()->Name(), "Button1") << "Tab to the off key, Right wraps to 1";
    EXPECT_EQ(rig.TakeLog(), (std::vector<std::string>{"click Button14", "key Button1 47", "click Button19"}));
}

TEST(RealLayouts, MainWindowDocksItsTitleLineAndShowsItsPicture) {
    AppRig rig({640, 480, 96}, {3, 22, 3, 3}, RealFonts());
    auto& main = rig.app.CreateForm<AnyHandlers>("main.toml", rig.log);
    EXPECT_EQ(rig.app.MainForm(), &main);
    EXPECT_EQ(main.Title(), "Form1");
    EXPECT_EQ(main.ClientSize().width, 466);
    const Rect label = main.FindControl("Label1")->Bounds();
    EXPECT_EQ(label.width, 466);
    EXPECT_EQ(label.top, 0);
    const auto* picture = dynamic_cast<Picture*>(main.FindControl("Image1"));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->GetBitmap().width, 72);
    EXPECT_EQ(picture->GetBitmap().height, 84);
    main.Show();
    EXPECT_EQ(main.ActiveControl()->Name(), "Button1");
    EXPECT_FALSE(main.HorzScrollBarShown());
    EXPECT_FALSE(main.VertScrollBarShown());
}

}  // namespace
