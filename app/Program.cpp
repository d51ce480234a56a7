#include "app/Program.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "app/StartUpError.h"
#ifdef _WIN32
#include "msaa/Bridge.h"
#else
#include "atspi/Bridge.h"
#endif
#include "main/TForm1.h"
#include "numbers/Exception.h"
#include "platform/forms/Application.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/FontEngine.h"
#include "platform/gfx/PlatformErrors.h"
#include "platform/layout/Resources.h"

namespace app {

namespace {

// Named in its errors as the main window's picture is, so that a user who
// replaced it knows which file to mend.
platform::Bitmap ProgramIcon() {
    constexpr std::string_view kName = "program-icon.bmp";
    const auto bytes = platform::FindResource(kName);
    if (!bytes) throw platform::EResourceError("Resource " + std::string(kName) + " not found");
    try {
        return platform::DecodeBitmap(*bytes, platform::kLargestIcon);
    } catch (const platform::EResourceError& e) {
        throw platform::EResourceError("Resource " + std::string(kName) +
                                       " (the program's icon) is not a bitmap this program shows: " + e.Message());
    }
}

}  // namespace

void CreateWindows(platform::Application& app) {
    // For trying a layout or a picture without rebuilding: its files replace
    // the embedded ones of the same name.
#ifdef _WIN32
    // The wide value, so that a folder of any name is found.
    if (const wchar_t* folder = _wgetenv(L"CALCFORM_RESOURCES"); folder != nullptr && *folder != L'\0')
        platform::SetResourceFolder(std::filesystem::path(folder));
#else
    if (const char* folder = std::getenv("CALCFORM_RESOURCES"); folder != nullptr && *folder != '\0')
        platform::SetResourceFolder(folder);
#endif
    app.SetTitle(kTitle);
    app.SetIcon(ProgramIcon());
    mainwindow::TForm1& main = app.CreateForm<mainwindow::TForm1>();
    // Without a face every caption and display is blank: a program nobody
    // can read is no program to start.  The window goes first, so that the
    // box has no owner, as every start-up error's has.
    if (const std::string why = app.Fonts().WhyNoFace(main.GetFont().Request()); !why.empty()) {
        main.Destroy();
        throw platform::EResourceError("No font to draw the windows' text with: " + why);
    }
}

namespace {

// The box's message also on standard error, where a start from a terminal
// or a script looks for it (and a box with no face to draw it in is blank).
void SayOnStandardError(const numbers::Exception& e) {
    std::string line(e.Message());
    std::replace(line.begin(), line.end(), '\n', ' ');
    if (!line.empty() && line.back() != '.') line += '.';
    std::fprintf(stderr, "%.*s: %s\n", int(kProgramName.size()), kProgramName.data(), line.c_str());
}

// The box needs the window system, which may be what failed (a display gone
// during start-up): then the report is the line on standard error alone, and
// nothing escapes past it to end the program another way.
int ReportStartUpError(platform::Application& app, const numbers::Exception& e, std::string_view programFile) {
    SayOnStandardError(e);
    try {
        app.ShowApplicationError(e, programFile, ModuleOffset(e.RaiseAddress()));
    } catch (const std::exception& boxError) {
        std::fprintf(stderr, "%.*s: no error box: %s\n", int(kProgramName.size()), kProgramName.data(),
                     boxError.what());
    } catch (...) {
        std::fprintf(stderr, "%.*s: no error box\n", int(kProgramName.size()), kProgramName.data());
    }
    try {
        app.Shutdown();
    } catch (...) {
        // What could not be closed goes with the process.
    }
    return kExitStartUpError;
}

#ifndef _WIN32
// Costs a sleeping thread until a screen reader is found; NO_AT_BRIDGE=1
// keeps even that away.
std::unique_ptr<atspi::Bridge> AccessibilityBridge(platform::Application& app, platform::Host& host) {
    if (atspi::Bridge::TurnedOffByEnvironment()) return nullptr;
    return std::make_unique<atspi::Bridge>(
        app, std::string(kProgramName), atspi::ToolkitInfo{std::string(kProgramName), CALCFORM_VERSION},
        atspi::BusLocations::FromEnvironment(), [&host] { host.WakeFromAnyThread(); });
}
#endif

}  // namespace

int RunProgram(platform::Host& host, std::string_view programFile, Accessibility accessibility) {
    platform::Application application(host);
    // Before the windows, so that a start-up error box is read out too; it
    // goes before the application does.
#ifdef _WIN32
    // Active Accessibility asks each window when a client wants it: the
    // bridge costs nothing until then.
    std::unique_ptr<msaa::Bridge> bridge;
    if (accessibility == Accessibility::OnTheBus)
        bridge = std::make_unique<msaa::Bridge>(application, host, std::string(kProgramName));
#else
    std::unique_ptr<atspi::Bridge> bridge;
    if (accessibility == Accessibility::OnTheBus) bridge = AccessibilityBridge(application, host);
#endif
    try {
        CreateWindows(application);
    } catch (const numbers::Exception& e) {
        return ReportStartUpError(application, e, programFile);
    } catch (const std::exception& e) {
        return ReportStartUpError(application, numbers::Exception(e.what()), programFile);
    }
    application.Run();
    application.Shutdown();
    return application.ExitCode();
}

}  // namespace app
