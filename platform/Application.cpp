#include "platform/Application.h"

#include <algorithm>
#include <cstdio>

#include "numbers/DecimalMark.h"
#include "numbers/FloatingPointSettings.h"
#include "platform/Control.h"
#include "platform/DialogKeys.h"
#include "platform/EditCommands.h"
#include "platform/ErrorReport.h"
#include "platform/Form.h"
#include "platform/KeyTranslation.h"
#include "platform/MessageBoxForm.h"
#include "platform/RegionalSettings.h"

namespace platform {

namespace {

// The hidden application window takes the first handle; forms the ones after.
constexpr WindowHandle kApplicationWindow = 1;

bool IsKeyboard(std::uint32_t code) { return IsKeyboardMessage(code); }
bool IsMouse(std::uint32_t code) { return IsMouseMessage(code); }

}  // namespace

Application::Application(Host& host)
    : Component(nullptr),
      host_(&host),
      screen_(host),
      clipboard_(host),
      handle_(kApplicationWindow),
      nextHandle_(kApplicationWindow + 1) {}

// Runs while forms_ and loop_ are still alive, because forms being destroyed call back into
// UnregisterForm.
Application::~Application() { Shutdown(); }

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

void Application::FormWindowCreated(PlatformKey, Form& f) {
    if (&f == MainForm()) PassTaskListName();
}

std::string Application::Title() const { return title_.substr(0, kMaxTitleLength); }

void Application::SetIcon(Bitmap icon) {
    icon_ = std::move(icon);
    for (Form* f : forms_) host_->SetIcon(f->Handle(), icon_);
}

Form* Application::MainForm() const { return FindForm(mainForm_); }

// --- forms ----------------------------------------------------------------------

WindowHandle Application::RegisterForm(PlatformKey, Form& f) {
    const WindowHandle h = nextHandle_++;
    forms_.push_back(&f);
    if (mainForm_ == kNoWindow && f.Owner() == this && f.Role() != WindowRole::Dialog) mainForm_ = h;
    return h;
}

void Application::UnregisterForm(PlatformKey, Form& f) {
    const WindowHandle h = f.Handle();
    forms_.erase(std::remove(forms_.begin(), forms_.end(), &f), forms_.end());
    activation_.erase(std::remove(activation_.begin(), activation_.end(), h), activation_.end());
    if (activeForm_ == h) activeForm_ = kNoWindow;
    if (hookWindow_ == h) ClearMessageHook();
    if (mainForm_ == h) mainForm_ = kNoWindow;
    if (capture_ && &capture_->ParentForm() == &f) capture_ = nullptr;
}

Form* Application::FindForm(WindowHandle w) const {
    if (w == kNoWindow) return nullptr;
    for (Form* f : forms_)
        if (f->Handle() == w) return f;
    return nullptr;
}

std::string Application::UniqueFormName(PlatformKey, std::string_view base) const {
    if (base.empty()) return {};
    auto taken = [&](std::string_view name) {
        return std::any_of(forms_.begin(), forms_.end(),
                           [&](const Form* f) { return SameNameNoCase(f->Name(), name); });
    };
    if (!taken(base)) return std::string(base);
    for (int n = 1;; ++n) {
        std::string candidate = std::string(base) + "_" + std::to_string(n);
        if (!taken(candidate)) return candidate;
    }
}

void Application::ActivateForm(PlatformKey, Form& f) {
    host_->Activate(f.Handle());
    FormActivated({}, f);
}

void Application::FormActivated(PlatformKey, Form& f) {
    if (!f.Visible() || !f.Enabled()) return;
    if (activeForm_ == f.Handle() && f.Active()) return;
    if (Form* old = ActiveForm(); old && old != &f) old->Deactivated();
    activeForm_ = f.Handle();
    activation_.erase(std::remove(activation_.begin(), activation_.end(), f.Handle()), activation_.end());
    activation_.push_back(f.Handle());
    f.Activated();
}

void Application::FormDeactivated(PlatformKey, Form& f) {
    if (activeForm_ != f.Handle()) return;
    activeForm_ = kNoWindow;
    f.Deactivated();
}

// Hiding the active window hands the activation to the one active before it,
// as a window manager does.
void Application::FormHidden(PlatformKey, Form& f) {
    const bool wasActive = activeForm_ == f.Handle();
    FormDeactivated({}, f);
    if (!wasActive || shutDown_) return;
    for (auto it = activation_.rbegin(); it != activation_.rend(); ++it) {
        Form* other = FindForm(*it);
        if (other && other != &f && other->Visible() && other->Enabled()) {
            ActivateForm({}, *other);
            return;
        }
    }
}

// --- the hook -------------------------------------------------------------------

void Application::SetMessageHook(Form& window, MessageHook handler) {
    hookWindow_ = window.Handle();
    hook_ = std::move(handler);
}

void Application::ClearMessageHook() {
    hookWindow_ = kNoWindow;
    hook_ = nullptr;
}

bool Application::CallHook(const Message& m) {
    Form* window = FindForm(hookWindow_);
    if (!window) {
        ClearMessageHook();
        return false;
    }
    // A copy: the handler may replace the slot while it runs.
    MessageHook hook = hook_;
    bool handled = false;
    if (!Guarded([&] { hook(*window, m, handled); })) handled = true;
    return handled;
}

// --- the loop -------------------------------------------------------------------

bool Application::Guarded(const std::function<void()>& fn) {
    try {
        fn();
        return true;
    } catch (const numbers::Exception& e) {
        // An overflow leaves the unit's sticky flags set; the next calculation
        // must start from clean settings.
        numbers::ResetFloatingPointSettings();
        ShowException(e);
        return false;
    } catch (const std::exception& e) {
        // Not one of ours (out of memory, a library's own error): reported the
        // same way, so that no handler's failure ends the program.
        numbers::ResetFloatingPointSettings();
        ShowException(numbers::Exception(e.what()));
        return false;
    }
}

void Application::Terminate(int exitCode) { queue_.PostQuit(exitCode); }

bool Application::RunOneTurn() {
    std::optional<Message> m = queue_.Take();
    if (!m) {
        Idle();
        return false;
    }
    ProcessMessage(*m);
    return true;
}

void Application::Run() {
    if (Form* main = MainForm()) main->Show();
    TurnWhile([this] { return !terminated_; });
}

void Application::TurnWhile(const std::function<bool()>& running) {
    while (running()) {
        if (RunOneTurn()) continue;
        if (!running()) break;
        host_->PumpEvents(queue_, true);
        // Nothing will ever answer on a host whose input is all posted already.
        if (queue_.Empty() && !host_->CanWait()) break;
    }
}

bool Application::ProcessMessages(int maxTurns) {
    host_->PumpEvents(queue_, false);
    for (int turns = 0; !terminated_;) {
        if (queue_.Empty()) host_->PumpEvents(queue_, false);
        if (queue_.Empty()) break;
        if (++turns > maxTurns) return false;
        RunOneTurn();
    }
    Idle();
    return true;
}

void Application::ProcessMessage(Message m) {
    if (m.code == WM_QUIT) {
        terminated_ = true;
        exitCode_ = int(m.wParam);
        return;
    }
    // Keys and clicks that come after a paste wait for the pasted text.
    if (clipboard_.HoldBack({}, m)) return;
    ++messageDepth_;
    bool handled = false;
    // A nested modal loop does not consult the hook.
    if (modalDepth_ == 0 && hook_) handled = CallHook(m);
    if (!handled) {
        Form* target = RouteTarget(m);
        const bool input = IsKeyboard(m.code) || IsMouse(m.code);
        if (input && (!target || !target->Enabled() || !target->Visible())) {
            handled = true;
        } else if (target && IsKeyboard(m.code) && !capture_) {
            const auto stages = [&] {
                return ProcessEditCommand(*target, m) || ProcessDialogKey(*target, m) || ProcessDialogChar(*target, m);
            };
            bool taken = false;
            if (!Guarded([&] { taken = stages(); })) taken = true;
            handled = taken;
        }
    }
    if (!handled) {
        if (std::optional<Message> ch = TranslateKey(m)) queue_.PostNext(*ch);
        Deliver(m);
    }
    --messageDepth_;
    if (messageDepth_ == 0) FlushDeferred();
}

// Keys go to the modal box while one is up, otherwise to the window they were
// typed in, or to the active window when that one is gone or hidden; the
// mouse goes to the control holding the capture.
Form* Application::RouteTarget(const Message& m) const {
    if (IsKeyboard(m.code)) {
        if (!modalForms_.empty()) return FindForm(modalForms_.back());
        Form* f = FindForm(m.target);
        return f && f->Visible() ? f : ActiveForm();
    }
    if (IsMouse(m.code) && capture_) return &capture_->ParentForm();
    return FindForm(m.target);
}

void Application::Deliver(const Message& m) {
    switch (m.code) {
        case WM_SETTINGCHANGE:
            // A settings file caught half-written or mistyped must not stop
            // the program: the mark stays, and the user is told why.
            if (const std::string problem = ReadRegionalSettings(); !problem.empty())
                std::fprintf(stderr, "regional settings not read: %s; the decimal symbol stays '%c'\n", problem.c_str(),
                             numbers::DecimalMark);
            return;
        case WM_SELECTIONTEXT: DeliverSelectionText(m); return;
        case WM_ENDSESSION:
            terminated_ = true;
            exitCode_ = 0;
            return;
        case WM_CLOSE:
            // The task list's Close reaches the hidden window, which passes it on.
            if (m.target == handle_) {
                if (Form* main = MainForm()) Guarded([&] { main->Close(); });
                return;
            }
            break;
        default: break;
    }
    if (Form* target = RouteTarget(m)) Guarded([&] { target->Dispatch(m); });
}

// The form that asked gets the text first (unless it is gone); then the
// input kept back meanwhile goes next, in its order, ahead of anything that
// came since.
void Application::DeliverSelectionText(const Message& m) {
    std::optional<platform::Clipboard::Answer> answer = clipboard_.TakeAnswer({}, m);
    if (!answer) return;
    if (FindForm(answer->requester) && answer->onText) Guarded([&] { answer->onText(answer->text); });
    for (auto it = answer->held.rbegin(); it != answer->held.rend(); ++it) queue_.PostNext(*it);
}

void Application::Idle() {
    const std::vector<Form*> forms = forms_;
    for (Form* f : forms)
        if (FindForm(f->Handle()) == f) f->PaintPending();
}

// --- destruction ----------------------------------------------------------------

void Application::DeferDelete(PlatformKey, std::unique_ptr<Component> c) { deferred_.push_back(std::move(c)); }

void Application::FlushDeferred() {
    while (!deferred_.empty()) {
        std::unique_ptr<Component> last = std::move(deferred_.back());
        deferred_.pop_back();
        last.reset();
    }
}

void Application::Shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    const std::vector<Form*> forms = forms_;
    for (Form* f : forms)
        if (FindForm(f->Handle()) == f) f->Hide();
    ClearMessageHook();
    DestroyComponents();
    FlushDeferred();
}

