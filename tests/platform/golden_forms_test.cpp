// Whole windows as the headless host shows them, with the real fonts: a small
// form of the kinds of control the program uses, and the error box.

#include <gtest/gtest.h>

#include "numbers/Exception.h"
#include "platform/forms/MessageBoxForm.h"
#include "platform/fonts/TtfFontEngine.h"
#include "support/AppFixture.h"
#include "support/GoldenImage.h"

namespace {

using namespace platform;

// The layout covers the kinds of control named above: a title across the full client width of 230,
// a read-only display and two buttons. Both form tests draw it, so a changed position, colour,
// font or caption here changes the pixels of both images.
FormLayout SmallFormLayout() {
    FormLayout l;
    l.source = "golden form";
    l.name = "Golden";
    l.position = {100, 80};
    l.clientSize = {230, 120};
    l.color = SystemColors::kWindow;
    l.font = {"MS Sans Serif", 13, true, {0, 0, 0}};

    l.controls.push_back(testsupport::TitleLabelLayout("Title", "Result of the last sum", 230));

    ControlLayout display = testsupport::DisplayLayout("Display", {6, 22, 218, 50}, -1);
    display.caption = "15";
    display.readOnly = true;
    display.alignment = TextAlign::Right;
    display.sunkenBorder = true;
    display.color = SystemColors::k3DDkShadow;
    display.font = FontLayout{"Digital", 35, true, {0, 255, 0}};
    display.maxLength = 10;
    l.controls.push_back(display);

    // Both buttons line up with the display: the first ends at 6 + 105 = 111, the second starts 8
    // later at 119 and ends at 224, which is also 6 + 218.
    l.controls.push_back(testsupport::ButtonLayout("Ok", "&OK", {6, 84, 105, 28}, 0, true));
    l.controls.push_back(testsupport::ButtonLayout("Close", "&Close", {119, 84, 105, 28}, 1, true));
    return l;
}

// The rig is a base class, so gtest makes a new one for each test and no window or focus is left
// over from another.
struct GoldenForms : ::testing::Test, testsupport::AppRig {
    GoldenForms() : AppRig({640, 480, 96}, {3, 22, 3, 3}, CreateTtfFontEngine()) {}
};

TEST_F(GoldenForms, SmallFormWithTheFocusOnItsFirstButton) {
    auto& form = MakeForm(SmallFormLayout());
    form.Show();
    ASSERT_TRUE(AppRig::Run());
    EXPECT_TRUE(golden::MatchesGolden(form.Pixels(), "form-small"));
}

TEST_F(GoldenForms, DefaultFrameFollowsTheFocus) {
    auto& form = MakeForm(SmallFormLayout());
    form.Show();
    // The key goes in before Run, so the pixels compared are those with the focus already moved
    // on.
    host.PressKey(VK_TAB);
    ASSERT_TRUE(AppRig::Run());
    EXPECT_TRUE(golden::MatchesGolden(form.Pixels(), "form-small-second-button-focused"));
}

TEST_F(GoldenForms, ErrorBox) {
    auto& box =
        app.CreateForm<MessageBoxForm>("Calculator form", "'ERROR' is not a valid floating point value.", kNoWindow);
    box.Show();
    ASSERT_TRUE(AppRig::Run());
    EXPECT_TRUE(golden::MatchesGolden(box.Pixels(), "message-box-error"));
}

}  // namespace
