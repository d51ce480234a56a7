#include "calcwindow/CalculatorStartUp.h"

#include "calc/CalculatorState.h"
#include "numbers/DecimalMark.h"
#include "numbers/FloatingPointSettings.h"

namespace calcwindow {

void StartUpCalculator() {
    numbers::ResetFloatingPointSettings();
    numbers::ReadDecimalMarkFromSettings();
    calc::InitCalculatorState();
}

}  // namespace calcwindow
