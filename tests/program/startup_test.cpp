// Start-up: the automation switches, and the address the start-up error
// report gives.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string_view>
#include <vector>

#include "../platform/support/ScopedEnvironment.h"
#include "app/AutomationSwitches.h"
#include "app/Program.h"
#include "app/StartUpError.h"
#include "numbers/Exception.h"
#include "platform/fonts/FontEngineLoader.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/layout/Resources.h"

namespace {

// A registration switch ends the program early unless an automation switch is also given, in
// either order. A switch is one slash or one dash and then the whole word in any case, so
// "--regserver" and "/regserverx" do not count. Other arguments, such as a file name, change
// nothing.
TEST(AutomationSwitches, OnlyRegistrationAloneEndsBeforeAnyWindow) {
    struct Case {
        std::vector<std::string_view> args;
        bool ends;
    };
    const Case cases[] = {
        {{}, false},
        {{"/regserver"}, true},
        {{"-UNREGSERVER"}, true},
        {{"/RegServer", "file.txt"}, true},
        {{"/regserver", "/embedding"}, false},
        {{"-automation", "-unregserver"}, false},
        {{"regserver"}, false},
        {{"/regserverx"}, false},
        {{"--regserver"}, false},
        {{"/"}, false},
        {{"/embedding"}, false},
    };
    for (const Case& c : cases) {
        // The arguments joined with spaces, to tell which case failed.
        std::string shown;
        for (std::string_view a : c.args) shown += std::string(a) + " ";
        EXPECT_EQ(app::EndsBeforeAnyWindow(c.args), c.ends) << shown;
    }
}

// Kept out of line so that each function raises from one place in the code. If RaiseHere were
// inlined, its two calls below could give different addresses and the equality check would fail.
[[gnu::noinline]] numbers::Exception RaiseHere() { return numbers::Exception("here"); }
[[gnu::noinline]] numbers::Exception RaiseThere() { return numbers::Exception("there"); }

// The report names the raising code by its offset in the program's file, the
// same on every run whatever address the file was loaded at.
TEST(StartUpError, AddressIdentifiesTheRaisingCodeWithinTheProgramFile) {
    const numbers::Exception here = RaiseHere();
    const numbers::Exception again = RaiseHere();
    const numbers::Exception there = RaiseThere();
    EXPECT_EQ(app::ModuleOffset(here.RaiseAddress()), app::ModuleOffset(again.RaiseAddress()));
    EXPECT_NE(app::ModuleOffset(here.RaiseAddress()), app::ModuleOffset(there.RaiseAddress()));
    EXPECT_LT(app::ModuleOffset(here.RaiseAddress()), reinterpret_cast<std::uintptr_t>(here.RaiseAddress()))
        << "an offset, not the loaded address";
    EXPECT_LE(app::ModuleOffset(here.RaiseAddress()), 0xFFFFFFFFu) << "fits the report's eight digits";
}

// The program's start on the headless host with CALCFORM_RESOURCES naming a
// folder of the test's own; the folder setting is put back afterwards.
class ProgramStart : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = std::filesystem::path(::testing::TempDir()) / ("calcform-resources-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        host_.SetScreen({640, 480, 96});
    }
    void TearDown() override {
        testsupport::ScopedEnvironment::Set("CALCFORM_RESOURCES", nullptr);
        platform::SetResourceFolder({});
        std::filesystem::remove_all(folder_);
    }
    void Write(const char* name, const char* text) { std::ofstream(folder_ / name) << text; }
    int Start(const std::filesystem::path& folder) {
        testsupport::ScopedEnvironment::Set("CALCFORM_RESOURCES", folder.string().c_str());
        return app::RunProgram(host_, "/usr/bin/calcform");
    }

    std::filesystem::path folder_;
    platform::HeadlessHost host_;
};

TEST_F(ProgramStart, BrokenLayoutInTheFolderIsAStartUpErrorWithExitCodeOne) {
    // The text given for left is on the third line of the file, which is the line number the
    // message must name.
    Write("main.toml", "[form]\nname = \"Form1\"\nleft = \"far\"\n");
    EXPECT_EQ(Start(folder_), 1);
    ASSERT_EQ(host_.MessageBoxes().size(), 1u);
    const platform::MessageBoxRequest& box = host_.MessageBoxes()[0];
    EXPECT_EQ(box.caption, "Application Error");
    EXPECT_EQ(box.owner, platform::kNoWindow) << "no owner: modal for the whole program";
    EXPECT_TRUE(std::regex_match(box.text, std::regex("Exception EReadError in module calcform at [0-9A-F]{8}\\.\n"
                                                      "Error reading main\\.toml line 3: .*")))
        << box.text;
    EXPECT_EQ(host_.WindowCount(), 0u) << "no window is left";
}

