#pragma once
// One calculator in staying mode over the shared calculator state, with a
// display that behaves as the window's display control does.

#include <string>
#include <string_view>

#include "calc/DisplaySink.h"
#include "calc/EnterOperation.h"
#include "tools/KeyTarget.h"

namespace tools {

class CoreCalculator final : public KeyTarget, private calc::DisplaySink {
public:
    void Press(Key key) override;
    std::string_view ShownText() const override { return shown_; }
    const calc::CalculatorResult& Result() const { return result_; }

private:
    void Show(std::string_view text) override;

    std::string shown_ = "0";  // a new calculator window shows "0"
    calc::CalculatorResult result_;
};

}  // namespace tools
