#pragma once
// What an outside watcher (an accessibility bridge, a recorder) learns of the
// windows and controls as they change.  The application calls its one
// observer on the GUI thread, after each change has been made; an observer
// only reads, and must not change forms or controls from inside a call.

#include <string_view>

namespace platform {

class Control;
class Form;

struct FormEvent {
    enum class Kind {
        Shown,
        Hidden,
        Activated,
        Deactivated,
        TitleChanged,
        EnabledChanged,
        Destroyed,  // still registered, about to be taken out
    };
    Kind kind;
    Form& form;
};

struct ControlEvent {
    enum class Kind {
        FocusGained,
        FocusLost,
        TextChanged,  // a caption or a display's text; `previous` is the old one
        VisibleChanged,
        EnabledChanged,
        Destroyed,  // still in its form's list, about to be taken out
    };
    Kind kind;
    Control& control;
    std::string_view previous = {};
};

class FormObserver {
public:
    virtual ~FormObserver() = default;
    virtual void OnFormEvent(const FormEvent&) {}
    virtual void OnControlEvent(const ControlEvent&) {}
    // The loop has nothing queued and is about to wait; also from inside a
    // modal loop.
    virtual void OnIdle() {}
};

}  // namespace platform
