#include "app/Program.h"

#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "app/StartUpError.h"
#include "main/TForm1.h"
#include "numbers/Exception.h"
#include "platform/Application.h"
#include "platform/gfx/Bitmap.h"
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

void CreateWindows(platform::Application& app) {
    // For trying a layout or a picture without rebuilding: its files replace
    // the embedded ones of the same name.
    if (const char* folder = std::getenv("CALCFORM_RESOURCES"); folder != nullptr && *folder != '\0')
        platform::SetResourceFolder(folder);
    app.SetTitle(kTitle);
    app.SetIcon(ProgramIcon());
    app.CreateForm<mainwindow::TForm1>();
}

int ReportStartUpError(platform::Application& app, const numbers::Exception& e, std::string_view programFile) {
    app.ShowApplicationError(e, programFile, ModuleOffset(e.RaiseAddress()));
    app.Shutdown();
    return kExitStartUpError;
}

}  // namespace

int RunProgram(platform::Host& host, std::string_view programFile) {
    platform::Application application(host);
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
