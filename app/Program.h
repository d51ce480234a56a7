#pragma once
// The program once its display is open: the resource folder, the title,
// the icon and the main window, the loop, and the shutdown.  An error before
// the loop is reported in the "Application Error" box and ends it with
// exit code 1.  Apart from the host, main() and the tests run the same steps.

#include <string_view>

#include "platform/hostapi/Host.h"

namespace platform {
class Application;
}

namespace app {

inline constexpr std::string_view kProgramName = "calcform";
inline constexpr std::string_view kTitle = "Calculator form by QAV Software";
inline constexpr int kExitStartUpError = 1;

// Whether the windows are offered to assistive technology (screen readers)
// on the accessibility bus while they run.  The tests' runs keep off it.
enum class Accessibility { Off, OnTheBus };

// programFile: the program's file, as the start-up error report names it.
int RunProgram(platform::Host& host, std::string_view programFile, Accessibility accessibility = Accessibility::Off);

// The steps before the loop: the resource folder (CALCFORM_RESOURCES), the
// title, the icon and the main window, created hidden.  Raises what the
// start-up error report shows.
void CreateWindows(platform::Application& app);

}  // namespace app