// --- error reports --------------------------------------------------------------

void Application::ShowException(const numbers::Exception& e) {
    if (capture_) {
        Form& holder = capture_->ParentForm();
        holder.Dispatch(MessageFor(holder.Handle(), WM_CANCELMODE));
        capture_ = nullptr;
    }
    Form* main = MainForm();
    ShowBox({handle_, Title(), ExceptionBoxText(e.Message())}, main ? main->Handle() : kNoWindow);
}

void Application::ShowApplicationError(const numbers::Exception& e, std::string_view modulePath,
                                       std::uintptr_t address) {
    ShowBox({kNoWindow, std::string(kApplicationErrorCaption),
             ApplicationErrorText(e.ClassName(), modulePath, address, e.Message())},
            kNoWindow);
}

void Application::ShowBox(const MessageBoxRequest& request, WindowHandle transientFor) {
    const WindowHandle previouslyActive = activeForm_;
    std::vector<WindowHandle> disabled;
    for (Form* f : forms_) {
        if (f->Visible() && f->Enabled()) {
            f->SetEnabled(false);
            disabled.push_back(f->Handle());
        }
    }
    if (!host_->AnswerMessageBox(request)) {
        auto& box = Create<MessageBoxForm>(request.caption, request.text, transientFor);
        const WindowHandle h = box.Handle();
        RunModal(box);
        if (Form* alive = FindForm(h)) alive->Destroy();
    }
    for (WindowHandle h : disabled)
        if (Form* f = FindForm(h)) f->SetEnabled(true);
    if (Form* f = FindForm(previouslyActive); f && f->Visible()) ActivateForm({}, *f);
}

ModalResult Application::RunModal(Form& form) {
    const WindowHandle h = form.Handle();
    form.ModalBegin();
    modalForms_.push_back(h);
    ++modalDepth_;
    form.Show();
    auto running = [&] {
        Form* f = FindForm(h);
        return f && f->ModalResult() == ModalResult::None && !terminated_;
    };
    TurnWhile(running);
    --modalDepth_;
    modalForms_.erase(std::remove(modalForms_.begin(), modalForms_.end(), h), modalForms_.end());
    Form* f = FindForm(h);
    if (!f) return ModalResult::None;
    const ModalResult result = f->ModalResult();
    f->ModalEnd();
    f->Hide();
    return result;
}

}  // namespace platform
