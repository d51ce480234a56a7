#include "platform/forms/MessageLoop.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "numbers/DecimalMark.h"
#include "platform/forms/Clipboard.h"
#include "platform/forms/Control.h"
#include "platform/forms/DialogKeys.h"
#include "platform/forms/EditCommands.h"
#include "platform/forms/ErrorReporter.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormMessage.h"
#include "platform/forms/FormRegistry.h"
#include "platform/hostapi/Host.h"
#include "platform/forms/KeyTranslation.h"

namespace platform {

namespace {

bool IsKeyboard(std::uint32_t code) { return IsKeyboardMessage(code); }
bool IsMouse(std::uint32_t code) { return IsMouseMessage(code); }

}  // namespace

MessageLoop::MessageLoop(Host& host, FormRegistry& forms, ErrorReporter& errors, Clipboard& clipboard,
                         WindowHandle applicationWindow)
    : host_(&host), forms_(&forms), errors_(&errors), clipboard_(&clipboard), applicationWindow_(applicationWindow) {}

MessageLoop::~MessageLoop() = default;

// --- turning --------------------------------------------------------------------

bool MessageLoop::RunOneTurn() {
    std::optional<Message> m = queue_.Take();
    if (!m) {
        Idle();
        return false;
    }
    ProcessMessage(*m);
    return true;
}

void MessageLoop::Run() {
    TurnWhile([this] { return !terminated_; });
}

void MessageLoop::TurnWhile(const std::function<bool()>& running) {
    while (running()) {
        if (RunOneTurn()) continue;
        if (!running()) break;
        // The idle turn's work may have posted messages.
        if (!queue_.Empty()) continue;
        host_->PumpEvents(queue_, true);
        // Nothing will ever answer on a host whose input is all posted already.
        if (queue_.Empty() && !host_->CanWait()) break;
    }
}

bool MessageLoop::ProcessMessages(int maxTurns) {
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

ModalResult MessageLoop::RunModal(Form& form) {
    const WindowHandle h = form.Handle();
    form.ModalBegin({});
    modalForms_.push_back(h);
    form.Show();
    auto running = [&] {
        Form* f = forms_->Find(h);
        return f && f->ModalResult() == ModalResult::None && !terminated_;
    };
    TurnWhile(running);
    std::erase(modalForms_, h);
    Form* f = forms_->Find(h);
    if (!f) return ModalResult::None;
    const ModalResult result = f->ModalResult();
    f->ModalEnd({});
    f->Hide();
    return result;
}

void MessageLoop::ProcessMessage(const Message& m) {
    if (m.code == WM_QUIT) {
        terminated_ = true;
        exitCode_ = int(m.wParam);
        return;
    }
    // Keys and clicks that come after a paste wait for the pasted text.
    if (clipboard_->HoldBack({}, m)) return;
    // Keys an assistive technology looks at first, and what comes behind them.
    if (gate_.HoldBack(m)) return;
    ++messageDepth_;
    const std::optional<FormMessage> typed = FormMessageOf(m);
    bool handled = false;
    // A nested modal loop does not consult the hook.
    if (modalForms_.empty() && hook_) handled = CallHook(m);
    if (!handled) {
        Form* target = RouteTarget(m);
        const bool input = IsKeyboard(m.code) || IsMouse(m.code);
        if (input && (!target || !target->Enabled() || !target->Visible()))
            handled = true;
        else if (target && typed && IsKeyboard(m.code) && !capture_)
            handled = TakeDialogKey(*target, *typed);
    }
    if (!handled) {
        if (std::optional<Message> ch = TranslateKey(m)) queue_.PostNext(*ch);
        Deliver(m, typed);
    }
    --messageDepth_;
    if (messageDepth_ == 0) FlushDeferred();
}

// The dialog keys and accelerators of the form; an error in a click they
// make counts as taking the key.
bool MessageLoop::TakeDialogKey(Form& target, const FormMessage& m) {
    bool taken = false;
    const bool ok = errors_->Guarded([&] {
        if (const auto* key = std::get_if<KeyMessage>(&m))
            taken = ProcessEditCommand(target, *key) || ProcessDialogKey(target, *key);
        else if (const auto* ch = std::get_if<CharMessage>(&m))
            taken = ProcessDialogChar(target, *ch);
    });
    return taken || !ok;
}

// Keys go to the modal box while one is up, otherwise to the window they were
// typed in, or to the active window when that one is gone or hidden; the
// mouse goes to the control holding the capture.
Form* MessageLoop::RouteTarget(const Message& m) const {
    if (IsKeyboard(m.code)) {
        if (!modalForms_.empty()) return forms_->Find(modalForms_.back());
        Form* f = forms_->Find(m.target);
        return f && f->Visible() ? f : forms_->Find(forms_->Active());
    }
    if (IsMouse(m.code) && capture_) return &capture_->ParentForm();
    return forms_->Find(m.target);
}

void MessageLoop::Deliver(const Message& m, const std::optional<FormMessage>& typed) {
    switch (m.code) {
        case WM_SETTINGCHANGE:
            if (settingsChanged_) errors_->Guarded([&] { settingsChanged_(); });
            return;
        case WM_SELECTIONTEXT: DeliverSelectionText(m); return;
        case WM_ENDSESSION:
            terminated_ = true;
            exitCode_ = 0;
            return;
        case WM_CLOSE:
            // The task list's Close reaches the hidden window, which passes it on.
            if (m.target == applicationWindow_) {
                if (Form* main = forms_->Find(forms_->Main())) errors_->Guarded([&] { main->Close(); });
                return;
            }
            break;
        default: break;
    }
    if (!typed) return;
    if (Form* target = RouteTarget(m)) errors_->Guarded([&] { target->Dispatch(*typed); });
}

// The form that asked gets the text first (unless it is gone); then the
// input kept back meanwhile goes next, in its order, ahead of anything that
// came since.
void MessageLoop::DeliverSelectionText(const Message& m) {
    std::optional<Clipboard::Answer> answer = clipboard_->TakeAnswer({}, m);
    if (!answer) return;
    if (forms_->Find(answer->requester) && answer->onText) errors_->Guarded([&] { answer->onText(answer->text); });
    for (auto it = answer->held.rbegin(); it != answer->held.rend(); ++it) queue_.PostNext(*it);
}

// Each form paints inside a guard of its own: an error in one form's
// painting is reported, and the others still paint.
// A form with nothing to paint or re-lay costs nothing here: an idle turn
// comes after every message, and there may be hundreds of forms.  Those
// that asked paint in the order they were made; one that asks while they
// paint is asked on the next idle turn.
void MessageLoop::Idle() {
    std::vector<WindowHandle> wanted = std::exchange(paintWanted_, {});
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    for (const WindowHandle h : wanted) {
        if (Form* f = forms_->Find(h)) errors_->Guarded([&] { f->PaintPending(); });
    }
    if (idleWork_) idleWork_();
    RunIdleJob();
}

void MessageLoop::RunIdleJob() {
    if (idleJobs_.empty() || !queue_.Empty()) return;
    // The frames just painted go out first, and whatever came meanwhile is
    // handled before the job: it waits for a later idle turn.
    host_->PumpEvents(queue_, false);
    if (!queue_.Empty()) return;
    const std::function<void()> job = std::move(idleJobs_.front());
    idleJobs_.pop_front();
    errors_->Guarded(job);
}

bool MessageLoop::Perform(const std::function<void()>& fn) {
    ++messageDepth_;
    const bool ok = errors_->Guarded(fn);
    --messageDepth_;
    if (messageDepth_ == 0) FlushDeferred();
    return ok;
}

// --- the hook -------------------------------------------------------------------

void MessageLoop::SetHook(WindowHandle window, MessageHook handler) {
    hookWindow_ = window;
    hook_ = std::move(handler);
}

void MessageLoop::ClearHook() {
    hookWindow_ = kNoWindow;
    hook_ = nullptr;
}

bool MessageLoop::CallHook(const Message& m) {
    Form* window = forms_->Find(hookWindow_);
    if (!window) {
        ClearHook();
        return false;
    }
    // A copy: the handler may replace the slot while it runs.
    MessageHook hook = hook_;
    bool handled = false;
    if (!errors_->Guarded([&] { hook(*window, m, handled); })) handled = true;
    return handled;
}

// --- capture and destruction ------------------------------------------------------

void MessageLoop::CancelCapture() {
    if (!capture_) return;
    Form& holder = capture_->ParentForm();
    holder.Dispatch(WindowMessage{WindowEvent::CancelMode, {}});
    capture_ = nullptr;
}

void MessageLoop::DeferDelete(std::unique_ptr<Component> c) { deferred_.push_back(std::move(c)); }

void MessageLoop::FlushDeferred() {
    while (!deferred_.empty()) {
        std::unique_ptr<Component> last = std::move(deferred_.back());
        deferred_.pop_back();
        last.reset();
    }
}

void MessageLoop::FormGone(Form& f) {
    if (hookWindow_ == f.Handle()) ClearHook();
    if (capture_ && &capture_->ParentForm() == &f) capture_ = nullptr;
}

}  // namespace platform
