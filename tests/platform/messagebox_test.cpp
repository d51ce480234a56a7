// The error boxes: the box itself (caption, text, icon, one OK button that
// Enter, Escape, Space and a click all press), its nested loop, and the
// start-up error text.

#include <gtest/gtest.h>

#include "support/AppFixture.h"

#include "platform/forms/Button.h"
#include "platform/forms/ErrorReport.h"
#include "platform/forms/MessageBoxForm.h"
#include "platform/gfx/Scaling.h"

using namespace platform;
using testsupport::AppFixture;
using testsupport::AppRig;

namespace {

struct CloseCase {
    const char* what;
    std::function<void(HeadlessHost&, MessageBoxForm&)> input;
    ModalResult result = ModalResult::Ok;
};

TEST(MessageBox, EveryWayOfPressingOkEndsIt) {
    const CloseCase cases[] = {
        {"Enter", [](HeadlessHost& h, MessageBoxForm&) { h.PressKey(VK_RETURN); }},
        {"Escape", [](HeadlessHost& h, MessageBoxForm&) { h.PressKey(VK_ESCAPE); }},
        {"Space", [](HeadlessHost& h, MessageBoxForm&) { h.PressKey(VK_SPACE, ' '); }},
        {"accelerator-free letter then Enter",
         [](HeadlessHost& h, MessageBoxForm&) {
             h.TypeChar('x');
             h.PressKey(VK_RETURN);
         }},
        {"click",
         [](HeadlessHost& h, MessageBoxForm& box) {
             const Rect r = box.FindControl("OK")->Bounds();
             h.Click(box.Handle(), {r.left + 5, r.top + 5});
         }},
        {"close box", [](HeadlessHost& h, MessageBoxForm& box) { h.Close(box.Handle()); }, ModalResult::Cancel},
    };
    for (const CloseCase& c : cases) {
        SCOPED_TRACE(c.what);
        AppRig rig;
        auto& box = rig.app.Create<MessageBoxForm>("Caption", "Some text.", kNoWindow);
        const WindowHandle h = box.Handle();
        box.Show();
        c.input(rig.host, box);
        EXPECT_EQ(rig.app.RunModal(box), c.result);
        EXPECT_FALSE(rig.host.IsVisible(h));
    }
}

// The title bar cut a caption longer than the text, the program's title
// among them ("Calculator f... AV Software"): the box is wide enough for the
// caption and the window manager's icon and buttons.
TEST(MessageBox, LongCaptionWidensTheBox) {
    AppRig rig({800, 600, 96});
    const std::string caption(40, 'c');
    auto& box = rig.app.Create<MessageBoxForm>(caption, "Short.", kNoWindow);
    EXPECT_GE(box.ClientSize().width, 40 * 6 + 100);
    EXPECT_EQ(box.Controls()[0]->Bounds().left, (box.ClientSize().width - 75) / 2) << "OK stays in the middle";
}

// libdecor writes the caption centred, larger, between no buttons on the
// left and three on the right: the box is as wide as the host's title bar
// needs, so that the caption is not cut there either.
TEST(MessageBox, WideEnoughForTheHostsTitleBar) {
    ScreenInfo screen{1024, 768, 96};
    screen.titleBar = {19, 200};
    AppRig rig(screen, {0, 0, 0, 0}, nullptr);
    const std::string caption = "Calculator form by QAV Software";
    auto& box = rig.app.Create<MessageBoxForm>(caption, "Short.", kNoWindow);
    const int captionWidth = rig.app.Fonts().Open(Font{"MS Sans Serif", 19, true}.Request())->TextWidth(caption);
    EXPECT_GE(box.ClientSize().width, captionWidth + 200);
}

// Under a density other than 96 the box was measured in the classic font and
// painted in the scaled one, which cut its text at the right edge ("'ERROR'
// is not a valid float").  Now it is measured in the font it is painted in,
// and everything in it scales with that font.
TEST(MessageBox, AtEveryDensityTheTextIsWholeInTheFontItIsPaintedIn) {
    const std::string text = "'ERROR' is not a valid floating point value.";
    for (const int ppi : {96, 120, 144, 192}) {
        SCOPED_TRACE(ppi);
        AppRig rig({1920, 1080, ppi}, {3, 22, 3, 3}, nullptr);
        auto& box = rig.app.Create<MessageBoxForm>("Calculator form by QAV Software", text, kNoWindow);
        box.Show();
        rig.app.ProcessMessages();
        EXPECT_EQ(box.GetFont().height, MulDiv(11, ppi, 96));
        const Rect ok = box.FindControl("OK")->Bounds();
        EXPECT_EQ(ok.width, MulDiv(75, ppi, 96));
        EXPECT_EQ(ok.height, MulDiv(23, ppi, 96));
        const HeadlessHost::WindowState* w = rig.host.Window(box.Handle());
        ASSERT_TRUE(w && w->presented);
        const PixelBuffer& p = *w->presented;
        // The text's last dark pixel, above the button, leaves the right margin
        // free (the icon is red, dark red, grey and white, the face light grey).
        const auto dark = [](std::uint32_t xrgb) {
            return ((xrgb >> 16) & 0xff) < 80 && ((xrgb >> 8) & 0xff) < 80 && (xrgb & 0xff) < 80;
        };
        int right = -1;
        for (int y = 0; y < ok.top; ++y)
            for (int x = 0; x < p.Width(); ++x)
                if (dark(p.At(x, y))) right = std::max(right, x);
        EXPECT_GT(right, p.Width() / 2) << "the text is painted";
        EXPECT_LT(right, p.Width() - MulDiv(12, ppi, 96)) << "the text is cut at the right edge";
    }
}

TEST(MessageBox, LaysOutIconTextAndOneButton) {
    AppRig rig({800, 600, 96});
    auto& box = rig.app.Create<MessageBoxForm>("Caption", "First line\nsecond", kNoWindow);
    EXPECT_EQ(box.Title(), "Caption");
    EXPECT_EQ(box.Role(), WindowRole::Dialog);
    EXPECT_EQ(box.Lines(), (std::vector<std::string>{"First line", "second"}));
    ASSERT_EQ(box.Controls().size(), 1u);
    auto* ok = dynamic_cast<Button*>(box.Controls()[0]);
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->Caption(), "OK");
    EXPECT_TRUE(ok->Default());
    EXPECT_TRUE(ok->Cancel());
    // Centred on the screen, wide enough for the longest line beside the icon.
    EXPECT_GE(box.ClientSize().width, 12 + 32 + 12 + 10 * 6 + 12);
    EXPECT_EQ(box.Position().x, (800 - box.OuterWidth()) / 2);
    EXPECT_EQ(box.Position().y, (600 - box.OuterHeight()) / 2);
    EXPECT_EQ(rig.app.MainForm(), nullptr) << "a box is never the main form";
    EXPECT_EQ(box.Name(), "");
}

