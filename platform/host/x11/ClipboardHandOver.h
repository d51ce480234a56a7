#pragma once
// The clipboard handed to the desktop's clipboard manager when the program
// ends, as the freedesktop.org clipboard-manager convention has it: the
// owner asks the CLIPBOARD_MANAGER selection's owner to SAVE_TARGETS, and
// answers the manager's requests for the text until the manager says it has
// it.  Without a manager, the copy ends with the program, as X has it.

#include <X11/Xlib.h>

#include <chrono>
#include <functional>
#include <span>

namespace platform::x11 {

class ClipboardHandOver {
public:
    // Long enough for a manager to take a number; short enough that an end
    // of the program never waits on a manager that does not answer.
    static constexpr std::chrono::milliseconds kLimit{1000};

    // `answer` answers one request to `owner`, the clipboard's owner window.
    ClipboardHandOver(Display* display, Window owner, std::function<void(const XSelectionRequestEvent&)> answer);

    // True when a manager took `targets`; false when there is none, it
    // refused, or `limit` passed.  Every other event read meanwhile is
    // dropped: the program is ending.
    bool Run(std::span<const Atom> targets, std::chrono::milliseconds limit = kLimit);

private:
    Display* display_;
    Window owner_;
    std::function<void(const XSelectionRequestEvent&)> answer_;
};

}  // namespace platform::x11
