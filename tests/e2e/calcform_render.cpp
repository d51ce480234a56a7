// What the program's windows look like, painted on the headless host with
// the screen the end-to-end tests run on (1024 x 768, 96 pixels per inch,
// unless the options say otherwise), so that a test can hold a grab of the
// real window against it.  The texts to show are the test's own
// expectations, put straight into the displays, so a fault in the calculator
// cannot hide by appearing on both sides.
//
//   Options, before the mode: --screen WIDTHxHEIGHT, --ppi N, --frame
//   LEFT,TOP,RIGHT,BOTTOM (the window manager's frame, which the calculator
//   fits on the screen with), --title-bar HEIGHT,ROOM (the host's title bars),
//   --pixels-per-unit N (a scaled Wayland output's pixels in each of its units).
//
//   e2e-calcform-render --windows DIR
//       DIR/main.ppm: the main window as it first appears;
//       DIR/calculator.ppm: the calculator that D then opens.
//   e2e-calcform-render --display main|calculator TEXT FILE
//       the display control of that window showing TEXT; prints where the
//       control lies in the window's client area, as WIDTHxHEIGHT+LEFT+TOP.
//   e2e-calcform-render --error-box TEXT FILE
//       the error box with the program's title as caption and TEXT; prints
//       the middle of its OK button in the client area, as X Y.

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "app/Program.h"
#include "calcwindow/CalculatorStartUp.h"
#include "calcwindow/TCalculator.h"
#include "main/TForm1.h"
#include "platform/forms/Application.h"
#include "platform/forms/MessageBoxForm.h"
#include "platform/host/headless/HeadlessHost.h"
#include "tests/e2e/PpmFile.h"

using namespace platform;

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

// The screen and frame the real windows are on.
struct Session {
    ScreenInfo screen{1024, 768, 96};
    FrameExtents frame;
};
Session gSession;

// The program's start, on a host with the test screen, up to the shown main window.
class HeadlessProgram {
public:
    HeadlessProgram() {
        calcwindow::StartUpCalculator();
        host_.SetScreen(gSession.screen);
        host_.SetFrame(gSession.frame);
        app_.SetTitle(app::kTitle);
        main_ = &app_.CreateForm<mainwindow::TForm1>();
        main_->Show();
        app_.ProcessMessages();
    }

    Application& App() { return app_; }
    HeadlessHost& Host() { return host_; }
    mainwindow::TForm1& Main() { return *main_; }

    // The key that types c, as a user types it at the active window.
    void Type(char c) {
        host_.TypeChar(c);
        app_.ProcessMessages();
    }

    calcwindow::TCalculator* Calculator(std::string_view title) {
        const WindowHandle w = host_.FindWindowByTitle(title);
        return dynamic_cast<calcwindow::TCalculator*>(app_.FindForm(w));
    }

    // The window's last presented pixels, or the part `area` of them.
    bool Save(const Form& form, const char* path) {
        const HeadlessHost::WindowState* w = host_.Window(form.Handle());
        if (!w || !w->presented) return Fail("the window presented nothing");
        return e2e::WritePpm(*w->presented, path) || Fail("cannot write the picture");
    }
    bool Save(const Form& form, Rect area, const char* path) {
        const HeadlessHost::WindowState* w = host_.Window(form.Handle());
        if (!w || !w->presented) return Fail("the window presented nothing");
        return e2e::WritePpm(*w->presented, area, path) || Fail("cannot write the picture");
    }

    static bool Fail(const char* what) {
        std::fprintf(stderr, "e2e-calcform-render: %s\n", what);
        return false;
    }

private:
    HeadlessHost host_;
    Application app_{host_};
    mainwindow::TForm1* main_ = nullptr;
};

bool RenderWindows(const std::string& dir) {
    HeadlessProgram program;
    if (!program.Save(program.Main(), (dir + "/main.ppm").c_str())) return false;
    program.Type('d');
    calcwindow::TCalculator* calculator = program.Calculator("Calculator");
    if (!calculator) return HeadlessProgram::Fail("D opened no calculator");
    return program.Save(*calculator, (dir + "/calculator.ppm").c_str());
}

