#pragma once
// A real calculator window on the headless host: each key clicks the
// window's button inside the application's guard, so that an error takes the
// very path it takes in the program, and the shown text is read from the
// window's display control.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "calcwindow/TCalculator.h"
#include "platform/forms/Application.h"
#include "platform/host/headless/HeadlessHost.h"
#include "tools/KeyTarget.h"

namespace tools {

class WindowCalculator final : public KeyTarget {
public:
    // closeOnEnter as the main window sets it: 1 closing mode, 0 staying mode.
    explicit WindowCalculator(std::int32_t closeOnEnter);
    ~WindowCalculator() override;

    std::optional<std::string> Press(calc::Key key) override;
    std::string_view ShownText() const override;
    bool Shown() const override;

    calcwindow::TCalculator& Window() const { return *calculator_; }

private:
    platform::HeadlessHost host_;
    platform::Application app_;
    calcwindow::TCalculator* calculator_ = nullptr;
};

}  // namespace tools
