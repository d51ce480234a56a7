#pragma once
// Real windows through SDL2 (X11, Wayland and the other systems SDL runs on),
// with software window surfaces: the pixels on screen are the form's buffer.
// SDL is process-wide, so there is at most one SdlHost at a time.
//
// Implemented:
//  - windows: create, show, hide, activate, move, resize (sizeable forms
//    only), title, icon; the main window alone in the task list, the others
//    transient for it (dialogs for their owner) and marked as dialogs, and
//    on the task list while minimised
//  - the frame's extents as the window manager announced them (SDL reads
//    them from its property events); until then those of a window decorated
//    alike; none without a window manager; on Wayland libdecor's title bar
//    (24 units: SDL does not tell it)
//  - the task list's name of the program (WM_ICON_NAME), the window class
//    (WM_CLASS), the window-manager actions a form's border allows
//  - keys through the key map (tests/platform/host/sdl_keymap_test.cpp), the
//    character a key gives from SDL's text input (one byte: Latin-1), Alt
//    keys as system keys; on X11 the keys are read on a connection of the
//    host's own (X11KeyInput.h), each in the same time however many wait,
//    and put among the clicks by the server's time
//  - input taken a bounded share per pump, so that a burst of keys leaves
//    the close box, the signals and the painting their turn
//  - the left mouse button and motion, with the pointer captured while held;
//    the middle button
//  - the clipboard and, on X11 and Wayland, the primary selection
//    (SdlSelections.h: SDL's own, but X11 is read on a thread of its own)
//  - presents of only the rectangle the form painted
//  - close requests, the end of the session (SIGTERM, SIGHUP, SIGINT), changes of the
//    regional settings (SDL's locale event and the per-user locale.conf)
//  - the screen's size of display 0; its density as the desktop sets it
//    (X11: XSETTINGS, the X resources, the server's resolution; Wayland: the
//    output's scale, also as the pixels in each of its units) and its work
//    area (_NET_WORKAREA), read again between
//    messages, so that a window opened after a change takes the new ones
//  - Wayland: the form's pixels on the window's surface at the output's full
//    density (SDL has no software surface there), mouse positions in the
//    form's pixels, owned windows and boxes the children of their owners
//    (xdg_toplevel parent), the app id the desktop entry's name; activation
//    through SDL's xdg-activation where the compositor offers it
//  - a window that cannot be drawn: a message on standard error and the end
//    of the program with exit code 1
// Not implemented:
//  - the X11 hints on Wayland or without Xlib: the windows still work; the
//    task list may then show the window title instead of the program's name
//  - on Wayland: placing a window (the compositor places it), the size of
//    the title bar as libdecor draws it (taken as its cairo plugin's),
//    panels (the work area is the output)
//  - more than one display
//  - on Wayland, input methods beyond SDL's committed text: no composition
//    window (on X11 the keys go through the X input method, X11KeyInput.h);
//    characters outside Latin-1 are dropped everywhere
//  - the right mouse button, the wheel, touch
//  - hardware-accelerated rendering (the surfaces are software on purpose)

#include <memory>
#include <string>
#include <string_view>

#include "platform/hostapi/Host.h"

namespace platform {

class SdlHost final : public Host {
public:
    // Opens the display.  On failure returns null and sets `error` to what
    // went wrong and what to do about it, for main() to print before it exits
    // with code 1.  `appName` is the windows' class name (WM_CLASS on X11),
    // under which the desktop groups and names the program; `desktopEntry`
    // the desktop entry's name (without ".desktop"), which is the app id on
    // Wayland (empty: `appName`).
    static std::unique_ptr<SdlHost> Create(std::string_view appName, std::string& error,
                                           std::string_view desktopEntry = {});
    ~SdlHost() override;
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    ScreenInfo Screen() const override;
    FontEngine& Fonts() override;

    void CreateWindow(WindowHandle w, const HostWindowOptions& options) override;
    void DestroyWindow(WindowHandle w) override;
    void SetTitle(WindowHandle w, std::string_view title) override;
    void SetOuterPosition(WindowHandle w, Point outerTopLeft) override;
    void SetClientSize(WindowHandle w, Size client) override;
    void SetIcon(WindowHandle w, const Bitmap& icon) override;
    void SetTaskListName(WindowHandle w, std::string_view name) override;
    void Show(WindowHandle w) override;
    void Hide(WindowHandle w) override;
    void Activate(WindowHandle w) override;
    FrameExtents Frame(WindowHandle w) const override;
    void Present(WindowHandle w, const PixelBuffer& pixels, Rect painted) override;
    void WakeFromAnyThread() override;
    void PumpEvents(MessageQueue& queue, bool wait) override;
    bool HasSelection(Selection selection) const override;
    bool OfferText(Selection selection, std::string_view utf8) override;
    bool RequestText(Selection selection, WindowHandle requester, std::uint32_t request, std::size_t maxBytes) override;
    SelectionText TakeSelectionText(std::uint32_t request) override;

    struct State;  // everything the host holds, in SdlHost.cpp

private:
    explicit SdlHost(std::unique_ptr<State> state);
    static void PrepareStartUp();
    void WatchFrame(WindowHandle w, const HostWindowOptions& options);
    std::unique_ptr<State> state_;
};

}  // namespace platform
