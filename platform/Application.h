#pragma once
// The application object: its hidden window and title, the main form, the
// message loop with its one hook slot, the per-message error guard and the
// two error reports.  One per process; it owns the main form, which owns the
// rest.
//
// Each turn of the loop: take a message (none: idle work and painting, then
// wait); the quit message ends the loop; the hook sees the message first; then
// the dialog keys of the form it is for (not while the mouse is captured);
// then a key-down is translated into a character message, taken next; then
// the message is dispatched.  Every handler runs inside a guard that turns an
// escaped numbers::Exception into the error box.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "numbers/Exception.h"
#include "platform/Clipboard.h"
#include "platform/Component.h"
#include "platform/Host.h"
#include "platform/Message.h"
#include "platform/MessageQueue.h"
#include "platform/ModalResult.h"
#include "platform/PlatformKey.h"
#include "platform/Screen.h"
#include "platform/gfx/Bitmap.h"

namespace platform {

class Control;
class Form;

class Application : public Component {
public:
    explicit Application(Host& host);
    ~Application() override;

    Application* App() override { return this; }
    Host& GetHost() { return *host_; }
    FontEngine& Fonts() { return host_->Fonts(); }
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
    Form* MainForm() const;

    // --- the loop ---------------------------------------------------------
    // Shows the main form, then turns until the quit message.
    void Run();
    // Handles everything queued (and everything that causes) and returns;
    // false when maxTurns were used up first, which means a loop keeps posting.
    bool ProcessMessages(int maxTurns = 100000);
    // One turn of the loop: takes one message and handles it, or with none
    // queued does the idle work; false when there was no message.
    bool RunOneTurn();
    bool Terminated() const { return terminated_; }
    int ExitCode() const { return exitCode_; }
    // Posts the quit message.
    void Terminate(int exitCode = 0);
    // Shutdown: every form hidden at once, then the owned components destroyed
    // newest first.  The destructor does it if nobody did.
    void Shutdown();

    // --- the hook slot ----------------------------------------------------
    using MessageHook = std::function<void(Form& window, const Message& m, bool& handled)>;
    // One slot: the handler and the window it is called on, held by handle
    // so that it can never reach a destroyed window; destroying that window
    // empties the slot.
    void SetMessageHook(Form& window, MessageHook handler);
    template <class T>
    void SetMessageHook(T& window, void (T::*method)(const Message&, bool&)) {
        SetMessageHook(window, [method](Form& f, const Message& m, bool& h) { (static_cast<T&>(f).*method)(m, h); });
    }
    void ClearMessageHook();
    WindowHandle MessageHookWindow() const { return hookWindow_; }

    // --- error reports ----------------------------------------------------
    // Report A: the modal box owned by the hidden window, captioned with the
    // title, the message and ".", the stop icon and OK.
    void ShowException(const numbers::Exception& e);
    // Report B: the unowned, task-modal "Application Error" box.
    void ShowApplicationError(const numbers::Exception& e, std::string_view modulePath, std::uintptr_t address);
    // Runs a form modally in a nested loop (the hook is not consulted) until
    // its ModalResult is set; returns it.
    ModalResult RunModal(Form& form);

    // --- windows, focus and the mouse --------------------------------------
    Form* FindForm(WindowHandle w) const;
    const std::vector<Form*>& Forms() const { return forms_; }
    Form* ActiveForm() const { return FindForm(activeForm_); }
    Control* Capture() const { return capture_; }
    void SetCapture(PlatformKey, Control* c) { capture_ = c; }
    void ReleaseCapture(PlatformKey) { capture_ = nullptr; }

    // Whether a message is being handled (destruction is deferred until it is done).
    bool InMessage() const { return messageDepth_ > 0; }
    void DeferDelete(PlatformKey, std::unique_ptr<Component> c);

    // For forms (the key keeps form classes out).
    WindowHandle RegisterForm(PlatformKey, Form& f);
    void UnregisterForm(PlatformKey, Form& f);
    std::string UniqueFormName(PlatformKey, std::string_view base) const;
    // In front and active, as the window manager's activation makes it.
    void ActivateForm(PlatformKey, Form& f);
    void FormActivated(PlatformKey, Form& f);
    void FormDeactivated(PlatformKey, Form& f);
    void FormHidden(PlatformKey, Form& f);
    // The form's host window exists now.
    void FormWindowCreated(PlatformKey, Form& f);
    // The guard: runs fn, reporting an escaped numbers::Exception; false if one escaped.
    bool Guarded(const std::function<void()>& fn);

private:
    void ProcessMessage(Message m);
    bool CallHook(const Message& m);
    void Deliver(const Message& m);
    void DeliverSelectionText(const Message& m);
    // Turns, waiting for the host when nothing is queued, while running() holds.
    void TurnWhile(const std::function<bool()>& running);
    Form* RouteTarget(const Message& m) const;
    void Idle();
    void FlushDeferred();
    void ShowBox(const MessageBoxRequest& request, WindowHandle transientFor);
    void PassTaskListName();

    Host* host_;
    MessageQueue queue_;
    platform::Screen screen_;
    platform::Clipboard clipboard_;
    WindowHandle handle_;
    WindowHandle nextHandle_;
    std::string title_;
    Bitmap icon_;
    WindowHandle mainForm_ = kNoWindow;
    std::vector<Form*> forms_;              // live forms, creation order
    std::vector<WindowHandle> activation_;  // most recently active last
    WindowHandle activeForm_ = kNoWindow;
    Control* capture_ = nullptr;
    WindowHandle hookWindow_ = kNoWindow;
    MessageHook hook_;
    int messageDepth_ = 0;
    int modalDepth_ = 0;
    std::vector<WindowHandle> modalForms_;  // innermost last
    bool terminated_ = false;
    int exitCode_ = 0;
    bool shutDown_ = false;
    std::vector<std::unique_ptr<Component>> deferred_;
};

}  // namespace platform
