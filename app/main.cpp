// calcform: the demonstration main window and its calculator windows.

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/AutomationSwitches.h"
#include "app/StartUpError.h"
#include "calcwindow/CalculatorStartUp.h"
#include "main/TForm1.h"
#include "numbers/Exception.h"
#include "platform/Application.h"
#include "platform/Bitmap.h"
#include "platform/PlatformErrors.h"
#include "platform/Resources.h"
#include "platform/host/SdlHost.h"

namespace {

constexpr std::string_view kTitle = "Calculator form by QAV Software";
// The windows' class name, which the desktop entry's StartupWMClass matches.
constexpr std::string_view kWindowClass = "calcform";
constexpr int kExitStartUpError = 1;

platform::Bitmap ProgramIcon() {
    const auto bytes = platform::FindResource("program-icon.bmp");
    if (!bytes) throw platform::EResourceError("Resource program-icon.bmp not found");
    return platform::DecodeBitmap(*bytes);
}

// The resource folder the user names, title, icon and the main window; an
// error here is reported in the "Application Error" box and ends the program.
void CreateWindows(platform::Application& app) {
    // For trying a layout or a picture without rebuilding: its files replace
    // the embedded ones of the same name.
    if (const char* folder = std::getenv("CALCFORM_RESOURCES"); folder != nullptr && *folder != '\0')
        platform::SetResourceFolder(folder);
    app.SetTitle(kTitle);
    app.SetIcon(ProgramIcon());
    app.CreateForm<mainwindow::TForm1>();
}

}  // namespace

int main(int argc, char** argv) {
    if (const std::string problem = calcwindow::StartUpCalculator(); !problem.empty())
        std::fprintf(stderr, "calcform: regional settings not read, the decimal symbol is \".\": %s\n", problem.c_str());

    const std::vector<std::string_view> arguments(argv + (argc > 0 ? 1 : 0), argv + argc);
    if (app::EndsBeforeAnyWindow(arguments)) return 0;

    std::string error;
    std::unique_ptr<platform::SdlHost> host = platform::SdlHost::Create(kWindowClass, error);
    if (!host) {
        std::fprintf(stderr, "calcform: %s\n", error.c_str());
        return kExitStartUpError;
    }
    platform::Application application(*host);
    const char* programFile = argc > 0 ? argv[0] : "calcform";
    try {
        CreateWindows(application);
    } catch (const numbers::Exception& e) {
        application.ShowApplicationError(e, programFile, app::ModuleOffset(e.RaiseAddress()));
        application.Shutdown();
        return kExitStartUpError;
    } catch (const std::exception& e) {
        const numbers::Exception wrapped(e.what());
        application.ShowApplicationError(wrapped, programFile, app::ModuleOffset(wrapped.RaiseAddress()));
        application.Shutdown();
        return kExitStartUpError;
    }
    application.Run();
    application.Shutdown();
    return application.ExitCode();
}