// A window system gone during start-up fails the error box too: the report
// is then a line on standard error, and the exit code is still 1.
TEST_F(ProgramStart, AStartUpErrorBoxThatCannotBeCreatedEndsWithALineAndOne) {
    Write("main.toml", "[form]\nname = \"Form1\"\nleft = \"far\"\n");
    host_.SetMessageBoxRule([](const platform::MessageBoxRequest&) -> bool {
        throw numbers::Exception("cannot create a window");
    });
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(Start(folder_), 1);
    const std::string error = ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(std::regex_match(error, std::regex("calcform: Error reading main\\.toml line 3: [^\n]*\n"
                                                   "calcform: no error box: cannot create a window\n")))
        << error;
    EXPECT_EQ(host_.WindowCount(), 0u);
}

TEST_F(ProgramStart, MissingFolderIsAStartUpErrorNamingIt) {
    EXPECT_EQ(Start(folder_ / "nowhere"), 1);
    ASSERT_EQ(host_.MessageBoxes().size(), 1u);
    // Searching backwards from position 0 can only match at the start, so this checks a prefix.
    EXPECT_EQ(host_.MessageBoxes()[0].text.rfind("Exception EResourceError in module calcform at ", 0), 0u);
    EXPECT_NE(host_.MessageBoxes()[0].text.find("nowhere"), std::string::npos) << host_.MessageBoxes()[0].text;
}

// The icon's errors name its file, as the main window's picture's do, and an
// icon far larger than a desktop shows is one of them.
TEST_F(ProgramStart, AnIconThatCannotBeUsedIsAStartUpErrorNamingIt) {
    std::string huge(54, '\0');
    const auto put32 = [&huge](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) huge[at + i] = char((v >> (8 * i)) & 0xFF);
    };
    huge[0] = 'B';
    huge[1] = 'M';
    put32(10, 54);
    put32(14, 40);
    put32(18, 16384);
    put32(22, 2047);
    huge[26] = 1;
    huge[28] = 24;
    const struct {
        std::string bytes;
        const char* why;
    } cases[] = {
        {"not a picture", "Not a supported bitmap: no \"BM\" signature"},
        {huge, "Not a supported bitmap: size 16384 x 2047, larger than the 256 x 256 allowed"},
    };
    for (const auto& c : cases) {
        std::ofstream(folder_ / "program-icon.bmp", std::ios::binary) << c.bytes;
        platform::HeadlessHost host;
        host.SetScreen({640, 480, 96});
        testsupport::ScopedEnvironment::Set("CALCFORM_RESOURCES", folder_.string().c_str());
        EXPECT_EQ(app::RunProgram(host, "/usr/bin/calcform"), 1) << c.why;
        ASSERT_EQ(host.MessageBoxes().size(), 1u) << c.why;
        const std::string& text = host.MessageBoxes()[0].text;
        EXPECT_NE(text.find("Resource program-icon.bmp (the program's icon) is not a bitmap this program shows: " +
                            std::string(c.why)),
                  std::string::npos)
            << text;
    }
}

// A font engine with no face at all: every face it opens draws nothing.
class NoFaceEngine final : public platform::FontEngine {
public:
    std::shared_ptr<const platform::FontFace> Open(const platform::FontRequest& r) override {
        return blank_->Open(r);
    }
    std::string WhyNoFace(const platform::FontRequest&) override { return "no font is installed"; }

private:
    std::unique_ptr<platform::FontEngine> blank_ = platform::CreateBlankFontEngine();
};

// No face to draw text with is a start-up error, as a layout that cannot be
// read is: the box with no owner, no window left, exit code 1.
TEST(ProgramWithoutFonts, IsAStartUpErrorThatSaysWhy) {
    platform::HeadlessHost host(std::make_unique<NoFaceEngine>());
    host.SetScreen({640, 480, 96});
    EXPECT_EQ(app::RunProgram(host, "/usr/bin/calcform"), 1);
    ASSERT_EQ(host.MessageBoxes().size(), 1u);
    const platform::MessageBoxRequest& box = host.MessageBoxes()[0];
    EXPECT_EQ(box.caption, "Application Error");
    EXPECT_EQ(box.owner, platform::kNoWindow);
    EXPECT_NE(box.text.find("\nNo font to draw the windows' text with: no font is installed."), std::string::npos)
        << box.text;
    EXPECT_EQ(host.WindowCount(), 0u) << "no window is left";
}

// A folder that exists but lacks the program's files is no error, unlike a missing folder: the
// embedded files are used, and the run ends with 0 and no message box.
TEST_F(ProgramStart, FolderWithoutTheFilesStartsFromTheEmbeddedOnes) {
    Write("unrelated.txt", "nothing the program reads");
    EXPECT_EQ(Start(folder_), 0);
    EXPECT_TRUE(host_.MessageBoxes().empty());
}

}  // namespace
