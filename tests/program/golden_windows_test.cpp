// The program's windows as designed, pixel for pixel, on the screen the
// end-to-end tests run on (1024 x 768 at 96 pixels per inch) with the real
// fonts: the main window as it first appears, the calculator the letter D
// opens, and the error box of a result that cannot be read.  The end-to-end
// tests hold the real windows against the same pictures.

#include <gtest/gtest.h>

#include "ProgramRig.h"
#include "platform/forms/MessageBoxForm.h"
#include "tests/platform/support/GoldenImage.h"

namespace program_test {
namespace {

struct GoldenWindows : ::testing::Test, ProgramRig {
    GoldenWindows() : ProgramRig({1024, 768, 96}) {}
};

TEST_F(GoldenWindows, MainWindowAtStart) { EXPECT_TRUE(golden::MatchesGolden(main->Pixels(), "calcform-main")); }

TEST_F(GoldenWindows, NewCalculator) {
    Type("d");
    const calcwindow::TCalculator* calculator = main->DemoCalculator.Get();
    ASSERT_NE(calculator, nullptr);
    EXPECT_TRUE(golden::MatchesGolden(calculator->Pixels(), "calcform-calculator"));
}

TEST_F(GoldenWindows, ErrorBox) {
    auto& box = app.Create<platform::MessageBoxForm>(app.Title(), "'ERROR' is not a valid floating point value.",
                                                     main->Handle());
    box.Show();
    Process();
    EXPECT_TRUE(golden::MatchesGolden(box.Pixels(), "calcform-error-box"));
}

}  // namespace
}  // namespace program_test
