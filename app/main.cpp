// calcform: the demonstration main window and its calculator windows.

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/AutomationSwitches.h"
#include "app/Program.h"
#include "calcwindow/CalculatorStartUp.h"
#include "platform/host/DesktopHost.h"
#ifdef _WIN32
#include "platform/windows/WideText.h"

#include <windows.h>
#else
#include "platform/posix/SessionSignals.h"
#include "platform/posix/StandardStreams.h"
#endif

namespace {

// The windows' class name, which the desktop entry's StartupWMClass matches.
constexpr std::string_view kWindowClass = "calcform";
// The desktop entry's name (packaging's CALCFORM_APP_ID), the app id by which
// a Wayland shell finds the program's name and icon.
constexpr std::string_view kDesktopEntry = "io.github.calcform.calcform";
// The user's pick of a windowing host: x11 or wayland (unset: by the desktop).
constexpr const char* kHostVariable = "CALCFORM_HOST";

}  // namespace

int main(int argc, char** argv) {
    // Before anything is opened, written or can take long: no file takes the
    // number of a standard stream closed at the start, a message to a closed
    // pipe fails instead of ending the program, and the session's signals
    // wait for the host to take them.
#ifdef _WIN32
    // A program of the Windows subsystem has no console: started from one,
    // its messages go there, and Ctrl+C there ends it.
    if (GetStdHandle(STD_ERROR_HANDLE) == nullptr && AttachConsole(ATTACH_PARENT_PROCESS)) {
        std::freopen("CONOUT$", "w", stderr);
        std::freopen("CONOUT$", "w", stdout);
    }
#else
    platform::KeepStandardStreamsTaken();
    platform::SessionSignals::HoldUntilInstalled();
#endif
    for (const std::string& line : calcwindow::StartUpCalculator()) std::fprintf(stderr, "calcform: %s\n", line.c_str());

    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (app::EndsBeforeAnyWindow(arguments)) return 0;

    std::string error;
    std::unique_ptr<platform::Host> host =
        platform::CreateDesktopHost(kWindowClass, kDesktopEntry, kHostVariable, error);
    if (!host) {
        std::fprintf(stderr, "calcform: %s\n", error.c_str());
        return app::kExitStartUpError;
    }
#ifdef _WIN32
    // The program's file as Windows loaded it, with its extension, whatever
    // the command line called it.
    wchar_t file[MAX_PATH] = {};
    const DWORD n = GetModuleFileNameW(nullptr, file, MAX_PATH);
    const std::string programFile =
        n > 0 && n < MAX_PATH ? platform::windows::Utf8OfWide(std::wstring_view(file, n)) : "calcform.exe";
    return app::RunProgram(*host, programFile, app::Accessibility::OnTheBus);
#else
    return app::RunProgram(*host, argc > 0 ? argv[0] : "calcform", app::Accessibility::OnTheBus);
#endif
}
