/*
 * Turns each key into one call of the matching key operation, passing this object as the display.
 * The operations send their text back through Show, which keeps it for ShownText, and Enter also
 * gets the result object that Result later returns.
 */
#include "tools/CoreCalculator.h"

#include "calc/KeyOperations.h"

namespace tools {

void CoreCalculator::Show(std::string_view text) { shown_ = text; }

void CoreCalculator::Press(Key key) {
    switch (key) {
        case Key::Digit0: case Key::Digit1: case Key::Digit2: case Key::Digit3: case Key::Digit4:
        case Key::Digit5: case Key::Digit6: case Key::Digit7: case Key::Digit8: case Key::Digit9:
            // Relies on the ten digit keys being declared in a row from Digit0: Digit7 is 7 places
            // on and gives '7'.
            calc::DigitKey(*this, static_cast<char>('0' + (static_cast<int>(key) - static_cast<int>(Key::Digit0))));
            return;
        case Key::Point: calc::PointKey(*this); return;
        case Key::Plus: calc::PlusKey(*this); return;
        case Key::Minus: calc::MinusKey(*this); return;
        case Key::Times: calc::TimesKey(*this); return;
        case Key::Divide: calc::DivideKey(*this); return;
        case Key::Back: calc::BackKey(*this); return;
        case Key::Clear: calc::ClearKey(*this); return;
        case Key::ClearEntry: calc::ClearEntryKey(*this); return;
        case Key::Sign: calc::SignKey(*this); return;
        case Key::Enter: {
            constexpr std::int32_t kStayingMode = 0;
            static_cast<void>(calc::EnterKey(*this, result_, kStayingMode));
            return;
        }
    }
}

}  // namespace tools
