#pragma once
// The calculator's keys, once for everyone who presses them: the window's
// buttons, its key-press table and calc-keys all look a key up here.

#include <optional>
#include <string_view>

#include "calc/DisplaySink.h"

namespace calc {

enum class Key {
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    Point,
    Plus,
    Minus,
    Times,
    Divide,
    Back,
    Clear,
    ClearEntry,
    Sign,
    Enter,
};

// calc-keys' names: "0" to "9", ".", "+", "-", "*", "/", "back", "c", "ce",
// "sign", "enter", letters in any case; nothing for any other name.
std::optional<Key> KeyFromName(std::string_view name);

// The key a typed character stands for in the key-press table: the digits,
// ".", "+", "-", "*", "/" and Backspace (8); "," too, for the point, while
// the decimal symbol is a comma.  The letters are the buttons'
// accelerators, not the table's, and Enter never reaches the table as a key.
std::optional<Key> KeyFromCharacter(char c);

// Runs a key's operation on the shared state, showing through sink.  Enter
// is not one of them: it stores into a window's result fields (EnterKey).
void RunKey(Key key, DisplaySink& sink);

}  // namespace calc
