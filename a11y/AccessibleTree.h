#pragma once
// The accessible view of an application's forms and controls, for any form
// built from a layout: the application at the root, each visible window a
// child of it, each visible control a child of its window in tab order.
// Everything is read from the live objects at the moment it is asked for, on
// the GUI thread; an object that has been destroyed is no longer found, and
// its number is never reused.
//
// As the application's observer the tree turns the forms' changes into
// Events for its listener.  Actions are queued and run from the loop's idle
// turn, as a message would run them, so that a click that opens a modal box
// never runs inside the request that asked for it.

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "a11y/Accessible.h"
#include "platform/forms/FormObserver.h"
#include "platform/hostapi/Message.h"
#include "platform/gfx/Geometry.h"

namespace platform {
class Application;
class Control;
class Form;
}  // namespace platform

namespace a11y {

// A caption as it is spoken: without the accelerator marks and the blanks
// around it.
std::string SpokenCaption(std::string_view caption);
// The accelerator letter of a caption in the desktop's notation ("<Alt>d"), or empty.
std::string AcceleratorBinding(std::string_view caption);

class AccessibleTree final : public platform::FormObserver {
public:
    // Becomes the application's observer until it is destroyed.
    AccessibleTree(platform::Application& app, std::string applicationName);
    ~AccessibleTree() override;
    AccessibleTree(const AccessibleTree&) = delete;
    AccessibleTree& operator=(const AccessibleTree&) = delete;

    using Listener = std::function<void(const Event&)>;
    void SetListener(Listener listener) { listener_ = std::move(listener); }
    bool Listening() const { return bool(listener_); }
    // Tells the listener again which window is active and which control has
    // its focus, for a listener that came after they changed.
    void RepeatActivation();
    // Runs on every idle turn of the loop, before the queued actions.
    void SetIdleWork(std::function<void()> work) { idleWork_ = std::move(work); }

    bool Exists(Id id) const;
    // The application has no parent: nullopt for it and for what does not exist.
    std::optional<Id> Parent(Id id) const;
    std::vector<Id> Children(Id id) const;
    // -1 for the application and for what does not exist.
    int IndexInParent(Id id) const;

    Role RoleOf(Id id) const;
    std::string Name(Id id) const;
    std::string Description(Id id) const;
    StateSet States(Id id) const;

    std::vector<ActionInfo> Actions(Id id) const;
    // Queues the action; false when there is no such action or the object
    // cannot do it now (hidden, disabled, behind a modal box).
    bool DoAction(Id id, int index);
    // Moves the keyboard focus to the object; false when it cannot take it.
    bool GrabFocus(Id id);

    // In screen pixels; nullopt for the application.
    std::optional<platform::Rect> Extents(Id id) const;
    // The deepest child of `id` that holds the screen point, or nullopt.
    std::optional<Id> ChildAtPoint(Id id, platform::Point screen) const;

    // For a bridge whose window system names windows, not objects: the
    // object of a live window, and the window an object is in (kNoWindow for
    // the application and for what does not exist).
    std::optional<Id> WindowObject(platform::WindowHandle window) const;
    platform::WindowHandle WindowOf(Id id) const;

    // Objects with a text: labels, displays, a message box's text.
    bool HasText(Id id) const;
    std::string Text(Id id) const;

    const std::string& ApplicationName() const { return applicationName_; }

    // Runs what DoAction queued; the idle turn calls it.
    void RunPendingActions();

    // platform::FormObserver
    void OnFormEvent(const platform::FormEvent& e) override;
    void OnControlEvent(const platform::ControlEvent& e) override;
    void OnIdle() override;

private:
    struct Entry {
        platform::WindowHandle form = platform::kNoWindow;
        const platform::Control* control = nullptr;
        bool messageText = false;  // a message box's text, which is no control
    };
    struct Object {
        platform::Form* form = nullptr;
        platform::Control* control = nullptr;
        bool messageText = false;
    };

    std::optional<Object> Resolve(Id id) const;
    Id IdOf(const platform::Form& f) const;
    Id IdOf(const platform::Control& c) const;
    Id MessageTextId(const platform::Form& f) const;
    std::vector<platform::Form*> VisibleForms() const;
    std::vector<Id> FormChildren(const platform::Form& f) const;
    void Forget(const platform::Form& f);
    void Emit(Event e);
    void EmitState(Id source, State state, bool on);
    bool Announced(const platform::Form& f) const;

    platform::Application* app_;
    std::string applicationName_;
    Listener listener_;
    std::function<void()> idleWork_;
    // Numbers are given when an object is first asked about.
    mutable Id nextId_ = kApplication + 1;
    mutable std::unordered_map<Id, Entry> entries_;
    mutable std::unordered_map<platform::WindowHandle, Id> formIds_;
    mutable std::unordered_map<platform::WindowHandle, Id> textIds_;
    mutable std::unordered_map<const platform::Control*, Id> controlIds_;
    // Windows whose activation was announced: the focus events of the others wait for it.
    std::vector<platform::WindowHandle> announcedActive_;
    std::deque<Id> pendingActions_;
};

}  // namespace a11y
