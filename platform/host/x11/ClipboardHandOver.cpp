/*
 * Asks the clipboard manager to save the listed targets, then runs its own event loop until the
 * manager reports back or time runs out. The manager's requests for the data arrive in that loop
 * and go to the callback.
 */
#include "platform/host/x11/ClipboardHandOver.h"

#include <X11/Xatom.h>
#include <poll.h>

#include <cerrno>
#include <utility>

namespace platform::x11 {

ClipboardHandOver::ClipboardHandOver(Display* display, Window owner,
                                     std::function<void(const XSelectionRequestEvent&)> answer)
    : display_(display), owner_(owner), answer_(std::move(answer)) {}

bool ClipboardHandOver::Run(std::span<const Atom> targets, std::chrono::milliseconds limit) {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point deadline = Clock::now() + limit;
    const Atom manager = XInternAtom(display_, "CLIPBOARD_MANAGER", False);
    const Atom save = XInternAtom(display_, "SAVE_TARGETS", False);
    if (XGetSelectionOwner(display_, manager) == None) return false;
    // The targets to keep, in a property of the owner's window that the
    // manager reads.
    XChangeProperty(display_, owner_, save, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(targets.data()), int(targets.size()));
    XConvertSelection(display_, manager, save, save, owner_, CurrentTime);
    XFlush(display_);
    for (;;) {
        // Events Xlib has already read no longer make the socket readable, so the queue is emptied
        // before poll sleeps.
        while (XEventsQueued(display_, QueuedAfterReading) > 0) {
            XEvent e;
            XNextEvent(display_, &e);
            if (e.type == SelectionRequest && e.xselectionrequest.owner == owner_) {
                answer_(e.xselectionrequest);
                XFlush(display_);
            } else if (e.type == SelectionNotify && e.xselection.requestor == owner_ &&
                       e.xselection.selection == manager) {
                return e.xselection.property != None;
            }
            // Checked after each event too, so a steady stream of them cannot outlast the limit.
            if (Clock::now() >= deadline) return false;
        }
        // Rounded up: with 0.4 ms left, poll waits 1 ms instead of the loop ending early on 0.
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        if (left <= 0) return false;
        pollfd fd{ConnectionNumber(display_), POLLIN, 0};
        // After a signal or a timeout the loop goes round and works out the time left anew.
        if (poll(&fd, 1, int(left)) < 0 && errno != EINTR) return false;
    }
}

}  // namespace platform::x11
