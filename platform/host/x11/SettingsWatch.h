#pragma once
// Which X events tell that the desktop's density or work area may have
// changed: a new settings blob, resources loaded with xrdb, a settings
// manager starting or ending, panels coming and going.

#include <X11/Xlib.h>

namespace platform::x11 {

class SettingsWatch {
public:
    // Adds the events it needs to those the connection already selects on
    // the root window and on the settings manager's window.
    SettingsWatch(Display* display, int screen);
    SettingsWatch(const SettingsWatch&) = delete;
    SettingsWatch& operator=(const SettingsWatch&) = delete;

    // Whether `e` is such an event; follows the settings manager when a new
    // one starts or the old one ends.
    bool Affects(const XEvent& e);

private:
    void SelectOn(Window w, long mask);
    void FollowManager();

    Display* display_;
    Window root_;
    Window manager_ = None;
    Atom selection_;
    Atom settings_;
    Atom managerMessage_;
    Atom workArea_;
    Atom currentDesktop_;
};

}  // namespace platform::x11
