#pragma once
// Real windows on an X server, through Xlib, with nothing in between: the
// host of choice wherever an X display is named.
//
// Implemented:
//  - windows: create, show, hide, activate, move, resize (sizeable forms
//    only), title, icon; the main window alone in the task list, the others
//    transient for it (dialogs for their owner) and marked as dialogs; the
//    window class (WM_CLASS), the task list's name of the program
//    (WM_ICON_NAME), the window-manager actions a form's border allows, the
//    close box (WM_DELETE_WINDOW) and the window manager's ping; an owned
//    window on the task list while it is minimised
//  - the frame's extents as the window manager announces them (property
//    events, never waited for), of a shown window or of one not shown yet;
//    until then those of a window decorated alike; none without a window
//    manager
//  - pixels: each window's in memory shared with the server (MIT-SHM),
//    which the form paints into and each present puts only the painted
//    rectangle of; ordinary memory and puts where the server is elsewhere
//  - keys through XKB and the X input method: the key map of X11KeyMap.h,
//    dead keys and compose sequences, input-method servers (ibus, fcitx)
//    through XIM on a thread and connection of their own, never waited for
//    longer than a bound (XimServerThread.h); the character a key gives as
//    Latin-1; Alt keys as system keys; auto-repeat told apart by the server,
//    or where it cannot, by the one event after a release (AutoRepeat.h)
//  - the left mouse button and motion, with the pointer held by the window
//    while the button is (the server's own grab); the middle button
//  - the clipboard and the primary selection (X11Selections.h): offers
//    owned by a window of their own, reads on a thread and connection of
//    their own, within kSelectionAnswerLimit; the clipboard handed to the
//    desktop's clipboard manager at the end (ClipboardHandOver.h)
//  - close requests, the end of the session (SIGTERM, SIGHUP, SIGINT),
//    changes of the regional settings (the per-user locale.conf)
//  - the screen's size (of the default screen), the density and the work
//    area as the desktop publishes them (DesktopDensity.h, ScreenMetrics.h),
//    read again, the part it names, when it announces a change, at most
//    every 250 ms (DesktopRefresh.h)
// Not implemented:
//  - a default visual that is not true colour of 15, 16, 24 or 30 bits (a
//    colour map: Create fails and says what is needed)
//  - the input method's pre-edit drawn in the window (the method draws it)
//  - the middle and right mouse buttons, the wheel, touch

#include <memory>
#include <string>
#include <string_view>

#include "platform/hostapi/Host.h"

namespace platform {

class X11Host final : public Host {
public:
    // Opens the display DISPLAY names.  On failure returns null and sets
    // `error` to what went wrong and what to do about it (a display that
    // answers but whose screen this host cannot draw on included).  `appName`
    // is the windows' class name (WM_CLASS), under which the desktop groups
    // the program.
    static std::unique_ptr<X11Host> Create(std::string_view appName, std::string& error);
    ~X11Host() override;
    X11Host(const X11Host&) = delete;
    X11Host& operator=(const X11Host&) = delete;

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
    std::unique_ptr<PixelMemory> WindowMemory(WindowHandle w, Size size) override;
    void Present(WindowHandle w, const PixelBuffer& pixels, Rect painted) override;
    void PumpEvents(MessageQueue& queue, bool wait) override;
    void WakeFromAnyThread() override;
    bool HasSelection(Selection selection) const override;
    bool OfferText(Selection selection, std::string_view utf8) override;
    bool RequestText(Selection selection, WindowHandle requester, std::uint32_t request, std::size_t maxBytes) override;
    SelectionText TakeSelectionText(std::uint32_t request) override;

    struct State;  // everything the host holds, in X11Host.cpp

private:
    explicit X11Host(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace platform
