#pragma once
// Window-manager hints and questions on the X11 host's windows.  Every call
// is a no-op on a window without a display.  Xlib's types stay out of this
// header, so that the host's other files do not see its macros.

#include <optional>
#include <string_view>

#include "platform/hostapi/Host.h"

struct _XDisplay;

namespace platform::x11 {

// A window of an open display connection.
struct XWindow {
    _XDisplay* display = nullptr;
    unsigned long window = 0;  // its XID
    explicit operator bool() const { return display != nullptr && window != 0; }
};

// Xlib ends the process on any protocol error, and windows vanish under a
// program: a window manager destroys its frame while we still ask about it.
// From this call on, errors about windows that no longer exist (and about
// the focus given to a window the window manager has not shown yet) are
// ignored and other errors are reported on standard error; none ends the
// program.
void SurviveVanishedWindows();

// Whether a window manager runs on the display's default screen (EWMH check window).
bool WindowManagerRunning(_XDisplay* display);

// _NET_WM_STATE skip-taskbar and skip-pager, written on the unmapped window.
// A window manager drops the state when a window is withdrawn, so this is
// needed before every show, not only at creation.
void MarkSkipTaskbar(XWindow w);

// A shown window put on the task list, or taken off it again, by asking the
// window manager (_NET_WM_STATE skip-taskbar and skip-pager).
void SetListed(XWindow w, bool listed);

// Whether the window manager holds the window minimised (WM_STATE iconic).
bool Minimised(XWindow w);

// The window's icon name (_NET_WM_ICON_NAME in UTF-8, WM_ICON_NAME in the
// classic encoding), which task lists and pagers show in place of its title.
// Empty: both removed, so that they fall back to the title.
void SetIconName(XWindow w, std::string_view name);

// The title (_NET_WM_NAME in UTF-8, WM_NAME in the classic encoding).
void SetTitle(XWindow w, std::string_view title);

// The icon task lists and title bars show (_NET_WM_ICON), opaque.
void SetIcon(XWindow w, const Bitmap& icon);

// _NET_WM_WINDOW_TYPE_DIALOG, for message boxes.
void MarkDialog(XWindow w);

// Which title-bar actions the window manager offers (Motif hints): move
// always, resize, minimize and maximize as given, and close and the window
// menu with the system menu (which without it takes minimize and maximize
// away too).  Some window managers (openbox) draw all their buttons whatever
// the decorations say, and go by the functions only.
void SetAllowedActions(XWindow w, bool resizable, bool systemMenu, bool minimize, bool maximize);

// Asks the window manager to activate the window, as the application's
// request made at the server time `userTime` (_NET_ACTIVE_WINDOW).  A window
// manager that prevents focus stealing refuses a request older than the
// user's last input, so the time is that of the user's last input anywhere
// in the program, which may be a window since hidden (an error box's OK).
// `currentActive` is the program's window active now, if any.
void RequestActivation(XWindow w, unsigned long userTime, unsigned long currentActive = 0);

// Asks the window manager for the frame it will put around a window that is
// not mapped yet.  It answers by setting _NET_FRAME_EXTENTS, which arrives
// as a property event; nothing here waits for it.
void RequestFrameExtents(XWindow w);

// The frame the window manager last announced for the window
// (_NET_FRAME_EXTENTS); none when it has announced none.
std::optional<FrameExtents> ReadFrameExtents(XWindow w);

}  // namespace platform::x11
