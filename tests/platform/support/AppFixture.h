#pragma once
// A headless application for window and keyboard tests: a HeadlessHost with
// a set screen and frame, an Application on it, layouts built in code, and a
// form class that records its clicks and key presses in one log.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "TestMessages.h"
#include "platform/forms/Application.h"
#include "platform/forms/Button.h"
#include "platform/forms/Form.h"
#include "platform/host/headless/HeadlessHost.h"
#include "platform/layout/FormLayout.h"

namespace testsupport {

// A font engine with fixed metrics: every glyph is `advance` pixels wide and
// the cell height is pixelHeight * cellNumerator / cellDenominator, so that
// density arithmetic can be checked without depending on installed faces.
std::unique_ptr<platform::FontEngine> MakeFixedFontEngine(int cellNumerator = 15, int cellDenominator = 11,
                                                          int advance = 6);

platform::ControlLayout ButtonLayout(std::string name, std::string caption, platform::Rect bounds, int tabOrder,
                                     bool tabStop);
// A disabled display, as the calculator's displays are.
platform::ControlLayout DisplayLayout(std::string name, platform::Rect bounds, int tabOrder);

// The form's button of that name; a test naming no button fails with an error instead of crashing.
platform::Button& ButtonNamed(platform::Form& form, std::string_view name);

// A label docked to the top edge, its text centred: 16 pixels high, `width` wide at design size.
platform::ControlLayout TitleLabelLayout(std::string name, std::string caption, int width);

// A form with four buttons: "&Alpha" (tab stop), "&Beta", "Gamma" (tab
// stop, Cancel) and "Delta", a disabled display between Beta and Gamma in
// the focus order, each button logging "click <name>".
platform::FormLayout FourButtonLayout(std::string name = "TestForm");

// A form whose every handler name the layouts above use is registered: it
// logs "click <sender name>" and "key <sender name> <code>" (the key-press
// handler consumes the key unless passKeys is set).
class LoggingForm : public platform::Form {
public:
    // beforeLoad runs after the logging handlers are registered, before the layout is read.
    LoggingForm(platform::Component& owner, const platform::FormLayout& layout, std::vector<std::string>& log,
                const std::function<void()>& beforeLoad = {});
    bool passKeys = false;

private:
    std::vector<std::string>* log_;
};

// The application on its host; a plain object, so a table of cases can make a fresh one per case.
struct AppRig {
    explicit AppRig(platform::ScreenInfo screen = {640, 480, 96}, platform::FrameExtents frame = {3, 22, 3, 3},
                    std::unique_ptr<platform::FontEngine> fonts = MakeFixedFontEngine());
    std::unique_ptr<platform::HeadlessHost> hostOwner;
    platform::HeadlessHost& host;
    platform::Application app;
    std::vector<std::string> log;

    LoggingForm& MakeForm(const platform::FormLayout& layout) { return app.CreateForm<LoggingForm>(layout, log); }
    // Processes everything queued; false if the loop kept posting (a test fails instead of hanging).
    bool Run() { return app.ProcessMessages(10000); }
    std::vector<std::string> TakeLog() { return std::exchange(log, {}); }
};

struct AppFixture : ::testing::Test, AppRig {
    void Run() { ASSERT_TRUE(AppRig::Run()) << "the loop kept posting"; }
};

}  // namespace testsupport
