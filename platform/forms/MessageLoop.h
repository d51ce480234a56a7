#pragma once
// The GUI thread's message loop: the queue, the one hook slot, the mouse
// capture, the modal loops nested in it, and the destruction deferred until
// the running message is done.
//
// Each turn, per message (none: the idle work, painting every form that
// changed, then wait):
//  1. the quit message ends the loop;
//  2. while a paste's text is awaited, keys and clicks wait behind it
//     (Clipboard.h, a second at the most); while a key filter is set (an
//     assistive technology), each key waits for its answer and the input
//     behind it waits too (KeyGate.h); both go on in their order;
//  3. the hook sees the message (AppMessageHook), unless a modal loop runs;
//  4. the form's copy and paste keys (OnEditCommand), then its dialog keys
//     (Tab, arrows, Enter, Escape, accelerators), unless the mouse is
//     captured;
//  5. a key-down is translated into a character message, taken next;
//  6. the message is dispatched.
// Every handler, the idle painting included, runs inside the error guard
// (ErrorReporter.h): an escaped error becomes the error box and the program
// goes on.

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/forms/FormMessage.h"
#include "platform/forms/KeyGate.h"
#include "platform/hostapi/Message.h"
#include "platform/hostapi/MessageQueue.h"
#include "platform/forms/ModalResult.h"

namespace platform {

class Clipboard;
class Component;
class Control;
class ErrorReporter;
class Form;
class FormRegistry;
class Host;

class MessageLoop {
public:
    // `applicationWindow`: the hidden window, whose close request closes the main form.
    // While `clipboard` awaits a pasted text, input waits with it.
    MessageLoop(Host& host, FormRegistry& forms, ErrorReporter& errors, Clipboard& clipboard,
                WindowHandle applicationWindow);
    ~MessageLoop();

    // --- turning -------------------------------------------------------------
    // Turns until the quit message (or the end of the session).
    void Run();
    // Handles everything queued (and everything that causes) and returns;
    // false when maxTurns were used up first, which means a loop keeps posting.
    bool ProcessMessages(int maxTurns);
    // One turn: takes one message and handles it, or with none queued does
    // the idle work; false when there was no message.
    bool RunOneTurn();
    // Runs the form in a nested loop (the hook is not consulted) until its
    // ModalResult is set, the form is gone or the loop ends; returns it.
    ModalResult RunModal(Form& form);
    // Posts the quit message.
    void Terminate(int exitCode) { queue_.PostQuit(exitCode); }
    bool Terminated() const { return terminated_; }
    int ExitCode() const { return exitCode_; }

    // --- the hook slot -------------------------------------------------------
    using MessageHook = std::function<void(Form& window, const Message& m, bool& handled)>;
    // One slot: the handler and the window it is called on, held by handle.
    void SetHook(WindowHandle window, MessageHook handler);
    void ClearHook();
    WindowHandle HookWindow() const { return hookWindow_; }

    // --- the key filter ------------------------------------------------------
    // Keys go to `filter` before anything else sees them (null: none); see
    // KeyGate.  Taking it away lets every held key go on.
    void SetKeyFilter(KeyFilter* filter) { gate_.SetFilter(filter, queue_); }
    // The filter's answer about the key it was asked about last.
    void AnswerKey(bool consumed) { gate_.Answer(consumed, queue_); }

    // --- the mouse capture ---------------------------------------------------
    Control* Capture() const { return capture_; }
    void SetCapture(Control* c) { capture_ = c; }
    void ReleaseCapture() { capture_ = nullptr; }
    // The holder's form is told to cancel its mode, and the capture ends.
    void CancelCapture();

    // --- destruction ---------------------------------------------------------
    // Whether a message is being handled (destruction is deferred until it is done).
    bool InMessage() const { return messageDepth_ > 0; }
    // Runs fn as a message's handler runs: guarded, destruction deferred until it is done.
    bool Perform(const std::function<void()>& fn);
    // Runs at the end of every idle turn, after the painting.
    void SetIdleWork(std::function<void()> work) { idleWork_ = std::move(work); }
    // Runs when the host announces that the desktop's settings changed
    // (WM_SETTINGCHANGE): what to read again is the application's business.
    void SetSettingsChanged(std::function<void()> reread) { settingsChanged_ = std::move(reread); }
    // Runs `job` once, on an idle turn after what was painted has gone to the
    // host and nothing waits: work wanted soon, but not at the cost of a
    // frame or an input.  One job a turn, in the order given.
    void WhenIdle(std::function<void()> job) { idleJobs_.push_back(std::move(job)); }
    // The form has something to paint or re-lay (said once until it paints):
    // the idle turn goes only to such forms, however many there are.
    void WantPaint(WindowHandle form) { paintWanted_.push_back(form); }
    void DeferDelete(std::unique_ptr<Component> c);
    void FlushDeferred();
    // The form leaves the application: the hook slot and the capture it holds go with it.
    void FormGone(Form& f);

private:
    void ProcessMessage(const Message& m);
    bool CallHook(const Message& m);
    bool TakeDialogKey(Form& target, const FormMessage& m);
    void Deliver(const Message& m, const std::optional<FormMessage>& typed);
    void DeliverSelectionText(const Message& m);
    // Turns, waiting for the host when nothing is queued, while running() holds.
    void TurnWhile(const std::function<bool()>& running);
    Form* RouteTarget(const Message& m) const;
    void Idle();
    void RunIdleJob();

    Host* host_;
    FormRegistry* forms_;
    ErrorReporter* errors_;
    Clipboard* clipboard_;
    WindowHandle applicationWindow_;
    MessageQueue queue_;
    KeyGate gate_;
    WindowHandle hookWindow_ = kNoWindow;
    MessageHook hook_;
    Control* capture_ = nullptr;
    int messageDepth_ = 0;
    std::function<void()> idleWork_;
    std::function<void()> settingsChanged_;
    std::deque<std::function<void()>> idleJobs_;
    std::vector<WindowHandle> paintWanted_;
    std::vector<WindowHandle> modalForms_;  // innermost last
    bool terminated_ = false;
    int exitCode_ = 0;
    std::vector<std::unique_ptr<Component>> deferred_;
};

}  // namespace platform
