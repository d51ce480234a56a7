// The README's screenshot, docs/screenshot.png: the program's real windows
// painted on the headless host with the real fonts, driven by mouse clicks
// on their buttons as a user would.  The test fails when the windows no
// longer look like the picture; to accept a deliberate change, regenerate it:
//     CALC_UPDATE_GOLDEN=1 ctest --test-dir build -R Screenshot

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>

#include "calc/Keys.h"
#include "calcwindow/CalculatorStartUp.h"
#include "calcwindow/TCalculator.h"
#include "docs/DesktopPicture.h"
#include "main/TForm1.h"
#include "platform/forms/Application.h"
#include "platform/host/headless/HeadlessHost.h"
#include "tests/platform/support/GoldenImage.h"

namespace {

using namespace platform;

class Screenshot : public ::testing::Test {
protected:
    Screenshot() : app_(host_) {
        calcwindow::StartUpCalculator();
        host_.SetScreen({calcwindow::DesignScreenWidth, calcwindow::DesignScreenHeight, 96});
        host_.SetFrame(docs::kPictureFrame);
    }
    ~Screenshot() override { app_.Shutdown(); }

    // A mouse click in the middle of the button, and everything it causes.
    void Click(Form& form, const Button& button) {
        const Rect r = button.Bounds();
        host_.Click(form.Handle(), {r.left + r.width / 2, r.top + r.height / 2});
        ASSERT_TRUE(app_.ProcessMessages(10000)) << "the loop kept posting";
    }
    // Clicks the calculator's buttons for white-space separated key names.
    void Keys(calcwindow::TCalculator& calculator, const std::string& names) {
        std::istringstream in(names);
        for (std::string name; in >> name;) {
            const auto key = calc::KeyFromName(name);
            ASSERT_TRUE(key) << name;
            Click(calculator, calculator.ButtonFor(*key));
        }
    }

    HeadlessHost host_;
    Application app_;
};

TEST_F(Screenshot, MainWindowWithAResultBesideAnOpenCalculator) {
    auto& main = app_.CreateForm<mainwindow::TForm1>();
    main.Show();
    ASSERT_TRUE(app_.ProcessMessages(10000));

    Click(main, *main.Button1);  // Demo: 12 + 3, Enter closes it
    ASSERT_TRUE(main.DemoCalculator.Get());
    Keys(*main.DemoCalculator.Get(), "1 2 + 3 enter");
    Click(main, *main.Button2);  // Show Result
    ASSERT_EQ(main.RichEdit1->Text(), "15");

    Click(main, *main.Button4);  // Use: stays open after Enter
    calcwindow::TCalculator& use = *main.UserCalculator.Get();
    // Every calculator opens over the main window; moved beside it, as a user
    // would drag it, the picture shows both displays whole.
    use.SetPosition({main.Position().x + main.OuterWidth() + 12, main.Position().y});
    Keys(use, "0 . 1 + 0 . 2 enter");
    ASSERT_EQ(use.RichEdit1->Text(), "0.30000000");

    const std::filesystem::path docs = std::filesystem::path(CALC_SOURCE_DIR) / "docs";
    EXPECT_TRUE(golden::MatchesGoldenIn(docs, golden::ActualDirectory(), docs::DrawDesktop(host_, 12), "screenshot"));
}

}  // namespace
