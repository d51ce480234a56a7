#include "platform/forms/Application.h"

#include <cstdio>
#include <string>

#include "base/ProgramName.h"
#include "platform/forms/Control.h"
#include "platform/forms/ErrorReport.h"
#include "platform/forms/Form.h"
#include "platform/forms/RegionalSettings.h"
#include "platform/hostapi/Host.h"

namespace platform {

namespace {

// The hidden application window takes the first handle; forms the ones after.
constexpr WindowHandle kApplicationWindow = 1;

}  // namespace

Application::Application(Host& host)
    : Component(nullptr),
      host_(&host),
      screen_(host),
      handle_(kApplicationWindow),
      forms_(kApplicationWindow + 1),
      clipboard_(host),
      errors_(*this, forms_, loop_),
      loop_(host, forms_, errors_, clipboard_, handle_) {
    // A settings file caught half-written or mistyped must not stop the
    // program: the mark stays, and the user is told why.
    loop_.SetSettingsChanged([] {
        for (const std::string& line : ReadRegionalSettings().Lines())
            std::fprintf(stderr, "%s: %s\n", base::ProgramName().c_str(), line.c_str());
    });
}

Application::~Application() { Shutdown(); }

FontEngine& Application::Fonts() { return host_->Fonts(); }

// --- the hidden window ----------------------------------------------------------

void Application::SetTitle(std::string_view title) {
    title_ = std::string(title);
    PassTaskListName();
}

// The desktop names the program by the title, whichever of the two (the
// title, the main form's window) comes first.
void Application::PassTaskListName() {
    Form* main = MainForm();
    if (main && main->HasWindow()) host_->SetTaskListName(main->Handle(), Title());
}

void Application::FormWindowCreated(Badge<Form>, Form& f) {
    if (&f == MainForm()) PassTaskListName();
}

std::string Application::Title() const { return title_.substr(0, kMaxTitleLength); }

void Application::SetIcon(Bitmap icon) {
    // Every window gets a copy, and the desktop shows it small.
    icon_ = ShrunkToFit(std::move(icon), kTaskListIcon);
    forms_.ForEach([this](Form& f) { host_->SetIcon(f.Handle(), icon_); });
}

void Application::Run() {
    if (Form* main = MainForm()) main->Show();
    loop_.Run();
}

void Application::SetMessageHook(Form& window, MessageHook handler) {
    loop_.SetHook(window.Handle(), std::move(handler));
}

// --- forms ----------------------------------------------------------------------

WindowHandle Application::RegisterForm(Badge<Form>, Form& f) {
    const WindowHandle h = forms_.Add(f);
    if (forms_.Main() == kNoWindow && f.Owner() == this && f.Role() != WindowRole::Dialog) forms_.SetMain(h);
    return h;
}

void Application::UnregisterForm(Badge<Form>, Form& f) {
    loop_.FormGone(f);
    forms_.Remove(f.Handle());
}

void Application::ControlRetired(Badge<Form>, Control& c) {
    if (loop_.Capture() == &c) loop_.ReleaseCapture();
}

void Application::Activate(Form& f) {
    host_->Activate(f.Handle());
    Activated(f);
}

void Application::Activated(Form& f) {
    if (!f.Visible() || !f.Enabled()) return;
    if (forms_.Active() == f.Handle() && f.Active()) return;
    if (Form* old = ActiveForm(); old && old != &f) {
        old->Deactivated({});
        Notify(FormEvent{FormEvent::Kind::Deactivated, *old});
    }
    forms_.SetActive(f.Handle());
    f.Activated({});
    Notify(FormEvent{FormEvent::Kind::Activated, f});
}

void Application::Deactivated(Form& f) {
    if (forms_.Active() != f.Handle()) return;
    forms_.ClearActive();
    f.Deactivated({});
    Notify(FormEvent{FormEvent::Kind::Deactivated, f});
}

// Hiding the active window hands the activation to the one active before it,
// as a window manager does.
void Application::FormHidden(Badge<Form>, Form& f) {
    const bool wasActive = forms_.Active() == f.Handle();
    Deactivated(f);
    if (!wasActive || shutDown_) return;
    for (WindowHandle h : forms_.ActivationOrder()) {
        Form* other = forms_.Find(h);
        if (other && other != &f && other->Visible() && other->Enabled()) {
            Activate(*other);
            return;
        }
    }
}

// --- destruction ----------------------------------------------------------------

void Application::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    forms_.ForEach([](Form& f) { f.Hide(); });
    ClearMessageHook();
    DestroyComponents();
    loop_.FlushDeferred();
}

}  // namespace platform
