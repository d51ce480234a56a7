#pragma once
// What SDL2 offers no call for: window-manager hints set with Xlib on the
// window SDL made.  Each is a no-op where the window is not an X11 window
// (Wayland, other systems) or the build has no Xlib.

#include <optional>
#include <string_view>

#include "platform/Host.h"

struct SDL_Window;

namespace platform::x11 {

// Xlib ends the process on any protocol error, and SDL 2.26 races with the
// window manager and with itself: it asks about the frame of a window being
// hidden, which the window manager may have destroyed a moment before, and
// its wake-up messages can reach a window destroyed at exit.  From this call
// on, errors about windows that no longer exist are ignored and other errors
// are reported on standard error; none ends the program.  Called before
// SDL_Init, so that SDL chains its own handler to this one and puts it back
// when it closes the display.
void SurviveVanishedWindows();

// Whether a window manager runs on the window's screen (EWMH check window).
bool WindowManagerRunning(SDL_Window* window);

// _NET_WM_STATE skip-taskbar and skip-pager, written on the unmapped window.
// A window manager drops the state when a window is withdrawn, so this is
// needed before every show, not only at creation.
void MarkSkipTaskbar(SDL_Window* window);

// The window's icon name (_NET_WM_ICON_NAME in UTF-8, WM_ICON_NAME in the
// classic encoding), which task lists and pagers show in place of its title.
// Empty: both removed, so that they fall back to the title.
void SetIconName(SDL_Window* window, std::string_view name);

// _NET_WM_WINDOW_TYPE_DIALOG, for message boxes.
void MarkDialog(SDL_Window* window);

// Which title-bar actions the window manager offers (Motif hints): move
// always, resize, minimize and maximize as given, and close and the window
// menu with the system menu (which without it takes minimize and maximize
// away too).  Some window managers (openbox) draw all their buttons whatever
// the decorations say, and go by the functions only.
void SetAllowedActions(SDL_Window* window, bool resizable, bool systemMenu, bool minimize, bool maximize);

// Puts an unmapped window where its frame is to go: the window manager takes
// the window's own position as its frame's.  (SDL, once it knows the frame,
// moves the window by it, as if the position were the client area's, also
// when it only resizes a fixed-size window.)  False where the window is no
// X11 window.
bool PlaceUnmapped(SDL_Window* window, Point outerTopLeft);

// The X server time of the user's last key press or click in the window
// (_NET_WM_USER_TIME, which SDL keeps); 0 when unknown.
unsigned long UserTime(SDL_Window* window);

// Asks the window manager to activate the window, as the application's
// request made at the server time `userTime` (_NET_ACTIVE_WINDOW).  A window
// manager that prevents focus stealing refuses a request older than the
// user's last input, so the time is that of the user's last input anywhere
// in the program, which may be a window since hidden (an error box's OK).
void RequestActivation(SDL_Window* window, unsigned long userTime);

// The frame the window manager puts around the window (_NET_FRAME_EXTENTS).
// For a window not yet mapped it asks the window manager for its estimate
// first and waits briefly for the answer.  None when nothing is known.
std::optional<FrameExtents> FrameExtentsOf(SDL_Window* window, bool mapped);

}  // namespace platform::x11
