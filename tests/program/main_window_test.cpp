// The main window: its start state, Demo, Show Result, Use and Close, its
// letters, its lower-left area, resizing, and the calculators it owns.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "ProgramRig.h"
#include "platform/layout/Resources.h"
#include "platform/gfx/Painter.h"

namespace program_test {
namespace {

using calcwindow::TCalculator;
using namespace platform;

TEST_F(ProgramTest, StartsWithTitleLinePictureAndThreeButtons) {
    EXPECT_EQ(app.MainForm(), main);
    EXPECT_EQ(main->Title(), "Form1");
    EXPECT_EQ(app.Title(), "Calculator form by QAV Software");
    EXPECT_EQ(main->Position(), (Point{111, 152}));
    // The casts give the list one element type; a braced list of label, image and button pointers
    // would not compile.
    for (Control* c : {static_cast<Control*>(main->Label1), static_cast<Control*>(main->Image1),
                       static_cast<Control*>(main->Button1), static_cast<Control*>(main->Button3),
                       static_cast<Control*>(main->Button4)})
        EXPECT_TRUE(c->Visible()) << c->Name();
    EXPECT_FALSE(main->Button2->Visible());
    EXPECT_FALSE(main->RichEdit1->Visible());
    EXPECT_EQ(main->ActiveControl(), main->Button1);
    EXPECT_EQ(main->Label1->Caption(), "Talvo Calculator Form by QAV Software");
    EXPECT_EQ(main->Image1->GetBitmap().width, 72);
    EXPECT_EQ(main->Image1->GetBitmap().height, 84);
}

TEST_F(ProgramTest, DemoResultIsFetchedIntoTheDisplayInFrontOfShowResult) {
    TCalculator& demo = OpenDemo();
    EXPECT_TRUE(main->Button2->Visible());
    EXPECT_EQ(demo.CloseOnEnter, 1);
    // The handle is copied while the form lives, because fetching the result destroys the
    // calculator and the reference to it must not be used afterwards.
    const WindowHandle demoWindow = demo.Handle();
    Type("12+3\r");
    EXPECT_FALSE(demo.Visible());
    Type("s");
    EXPECT_EQ(main->RichEdit1->Text(), "15");
    EXPECT_TRUE(main->RichEdit1->Visible());
    EXPECT_EQ(main->RichEdit1->Alignment(), TextAlign::Right);
    EXPECT_TRUE(main->Button2->Visible()) << "behind the display, still there";
    EXPECT_EQ(app.FindForm(demoWindow), nullptr);
    EXPECT_EQ(host->Window(demoWindow), nullptr) << "its host window is gone too";

    // Only client x 4 and 5 of Show Result are left uncovered.
    const auto* w = host->Window(main->Handle());
    ASSERT_TRUE(w && w->presented);
    const PixelBuffer& px = *w->presented;
    // One row is read from left to right across the strip: the button starts at x 4 and the
    // display at x 6, which shows that the display lies on top while Show Result is still painted
    // beneath it.
    const int y = main->Button2->Bounds().top + 15;
    EXPECT_EQ(px.At(3, y), SystemColors::kWindow.Xrgb()) << "left of the button: the window";
    EXPECT_EQ(px.At(4, y), SystemColors::kBtnHighlight.Xrgb()) << "the button's outer light edge";
    EXPECT_EQ(px.At(5, y), SystemColors::k3DLight.Xrgb()) << "the button's inner light edge";
    EXPECT_EQ(px.At(6, y), SystemColors::kBtnShadow.Xrgb()) << "the display's sunken border";
    EXPECT_EQ(px.At(main->RichEdit1->Bounds().left + 40, y), SystemColors::k3DDkShadow.Xrgb()) << "the display";
}

// What is fetched is the result an Enter stored, not what the calculator shows: after 5 and the
// letter F the entry is 5, but there is no result and the display stays empty.
TEST_F(ProgramTest, ShowResultWithoutAnEnterShowsNothingAndDestroysTheCalculator) {
    struct Case {
        const char* name;
        const char* keys;  // typed in the Demo calculator first
    };
    for (const Case c : {Case{"at once", ""}, Case{"after the off button", "5f"}}) {
        SCOPED_TRACE(c.name);
        ProgramRig rig;
        TCalculator& demo = rig.OpenDemo();
        const WindowHandle h = demo.Handle();
        rig.Type(c.keys);
        rig.Click(*rig.main->Button2);
        EXPECT_EQ(rig.main->RichEdit1->Text(), "");
        EXPECT_TRUE(rig.main->RichEdit1->Visible());
        EXPECT_EQ(rig.app.FindForm(h), nullptr);
    }
}

// The main window's link moves to the newest Demo calculator, so Show Result fetches from and
// destroys the second, and the first lives on unlinked. The second's closing Enter put the shared
// entry back to 0, which is why the 9 clicked in the first gives 9 and not 89.
TEST_F(ProgramTest, SecondDemoReplacesTheFirstWhichStaysAndWorks) {
    TCalculator& first = OpenDemo();
    const WindowHandle second = OpenDemo().Handle();
    Type("4+4\r");
    Type("s");
    EXPECT_EQ(main->RichEdit1->Text(), "8");
    EXPECT_EQ(app.FindForm(second), nullptr);
    ASSERT_EQ(app.FindForm(first.Handle()), &first);
    EXPECT_TRUE(first.Visible());
    Click(first, "Button9");
    EXPECT_EQ(Shown(first), "9");
}

// No Enter is pressed here: Show Result puts up the display even when it has nothing to fetch, and
// opening another Demo calculator takes it down again, which uncovers the button.
TEST_F(ProgramTest, DemoAfterShowResultHidesTheDisplayAgain) {
    OpenDemo();
    Click(*main->Button2);
    ASSERT_TRUE(main->RichEdit1->Visible());
    main->Show();
    Process();
    Type("d");
    EXPECT_FALSE(main->RichEdit1->Visible());
    EXPECT_TRUE(main->Button2->Visible());
}

// Use leaves CloseOnEnter at 0 where Demo has 1, and with 0 an Enter stores the result without
// hiding the window.
TEST_F(ProgramTest, UseCalculatorStaysAndLeavesTheMainWindowAsItWas) {
    TCalculator& use = OpenUse();
    EXPECT_EQ(use.CloseOnEnter, 0);
    Type("6*7\r");
    EXPECT_TRUE(use.Visible());
    EXPECT_EQ(Shown(use), "42");
    EXPECT_FALSE(main->Button2->Visible());
    EXPECT_FALSE(main->RichEdit1->Visible());
}

// Show Result with no live Demo calculator (after an earlier Show Result):
// by the letter, by Tab and Enter, and by the uncovered strip.  It once
// read the destroyed window.
TEST(MainWindow, ShowResultWithTheDemoCalculatorGoneDoesNothing) {
    struct Way {
        const char* name;
        void (*press)(ProgramRig&);
    };
    const Way ways[] = {
        {"letter S", [](ProgramRig& r) { r.Type("s"); }},
        {"Enter on the focused button", [](ProgramRig& r) { r.Type("\r"); }},
        {"the strip",
         [](ProgramRig& r) {
             // The display covers the button from x 6 on, so x 5 is the last column where a click
             // still reaches Show Result.
             r.host->Click(r.main->Handle(), {5, r.main->Button2->Bounds().top + 10});
             r.Process();
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        ProgramRig rig;
        rig.OpenDemo();
        rig.Type("9\r");
        rig.Click(*rig.main->Button2);  // fetches "9", destroys the calculator; Show Result has the focus
        // Counted after the calculator is gone, so that a press which made or destroyed a window
        // would change the number.
        const std::size_t windows = rig.host->WindowCount();
        way.press(rig);
        EXPECT_EQ(rig.main->RichEdit1->Text(), "9");
        EXPECT_TRUE(rig.main->RichEdit1->Visible());
        EXPECT_EQ(rig.host->WindowCount(), windows);
        EXPECT_TRUE(rig.host->MessageBoxes().empty());
    }
}

TEST(MainWindow, LettersPressTheirButtonsWithOrWithoutAlt) {
    for (const std::uint8_t alt : {std::uint8_t(0), std::uint8_t(kModAlt)}) {
        SCOPED_TRACE(alt ? "with Alt" : "without Alt");
        ProgramRig rig;
        rig.Type("u", alt);
        ASSERT_NE(rig.main->UserCalculator.Get(), nullptr);
        // Keys go to the active window, which is now the new calculator; the main window has to be
        // brought forward before the next letter can reach its buttons.
        rig.main->Show();
        rig.Process();
        rig.Type("D", alt);
        ASSERT_NE(rig.main->DemoCalculator.Get(), nullptr);
        rig.main->Show();
        rig.Process();
        EXPECT_EQ(rig.main->ActiveControl(), rig.main->Button1) << "a letter does not move the focus";
        rig.Type("s", alt);
        EXPECT_TRUE(rig.main->RichEdit1->Visible());
        EXPECT_FALSE(rig.app.Terminated());
        rig.Type("c", alt);
        EXPECT_TRUE(rig.app.Terminated());
        EXPECT_EQ(rig.app.ExitCode(), 0);
    }
}

TEST(MainWindow, EveryCloseRequestEndsTheProgramWithCodeZero) {
    struct Way {
        const char* name;
        void (*close)(ProgramRig&);
    };
    const Way ways[] = {
        {"Close button", [](ProgramRig& r) { r.Click(*r.main->Button3); }},
        {"close box",
         [](ProgramRig& r) {
             r.host->Close(r.main->Handle());
             r.Process();
         }},
        {"task list",
         [](ProgramRig& r) {
             r.host->Close(r.app.Handle());
             r.Process();
         }},
        {"log-off",
         [](ProgramRig& r) {
             Message m;
             m.code = WM_ENDSESSION;
             m.target = r.app.Handle();
             r.host->Post(m);
             r.Process();
         }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        ProgramRig rig;
        rig.OpenUse();
        TCalculator& hidden = rig.OpenDemo();
        rig.Type("1\r");
        ASSERT_FALSE(hidden.Visible());
        way.close(rig);
        EXPECT_TRUE(rig.app.Terminated());
        EXPECT_EQ(rig.app.ExitCode(), 0);
        // The three are the main window, the open Use calculator and the Demo calculator that
        // Enter has hidden; the application's own handle is not counted. A close request just
        // marks the program as terminated, and the windows go in Shutdown.
        EXPECT_EQ(rig.host->WindowCount(), 3u) << "nothing is destroyed before the loop ends";
        rig.app.Shutdown();
        EXPECT_EQ(rig.host->WindowCount(), 0u) << "every calculator, shown or hidden, goes with the main window";
        EXPECT_TRUE(rig.app.Forms().empty());
    }
}

// Button3 shows why the bars come and go: it ends at 330 + 105 = 435 across and 122 + 25 = 147
// down, beyond a 300 x 100 client in both directions but inside one of 600 x 200.
TEST_F(ProgramTest, LabelFollowsTheClientWidthAndScrollBarsReachTheRest) {
    main->SetClientSize({300, 100});
    Process();
    EXPECT_EQ(main->Label1->Bounds().width, 300);
    EXPECT_TRUE(main->HorzScrollBarShown());
    EXPECT_TRUE(main->VertScrollBarShown());
    EXPECT_EQ(main->Button3->Bounds(), (Rect{330, 122, 105, 25})) << "resizing moves nothing";
    main->SetClientSize({600, 200});
    Process();
    EXPECT_EQ(main->Label1->Bounds().width, 600);
    EXPECT_FALSE(main->HorzScrollBarShown());
    EXPECT_FALSE(main->VertScrollBarShown());
}

// A calculator layout in the resource folder that cannot be read is an error
// box each time a calculator opens, and the program goes on: the main window
// is as it was, and its other buttons work.
TEST(MainWindow, ACalculatorLayoutThatCannotBeReadIsAnErrorAndTheProgramGoesOn) {
    // The process number keeps test programs running at the same time from sharing, and then
    // deleting, one folder.
    const std::filesystem::path folder =
        std::filesystem::path(::testing::TempDir()) / ("calcform-calculator-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a calculator reads it. Its third line gives a word where left needs a number, and
    // that is the line the error names.
    std::ofstream(folder / "calculator.toml") << "[form]\nname = \"Calculator\"\nleft = \"far\"\n";
    // The resource folder is set for the whole process, so it is put back at the end, after the
    // rig is gone, or later tests would read the broken layout. It holds just this one file, and
    // the main window still opens.
    platform::SetResourceFolder(folder.string());
    {
        ProgramRig rig;
        for (platform::Button* button : {rig.main->Button4, rig.main->Button1}) {
            // Boxes add up in the host, so the count before the click is also the index of the new
            // one: 0 for Use, 1 for Demo.
            const std::size_t boxes = rig.host->MessageBoxes().size();
            rig.Click(*button);
            ASSERT_EQ(rig.host->MessageBoxes().size(), boxes + 1) << button->Name();
            EXPECT_NE(rig.BoxText(boxes).find("Error reading calculator.toml line 3"), std::string::npos)
                << rig.BoxText(boxes);
            EXPECT_TRUE(rig.main->Visible());
            EXPECT_TRUE(rig.main->Enabled());
        }
        EXPECT_EQ(rig.main->UserCalculator.Get(), nullptr);
        EXPECT_EQ(rig.main->DemoCalculator.Get(), nullptr);
        rig.Click(*rig.main->Button3);
        EXPECT_EQ(rig.app.ExitCode(), 0);
    }
    platform::SetResourceFolder({});
    std::filesystem::remove_all(folder);
}

}  // namespace
}  // namespace program_test
