#include "calcwindow/CalculatorStartUp.h"

#include "calc/CalculatorState.h"
#include "numbers/FloatingPointSettings.h"
#include "platform/forms/RegionalSettings.h"

namespace calcwindow {

std::string StartUpCalculator() {
    numbers::ResetFloatingPointSettings();
    std::string problem = platform::ReadRegionalSettings();
    calc::InitCalculatorState();
    return problem;
}

}  // namespace calcwindow
