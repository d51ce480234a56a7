#pragma once
// What every program with calculator windows does before its first window:
// clean floating-point settings, the decimal mark from the regional
// settings, and the calculator state at its start-up values.  The program
// and calc-keys both start through here, so they compute alike.

#include <string>

namespace calcwindow {

// Returns what was wrong with the regional settings ("" when nothing was):
// the decimal mark is then ".", which is no reason not to start.
std::string StartUpCalculator();

}  // namespace calcwindow
