#pragma once
// The calculator's keys as calc-keys names them.

#include <optional>
#include <string_view>

namespace tools {

enum class Key {
    Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
    Point, Plus, Minus, Times, Divide, Back, Clear, ClearEntry, Sign, Enter,
};

// "0" to "9", ".", "+", "-", "*", "/", "back", "c", "ce", "sign", "enter",
// letters in any case; nothing for any other name.
std::optional<Key> KeyFromName(std::string_view name);

}  // namespace tools
