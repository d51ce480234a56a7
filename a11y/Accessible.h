#pragma once
// What assistive technology is told about one object of the program: its
// role, its states, its actions and the events that change them.  The words
// are the toolkit-neutral ones; a bridge maps them to its protocol's numbers.

#include <bitset>
#include <cstdint>
#include <initializer_list>
#include <string>

namespace a11y {

// Objects are named by number; 0 is the application, which is always there.
// A number is never given to a second object.
using Id = std::uint32_t;
inline constexpr Id kApplication = 0;

enum class Role {
    Application,
    Frame,   // a top-level window
    Dialog,  // a dialog window
    Alert,   // a message box
    PushButton,
    Label,
    Image,
    Text,  // a read-only text field: a display
};

enum class State {
    Active,  // the window has the keyboard
    Enabled,
    Sensitive,
    Focusable,
    Focused,
    Showing,  // visible and its window on screen
    Visible,
    Default,  // the button Enter clicks
    Modal,
    SingleLine,
    ReadOnly,
    Count,
};

class StateSet {
public:
    StateSet() = default;
    StateSet(std::initializer_list<State> states) {
        for (State s : states) Set(s);
    }
    bool Has(State s) const { return bits_.test(std::size_t(s)); }
    void Set(State s, bool on = true) { bits_.set(std::size_t(s), on); }
    friend bool operator==(const StateSet&, const StateSet&) = default;

private:
    std::bitset<std::size_t(State::Count)> bits_;
};

struct ActionInfo {
    std::string name;         // "click"
    std::string description;  // in words
    // The keys that do it, in the desktop's accelerator notation ("<Alt>d");
    // empty when none.
    std::string keyBinding;
};

struct Event {
    enum class Kind {
        ChildAdded,    // child joined source's children at index
        ChildRemoved,  // child left them from index
        StateChanged,  // state is now `on`
        NameChanged,
        TextRemoved,   // text (all of it) left the object
        TextInserted,  // text (all of it) is the object's now
        WindowCreated,
        WindowDestroyed,
        WindowActivated,
        WindowDeactivated,
        // text is news the user should hear now, though nothing moved the
        // focus to source (a display's new value); child is the object with
        // the keyboard focus in source's window, kApplication when none.
        Announcement,
    };
    Kind kind = Kind::StateChanged;
    Id source = kApplication;
    Id child = kApplication;
    int index = 0;
    State state = State::Count;
    bool on = false;
    std::string text;
};

}  // namespace a11y
