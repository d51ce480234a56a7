#pragma once
// What every program with calculator windows does before its first window:
// clean floating-point settings, the decimal mark from the regional
// settings, and the calculator state at its start-up values.  The program
// and calc-keys both start through here, so they compute alike.

namespace calcwindow {

void StartUpCalculator();

}  // namespace calcwindow
