#pragma once
// What SDL2 offers no call for: window-manager hints set with Xlib on the
// window SDL made.  Each is a no-op where the window is not an X11 window
// (Wayland, other systems) or the build has no Xlib.

#include <optional>

#include "platform/Host.h"

struct SDL_Window;

namespace platform::x11 {

// Whether a window manager runs on the window's screen (EWMH check window).
bool WindowManagerRunning(SDL_Window* window);

// _NET_WM_STATE skip-taskbar and skip-pager, written on the unmapped window.
// A window manager drops the state when a window is withdrawn, so this is
// needed before every show, not only at creation.
void MarkSkipTaskbar(SDL_Window* window);

// _NET_WM_WINDOW_TYPE_DIALOG, for message boxes.
void MarkDialog(SDL_Window* window);

// Which title-bar actions the window manager offers (Motif hints): close and
// move always, resize, minimize and maximize as given.
void SetAllowedActions(SDL_Window* window, bool resizable, bool minimize, bool maximize);

// The frame the window manager puts around the window (_NET_FRAME_EXTENTS).
// For a window not yet mapped it asks the window manager for its estimate
// first and waits briefly for the answer.  None when nothing is known.
std::optional<FrameExtents> FrameExtentsOf(SDL_Window* window, bool mapped);

}  // namespace platform::x11