bool RenderDisplay(std::string_view window, const char* text, const char* path) {
    HeadlessProgram program;
    Form* form = nullptr;
    DisplayControl* display = nullptr;
    if (window == "main") {
        form = &program.Main();
        display = program.Main().RichEdit1;
        display->Show();
    } else if (window == "calculator") {
        program.Type('u');
        calcwindow::TCalculator* calculator = program.Calculator("Calculator");
        if (!calculator) return HeadlessProgram::Fail("U opened no calculator");
        form = calculator;
        display = calculator->RichEdit1;
    } else {
        return HeadlessProgram::Fail("the window is main or calculator");
    }
    display->SetText(text);
    program.App().ProcessMessages();
    const Rect area = display->Bounds();
    std::printf("%dx%d+%d+%d\n", area.width, area.height, area.left, area.top);
    return program.Save(*form, area, path);
}

bool RenderErrorBox(const char* text, const char* path) {
    HeadlessProgram program;
    Application& app = program.App();
    auto& box = app.Create<MessageBoxForm>(app.Title(), text, program.Main().Handle());
    box.Show();
    app.ProcessMessages();
    const Control* ok = box.FindControl("OK");
    if (!ok) return HeadlessProgram::Fail("the box has no OK button");
    const Rect r = ok->Bounds();
    std::printf("%d %d\n", r.left + r.width / 2, r.top + r.height / 2);
    return program.Save(box, path);
}

}  // namespace

// The options before the mode; false on one that is not understood.
bool ReadOptions(int& argc, char**& argv) {
    while (argc > 2 && std::string_view(argv[1]).starts_with("--") && std::strchr("0123456789", argv[2][0])) {
        const std::string_view option = argv[1];
        const char* value = argv[2];
        int a = 0, b = 0, c = 0, d = 0;
        if (option == "--screen" && std::sscanf(value, "%dx%d", &a, &b) == 2) {
            gSession.screen.width = a;
            gSession.screen.height = b;
        } else if (option == "--ppi" && std::sscanf(value, "%d", &a) == 1) {
            gSession.screen.pixelsPerInch = a;
        } else if (option == "--frame" && std::sscanf(value, "%d,%d,%d,%d", &a, &b, &c, &d) == 4) {
            gSession.frame = {a, b, c, d};
        } else if (option == "--title-bar" && std::sscanf(value, "%d,%d", &a, &b) == 2) {
            gSession.screen.titleBar = {a, b};
        } else if (option == "--pixels-per-unit" && std::sscanf(value, "%d", &a) == 1 && a > 0) {
            gSession.screen.pixelsPerUnit = a;
        } else {
            return false;
        }
        argv[2] = argv[0];
        argv += 2;
        argc -= 2;
    }
    return true;
}

int main(int argc, char** argv) {
    const bool options = ReadOptions(argc, argv);
    const std::string_view mode = options && argc > 1 ? argv[1] : "";
    bool done = false;
    if (mode == "--windows" && argc == 3) {
        done = RenderWindows(argv[2]);
    } else if (mode == "--display" && argc == 5) {
        done = RenderDisplay(argv[2], argv[3], argv[4]);
    } else if (mode == "--error-box" && argc == 4) {
        done = RenderErrorBox(argv[2], argv[3]);
    } else {
        std::fprintf(stderr,
                     "usage: %s [--screen WxH] [--ppi N] [--frame L,T,R,B] [--title-bar HEIGHT,ROOM]\n"
                     "       [--pixels-per-unit N]\n"
                     "       --windows DIR | --display main|calculator TEXT FILE.ppm | --error-box TEXT FILE.ppm\n",
                     argv[0]);
        return kExitUsage;
    }
    return done ? 0 : kExitFailure;
}
