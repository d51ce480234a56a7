#pragma once
// One calculator in staying mode over the shared calculator state, with no
// window: the core's key table and Enter, and a display that behaves as the
// window's display control does.

#include <cstdint>
#include <string>
#include <string_view>

#include "calc/DisplaySink.h"
#include "calc/EnterOperation.h"
#include "calc/Keys.h"

namespace calc_test {

class CoreCalculator final : private calc::DisplaySink {
public:
    void Press(calc::Key key) {
        constexpr std::int32_t kStayingMode = 0;
        if (key == calc::Key::Enter)
            static_cast<void>(calc::EnterKey(*this, result_, kStayingMode));
        else
            calc::RunKey(key, *this);
    }
    std::string_view ShownText() const { return shown_; }
    const calc::CalculatorResult& Result() const { return result_; }

private:
    void Show(std::string_view text) override { shown_ = text; }

    std::string shown_ = "0";  // a new calculator window shows "0"
    calc::CalculatorResult result_;
};

}  // namespace calc_test
