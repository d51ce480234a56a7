#pragma once
// The application object: its hidden window and title, the main form, and
// the one object the program talks to.  One per process; it owns the main
// form, which owns the rest.  Its three jobs are classes of their own: the
// registry of forms (FormRegistry), the message loop with its hook slot
// (MessageLoop) and the error guard with its boxes (ErrorReporter).

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "numbers/Exception.h"
#include "platform/forms/Badge.h"
#include "platform/forms/Clipboard.h"
#include "platform/forms/Component.h"
#include "platform/forms/ErrorReporter.h"
#include "platform/forms/FormObserver.h"
#include "platform/forms/FormRegistry.h"
#include "platform/hostapi/Message.h"
#include "platform/forms/MessageLoop.h"
#include "platform/forms/ModalResult.h"
#include "platform/forms/Screen.h"
#include "platform/gfx/Bitmap.h"

namespace platform {

class Button;
class Control;
class FontEngine;
class Form;
class Host;

class Application : public Component {
public:
    explicit Application(Host& host);
    ~Application() override;

    Application* App() override { return this; }
    Host& GetHost() { return *host_; }
    FontEngine& Fonts();
    const platform::Screen& Screen() const { return screen_; }
    // Copy and paste between programs.
    platform::Clipboard& Clipboard() { return clipboard_; }

    // --- the hidden application window ------------------------------------
    WindowHandle Handle() const { return handle_; }
    void SetTitle(std::string_view title);
    // Read back from the hidden window: at most 255 characters.
    std::string Title() const;
    void SetIcon(Bitmap icon);
    const Bitmap& Icon() const { return icon_; }

    // Creates a form owned by the application.  The first such form is the main form.
    template <class T, class... Args>
    T& CreateForm(Args&&... args) {
        return Create<T>(std::forward<Args>(args)...);
    }
    Form* MainForm() const { return forms_.Find(forms_.Main()); }

    // --- the loop (see MessageLoop) ---------------------------------------
    // Shows the main form, then turns until the quit message.
    void Run();
    bool ProcessMessages(int maxTurns = 100000) { return loop_.ProcessMessages(maxTurns); }
    bool RunOneTurn() { return loop_.RunOneTurn(); }
    ModalResult RunModal(Form& form) { return loop_.RunModal(form); }
    bool Terminated() const { return loop_.Terminated(); }
    int ExitCode() const { return loop_.ExitCode(); }
    // Posts the quit message.
    void Terminate(int exitCode = 0) { loop_.Terminate(exitCode); }
    // Shutdown: every form hidden at once, then the owned components destroyed
    // newest first.  The destructor does it if nobody did.
    void Shutdown();

    // --- the key filter (see MessageLoop) ---------------------------------
    void SetKeyFilter(KeyFilter* filter) { loop_.SetKeyFilter(filter); }
    void AnswerKey(bool consumed) { loop_.AnswerKey(consumed); }

    // --- the hook slot ----------------------------------------------------
    using MessageHook = MessageLoop::MessageHook;
    // One slot: the handler and the window it is called on, held by handle
    // so that it can never reach a destroyed window; destroying that window
    // empties the slot.
    void SetMessageHook(Form& window, MessageHook handler);
    template <class T>
    void SetMessageHook(T& window, void (T::*method)(const Message&, bool&)) {
        SetMessageHook(window, [method](Form& f, const Message& m, bool& h) { (static_cast<T&>(f).*method)(m, h); });
    }
    void ClearMessageHook() { loop_.ClearHook(); }
    WindowHandle MessageHookWindow() const { return loop_.HookWindow(); }

    // --- error reports (see ErrorReporter) --------------------------------
    bool Guarded(const std::function<void()>& fn) { return errors_.Guarded(fn); }
    // Runs fn as the loop runs a message's handler: inside the guard, with
    // the destruction of components deferred until it is done.  For work
    // that arrives from outside the message queue.
    bool Perform(const std::function<void()>& fn) { return loop_.Perform(fn); }
    // Runs `job` once, when the loop is idle with its frames sent (see
    // MessageLoop::WhenIdle).
    void WhenIdle(std::function<void()> job) { loop_.WhenIdle(std::move(job)); }

    // --- the observer -----------------------------------------------------
    // One observer (or none), told of the forms' changes and called on every
    // idle turn; it must outlive its setting or be cleared.
    void SetObserver(FormObserver* observer) {
        observer_ = observer;
        loop_.SetIdleWork([this] {
            if (observer_) observer_->OnIdle();
        });
    }
    FormObserver* Observer() const { return observer_; }
    void Notify(const FormEvent& e) {
        if (observer_) observer_->OnFormEvent(e);
    }
    void Notify(const ControlEvent& e) {
        if (observer_) observer_->OnControlEvent(e);
    }
    void ShowException(const numbers::Exception& e) { errors_.ShowException(e); }
    void ShowApplicationError(const numbers::Exception& e, std::string_view modulePath, std::uintptr_t address) {
        errors_.ShowApplicationError(e, modulePath, address);
    }

    // --- windows, focus and the mouse --------------------------------------
    Form* FindForm(WindowHandle w) const { return forms_.Find(w); }
    // The live forms, creation order, as they are now.
    std::vector<Form*> Forms() const { return forms_.Forms(); }
    Form* ActiveForm() const { return forms_.Find(forms_.Active()); }
    Control* Capture() const { return loop_.Capture(); }

    // Whether a message is being handled (destruction is deferred until it is done).
    bool InMessage() const { return loop_.InMessage(); }

    // --- the platform's own calls, each for the one class that makes them ---
    // A pressed button holds the mouse until it is let go.
    void SetCapture(Badge<Button>, Control* c) { loop_.SetCapture(c); }
    void ReleaseCapture(Badge<Button>) { loop_.ReleaseCapture(); }
    // A component destroyed inside a message lives until the message is done.
    void DeferDelete(Badge<Component>, std::unique_ptr<Component> c) { loop_.DeferDelete(std::move(c)); }
    // A form's life in the application (the keys keep form classes out).
    std::string UniqueFormName(Badge<Form>, std::string_view base) const { return forms_.UniqueName(base); }
    WindowHandle RegisterForm(Badge<Form>, Form& f);
    // The form has something to paint or re-lay: the next idle turn asks it.
    void WantPaint(Badge<Form>, WindowHandle h) { loop_.WantPaint(h); }
    // The form's host window exists now.
    void FormWindowCreated(Badge<Form>, Form& f);
    void UnregisterForm(Badge<Form>, Form& f);
    // In front and active, as the window manager's activation makes it.
    void ActivateForm(Badge<Form>, Form& f) { Activate(f); }
    void FormActivated(Badge<Form>, Form& f) { Activated(f); }
    void FormDeactivated(Badge<Form>, Form& f) { Deactivated(f); }
    void FormHidden(Badge<Form>, Form& f);
    // A control leaves its form: a capture it holds ends.
    void ControlRetired(Badge<Form>, Control& c);
    // After a box, the window that was active before it is active again.
    void RestoreActivation(Badge<ErrorReporter>, Form& f) { Activate(f); }

private:
    void PassTaskListName();
    void Activate(Form& f);
    void Activated(Form& f);
    void Deactivated(Form& f);

    Host* host_;
    platform::Screen screen_;
    WindowHandle handle_;
    std::string title_;
    Bitmap icon_;
    FormRegistry forms_;
    platform::Clipboard clipboard_;
    ErrorReporter errors_;
    MessageLoop loop_;
    bool shutDown_ = false;
    FormObserver* observer_ = nullptr;
};

}  // namespace platform
