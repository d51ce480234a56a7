// A small form on the platform, for the end-to-end test and the start-up
// measurement: the buttons of smoke_form.toml, each click written to
// standard output as "click <name>", flushed at once; the Fail button's
// handler raises an error, which the application reports in its message box.
// The application has a test icon, which its windows carry.
//
//   e2e-smoke-form                            real window; "first-frame <ns>"
//                                             (wall clock) after the first present
//   e2e-smoke-form --exit-after-first-frame   the same, then ends (start-up timing)
//   e2e-smoke-form --render-headless <file>   the form's first frame, painted on
//                                             the headless host, as a PPM picture

#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>

#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/host/DesktopHost.h"
#include "platform/host/headless/HeadlessHost.h"
#include "tests/e2e/PpmFile.h"

using namespace platform;

namespace {

class TSmokeForm : public Form {
public:
    explicit TSmokeForm(Component& owner) : Form(owner) {
        RegisterHandler("ButtonClick", &TSmokeForm::ButtonClick);
        RegisterHandler("FailClick", &TSmokeForm::FailClick);
        LoadFromResource("smoke_form.toml");
    }

    void ButtonClick(Component* sender) {
        std::printf("click %s\n", sender ? sender->Name().c_str() : "(none)");
        std::fflush(stdout);
    }

    void FailClick(Component* sender) {
        ButtonClick(sender);
        throw numbers::Exception("Smoke failure");
    }
};

constexpr const char* kTitle = "Smoke test application";

// A 32 x 32 icon a test can recognise: red left half, blue right half, and
// the top row white.
Bitmap TestIcon() {
    Bitmap icon;
    icon.width = 32;
    icon.height = 32;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) icon.pixels.push_back(y == 0 ? 0xFFFFFFu : x < 16 ? 0xFF0000u : 0x0000FFu);
    }
    return icon;
}

long long WallClockNanoseconds() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    return (long long)ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

// Passes everything to the real host and reports the first present, which is
// the moment the user first sees the form.
class FirstFrameWatch final : public Host {
public:
    FirstFrameWatch(Host& inner, std::function<void()> onFirstFrame)
        : inner_(inner), onFirstFrame_(std::move(onFirstFrame)) {}

    ScreenInfo Screen() const override { return inner_.Screen(); }
    FontEngine& Fonts() override { return inner_.Fonts(); }
    void CreateWindow(WindowHandle w, const HostWindowOptions& options) override { inner_.CreateWindow(w, options); }
    void DestroyWindow(WindowHandle w) override { inner_.DestroyWindow(w); }
    void SetTitle(WindowHandle w, std::string_view title) override { inner_.SetTitle(w, title); }
    void SetOuterPosition(WindowHandle w, Point p) override { inner_.SetOuterPosition(w, p); }
    void SetClientSize(WindowHandle w, Size s) override { inner_.SetClientSize(w, s); }
    void SetIcon(WindowHandle w, const Bitmap& icon) override { inner_.SetIcon(w, icon); }
    void SetTaskListName(WindowHandle w, std::string_view name) override { inner_.SetTaskListName(w, name); }
    void Show(WindowHandle w) override { inner_.Show(w); }
    void Hide(WindowHandle w) override { inner_.Hide(w); }
    void Activate(WindowHandle w) override { inner_.Activate(w); }
    FrameExtents Frame(WindowHandle w) const override { return inner_.Frame(w); }
    void Present(WindowHandle w, const PixelBuffer& pixels, Rect painted) override {
        inner_.Present(w, pixels, painted);
        if (!presented_) {
            presented_ = true;
            onFirstFrame_();
        }
    }
    void PumpEvents(MessageQueue& queue, bool wait) override { inner_.PumpEvents(queue, wait); }
    bool CanWait() const override { return inner_.CanWait(); }
    bool AnswerMessageBox(const MessageBoxRequest& r) override { return inner_.AnswerMessageBox(r); }

private:
    Host& inner_;
    std::function<void()> onFirstFrame_;
    bool presented_ = false;
};

int RenderHeadless(const char* path) {
    HeadlessHost host;
    host.SetScreen({1024, 768, 96});
    Application app(host);
    app.SetTitle(kTitle);
    app.SetIcon(TestIcon());
    TSmokeForm& form = app.CreateForm<TSmokeForm>();
    form.Show();
    app.ProcessMessages();
    const HeadlessHost::WindowState* w = host.Window(form.Handle());
    if (!w || !w->presented) {
        std::fprintf(stderr, "smoke_form: the form presented nothing\n");
        return 1;
    }
    if (!e2e::WritePpm(*w->presented, path)) {
        std::fprintf(stderr, "smoke_form: cannot write %s\n", path);
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "--render-headless") == 0) return RenderHeadless(argv[2]);
    const bool exitAfterFirstFrame = argc == 2 && std::strcmp(argv[1], "--exit-after-first-frame") == 0;
    if (argc > 1 && !exitAfterFirstFrame) {
        std::fprintf(stderr, "usage: %s [--exit-after-first-frame | --render-headless <file.ppm>]\n", argv[0]);
        return 2;
    }

    std::string error;
    auto desktop = CreateDesktopHost("e2e-smoke-form", "", "CALCFORM_HOST", error);
    if (!desktop) {
        std::fprintf(stderr, "smoke_form: %s\n", error.c_str());
        return 1;
    }
    Application* running = nullptr;
    FirstFrameWatch host(*desktop, [&] {
        std::printf("first-frame %lld\n", WallClockNanoseconds());
        std::fflush(stdout);
        if (exitAfterFirstFrame && running) running->Terminate(0);
    });
    Application app(host);
    running = &app;
    app.SetTitle(kTitle);
    app.SetIcon(TestIcon());
    app.CreateForm<TSmokeForm>();
    app.Run();
    return app.ExitCode();
}
