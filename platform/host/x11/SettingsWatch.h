#pragma once
// Which X events tell that the desktop's density or work area may have
// changed: a new settings blob, resources loaded with xrdb, a settings
// manager starting or ending, panels coming and going.

#include <X11/Xlib.h>

namespace platform::x11 {

// What an event says is stale, one bit a property read apart.
enum DesktopPart : unsigned {
    kNoPart = 0,
    kXSettingsPart = 1,  // the settings manager's blob, or the manager itself
    kResourcesPart = 2,  // RESOURCE_MANAGER
    kWorkAreaPart = 4,   // _NET_WORKAREA, _NET_CURRENT_DESKTOP
};

class SettingsWatch {
public:
    // Adds the events it needs to those the connection already selects on
    // the root window and on the settings manager's window.
    SettingsWatch(Display* display, int screen);
    SettingsWatch(const SettingsWatch&) = delete;
    SettingsWatch& operator=(const SettingsWatch&) = delete;

    // What `e` makes stale (kNoPart: it is no such event); follows the
    // settings manager when a new one starts or the old one ends.
    unsigned Affects(const XEvent& e);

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
