#pragma once
// XSETTINGS: the settings a desktop's settings manager publishes on the X
// server (GNOME's, Xfce's, KDE's), in a property of the window that owns the
// screen's _XSETTINGS_S<n> selection.

#include <X11/Xlib.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/host/x11/XSettingsBlob.h"

namespace platform::x11 {

// The window of the screen's settings manager; None when no manager runs.
Window XSettingsOwner(Display* display, int screen);

// The manager's settings blob; empty when there is none to read.
std::vector<unsigned char> ReadXSettings(Display* display, Window owner);

}  // namespace platform::x11
