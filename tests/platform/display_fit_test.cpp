// A display's text in a face that stands in for a missing one: sized so that
// the display's ten characters fit, and never cut at its start, which would
// read as another number.

#include <gtest/gtest.h>

#include <string>

#include "platform/forms/DisplayControl.h"
#include "platform/fonts/TtfFontEngine.h"
#include "support/AppFixture.h"

namespace {

using namespace platform;

// The calculator's display, 132 pixels wide with no border, in the given face.
FormLayout DisplayForm(const std::string& family, int maxLength, TextAlign alignment) {
    FormLayout l;
    l.source = "display fit";
    l.name = "Fit";
    l.position = {100, 80};
    l.clientSize = {140, 40};
    l.font = {"MS Sans Serif", 13, true, {0, 0, 0}};
    ControlLayout display = testsupport::DisplayLayout("Display", {4, 4, 132, 30}, -1);
    display.alignment = alignment;
    display.maxLength = maxLength;
    display.font = FontLayout{family, 24, true, {0, 0, 0}};
    l.controls.push_back(display);
    return l;
}

constexpr int kInner = 132 - 2 * DisplayControl::kMargin;

struct DisplayFit : ::testing::Test, testsupport::AppRig {
    DisplayFit() : AppRig({640, 480, 96}, {3, 22, 3, 3}, CreateTtfFontEngine()) { ForgetReportedMissingFonts(); }
    DisplayControl& DisplayOf(Form& form) { return *dynamic_cast<DisplayControl*>(form.FindControl("Display")); }
};

TEST_F(DisplayFit, AStandInFaceIsMadeSmallSoTenCharactersFit) {
    auto& form = MakeForm(DisplayForm("No Such Display Face", 10, TextAlign::Right));
    const DisplayControl& display = DisplayOf(form);
    const auto own = app.Fonts().Open(display.EffectiveFont().Request());
    ASSERT_GT(own->TextWidth("0.30000000"), kInner) << "the stand-in fits at its own size: the case shows nothing";
    const auto fitted = display.FittedFace(kInner);
    for (const char* text : {"0.30000000", "8888888888", "-9.99999E9", "-1,2345E15", "ERROR"})
        EXPECT_LE(fitted->TextWidth(text), kInner) << text;
    EXPECT_GE(fitted->TextWidth("8888888888"), kInner * 3 / 4) << "made far smaller than it needs";
}

TEST_F(DisplayFit, TheDesignedFaceKeepsItsSize) {
    auto& form = MakeForm(DisplayForm("Digital", 10, TextAlign::Right));
    const DisplayControl& display = DisplayOf(form);
    EXPECT_EQ(display.FittedFace(kInner), app.Fonts().Open(display.EffectiveFont().Request()));
}

// Right-aligned text wider than its display is drawn from its start, as a
// left-aligned one is.
TEST_F(DisplayFit, TextTooLongForTheDisplayLosesItsEndNotItsStart) {
    const std::string text = "12345678901234567890";
    auto& right = MakeForm(DisplayForm("Digital", 0, TextAlign::Right));
    auto& left = MakeForm(DisplayForm("Digital", 0, TextAlign::Left));
    DisplayOf(right).SetText(text);
    DisplayOf(left).SetText(text);
    right.Show();
    left.Show();
    ASSERT_TRUE(AppRig::Run());
    EXPECT_TRUE(right.Pixels() == left.Pixels());
}

}  // namespace
