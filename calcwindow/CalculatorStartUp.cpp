/*
 * Prepares the calculator in three steps, run in order; the lines returned come from the regional
 * settings read alone.
 */
#include "calcwindow/CalculatorStartUp.h"

#include "calc/CalculatorState.h"
#include "numbers/FloatingPointSettings.h"
#include "platform/forms/RegionalSettings.h"

namespace calcwindow {

std::vector<std::string> StartUpCalculator() {
    numbers::ResetFloatingPointSettings();
    const platform::RegionalSettingsRead read = platform::ReadRegionalSettings();
    calc::InitCalculatorState();
    return read.Lines();
}

}  // namespace calcwindow
