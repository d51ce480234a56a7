#pragma once
// A headless application for window and keyboard tests: a HeadlessHost with
// a set screen and frame, an Application on it, layouts built in code, and a
// form class that records its clicks and key presses in one log.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Form.h"
#include "platform/FormLayout.h"
#include "platform/host/HeadlessHost.h"

namespace testsupport {

// A font engine with fixed metrics: every glyph is `advance` pixels wide and
// the cell height is pixelHeight * cellNumerator / cellDenominator, so that
// density arithmetic can be checked without depending on installed faces.
std::unique_ptr<platform::FontEngine> MakeFixedFontEngine(int cellNumerator = 15, int cellDenominator = 11,
                                                          int advance = 6);

platform::ControlLayout ButtonLayout(std::string name, std::string caption, platform::Rect bounds, int tabOrder,
                                     bool tabStop);

// A form with four buttons: "&Alpha" (tab stop), "&Beta", "Gamma" (tab
// stop, Cancel) and "Delta", a disabled display between Beta and Gamma in
// the focus order, each button logging "click <name>".
platform::FormLayout FourButtonLayout(std::string name = "TestForm");

// A form whose every handler name the layouts above use is registered: it
// logs "click <sender name>" and "key <sender name> <code>" (the key-press
// handler consumes the key unless passKeys is set).
class LoggingForm : public platform::Form {
public:
    LoggingForm(platform::Component& owner, const platform::FormLayout& layout, std::vector<std::string>& log);
    bool passKeys = false;

private:
    std::vector<std::string>* log_;
};

struct AppFixture : ::testing::Test {
    AppFixture();
    platform::HeadlessHost& host;
    std::unique_ptr<platform::HeadlessHost> hostOwner;
    platform::Application app;
    std::vector<std::string> log;

    LoggingForm& MakeForm(const platform::FormLayout& layout) { return app.CreateForm<LoggingForm>(layout, log); }
    // Processes everything queued; fails the test instead of hanging.
    void Run() { ASSERT_TRUE(app.ProcessMessages(10000)) << "the loop kept posting"; }
    std::vector<std::string> TakeLog() { return std::exchange(log, {}); }
};

}  // namespace testsupport
