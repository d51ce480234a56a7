#include "platform/host/x11/SettingsWatch.h"

#include <X11/Xatom.h>

#include <string>

#include "platform/host/x11/XSettings.h"

namespace platform::x11 {

SettingsWatch::SettingsWatch(Display* display, int screen)
    : display_(display),
      root_(RootWindow(display, screen)),
      selection_(XInternAtom(display, ("_XSETTINGS_S" + std::to_string(screen)).c_str(), False)),
      settings_(XInternAtom(display, "_XSETTINGS_SETTINGS", False)),
      managerMessage_(XInternAtom(display, "MANAGER", False)),
      workArea_(XInternAtom(display, "_NET_WORKAREA", False)),
      currentDesktop_(XInternAtom(display, "_NET_CURRENT_DESKTOP", False)) {
    // The resources live on the first screen's root, the rest on this one's;
    // a new manager announces itself there with a MANAGER message.
    SelectOn(RootWindow(display, 0), PropertyChangeMask);
    SelectOn(root_, PropertyChangeMask | StructureNotifyMask);
    FollowManager();
}

void SettingsWatch::SelectOn(Window w, long mask) {
    XWindowAttributes a{};
    const long had = XGetWindowAttributes(display_, w, &a) ? a.your_event_mask : 0;
    XSelectInput(display_, w, had | mask);
}

// Under a grab, so that the manager cannot go between being found and being
// watched (the settings protocol asks for it).
void SettingsWatch::FollowManager() {
    XGrabServer(display_);
    manager_ = XGetSelectionOwner(display_, selection_);
    if (manager_ != None) SelectOn(manager_, PropertyChangeMask | StructureNotifyMask);
    XUngrabServer(display_);
    XFlush(display_);
}

unsigned SettingsWatch::Affects(const XEvent& e) {
    switch (e.type) {
        case PropertyNotify:
            if (e.xproperty.window == manager_) return e.xproperty.atom == settings_ ? kXSettingsPart : kNoPart;
            if (e.xproperty.atom == XA_RESOURCE_MANAGER) return kResourcesPart;
            return e.xproperty.atom == workArea_ || e.xproperty.atom == currentDesktop_ ? kWorkAreaPart : kNoPart;
        case ClientMessage:
            if (e.xclient.window != root_ || e.xclient.message_type != managerMessage_ ||
                Atom(e.xclient.data.l[1]) != selection_)
                return kNoPart;
            FollowManager();
            return kXSettingsPart;
        case DestroyNotify:
            if (manager_ == None || e.xdestroywindow.window != manager_) return kNoPart;
            FollowManager();
            return kXSettingsPart;
        default: return kNoPart;
    }
}

}  // namespace platform::x11
