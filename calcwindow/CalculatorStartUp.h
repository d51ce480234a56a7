#pragma once
// What every program with calculator windows does before its first window:
// clean floating-point settings, the decimal mark from the regional
// settings, and the calculator state at its start-up values.  The program
// and calc-keys both start through here, so they compute alike.

#include <string>
#include <vector>

namespace calcwindow {

// Returns what to tell the user of the regional settings, a line each
// without the program's name (none when all went well): a file that cannot
// be read, a locale it names that is not installed.  The decimal mark is
// then ".", which is no reason not to start.
std::vector<std::string> StartUpCalculator();

}  // namespace calcwindow