TEST(MessageBox, ErrorBoxIsOwnedByTheMainFormsWindowAndGoneAfterwards) {
    AppRig rig;
    auto& main = rig.MakeForm(testsupport::FourButtonLayout("Form1"));
    main.Show();
    rig.app.SetTitle("Title of the program");
    WindowHandle boxWindow = kNoWindow;
    rig.host.SetMessageBoxRule([&](const MessageBoxRequest&) {
        rig.host.PressKey(VK_ESCAPE);
        return false;
    });
    testsupport::ButtonNamed(main, "Alpha").OnClick = [&](Component*) {
        throw numbers::EConvertError("'ERROR' is not a valid floating point value");
    };
    // The box shows up between the press and the release of Escape.
    rig.app.SetMessageHook(main, [&](Form&, const Message&, bool&) {});
    rig.host.PressKey(VK_RETURN);
    ASSERT_TRUE(rig.Run());
    boxWindow = rig.host.FindWindowByTitle("Title of the program");
    EXPECT_EQ(boxWindow, kNoWindow) << "destroyed after OK";
    // Owned by the application's window, in front of the main form's.
    ASSERT_EQ(rig.host.MessageBoxes().size(), 1u);
    EXPECT_EQ(rig.host.MessageBoxes()[0].owner, rig.app.Handle());
    const std::vector<HostWindowOptions>& created = rig.host.CreatedWindows();
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(created[1].title, "Title of the program");
    EXPECT_EQ(created[1].role, WindowRole::Dialog);
    EXPECT_EQ(created[1].transientFor, main.Handle());
    EXPECT_EQ(rig.app.Forms().size(), 1u);
    EXPECT_TRUE(main.Enabled());
    EXPECT_EQ(rig.app.ActiveForm(), &main);
    EXPECT_EQ(main.ActiveControl()->Name(), "Alpha");
}

TEST(MessageBox, ApplicationErrorIsUnownedAndCaptionedApplicationError) {
    AppRig rig;
    rig.app.ShowApplicationError(numbers::EConvertError("bad layout"), "/usr/bin/calcform", 0x401234);
    ASSERT_EQ(rig.host.MessageBoxes().size(), 1u);
    const MessageBoxRequest& r = rig.host.MessageBoxes()[0];
    EXPECT_EQ(r.owner, kNoWindow);
    EXPECT_EQ(r.caption, "Application Error");
    EXPECT_EQ(r.text, "Exception EConvertError in module calcform at 00401234.\nbad layout.");
}

TEST(MessageBox, ApplicationErrorText) {
    const std::string longName(80, 'm');
    struct Case {
        const char* className;
        std::string module;
        std::uintptr_t address;
        std::string message;
        std::string want;
    } cases[] = {
        {"EReadError", "/opt/x/calcform", 0xABCDEF, "Cannot read",
         "Exception EReadError in module calcform at 00ABCDEF.\nCannot read."},
        {"EReadError", "C:\\x\\calc.exe", 1, "Ends with a dot.",
         "Exception EReadError in module calc.exe at 00000001.\nEnds with a dot."},
        {"Exception", "calcform", 0x1234567890ull, "", "Exception Exception in module calcform at 34567890.\n"},
        {"E", "/bin/" + longName, 0, "m", "Exception E in module " + std::string(63, 'm') + " at 00000000.\nm."},
    };
    for (const Case& c : cases) EXPECT_EQ(ApplicationErrorText(c.className, c.module, c.address, c.message), c.want);
    const std::string text = ApplicationErrorText("E", "p", 0, std::string(400, 'x'));
    EXPECT_EQ(text.size(), 255u);
}

TEST(MessageBox, TitleIsReadBackAtMost255Characters) {
    AppRig rig;
    rig.app.SetTitle(std::string(300, 't'));
    EXPECT_EQ(rig.app.Title(), std::string(255, 't'));
    rig.app.SetTitle("Short");
    EXPECT_EQ(rig.app.Title(), "Short");
}

}  // namespace
