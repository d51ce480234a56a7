#pragma once
// Real windows on a Wayland compositor, through libwayland-client with
// nothing in between: the host of choice on a Wayland session.
//
// Implemented:
//  - windows as xdg-shell toplevels: create, show, hide, activate, title,
//    the app id (the desktop entry's name), the owned windows and boxes the
//    children of their owners, fixed sizes (the minimum and the maximum
//    size the same, which tiling compositors float at that size), close
//    requests; title bars by the compositor where it offers them
//    (xdg-decoration), else by libdecor
//  - pixels: each window's in shared-memory buffers the form's pixels are
//    copied into, only the painted rectangle each time, committed no faster
//    than the compositor asks for frames; at the output's scale, so that a
//    scaled output shows the windows at their full density
//  - keys through xkbcommon with the compositor's key map: the virtual keys
//    of host/x11's key map, the X keycode and keysym of each key for what
//    watches the keyboard, dead keys and compose sequences from the locale's
//    compose table, auto-repeat at the compositor's rate
//  - the left and middle mouse buttons and motion; the pointer from the
//    cursor theme
//  - the clipboard and the primary selection (WaylandSelections.h)
//  - the keyboard given to a window through xdg-activation where the
//    compositor has it
//  - the end of the session (SIGTERM, SIGHUP, SIGINT), changes of the
//    regional settings (the per-user locale.conf), the wake from any thread
//  - the compositor going away at any moment: one line on standard error,
//    and the program ends with code 1
// Not implemented:
//  - placing windows: the compositor places them; the frame's extents are
//    those of libdecor's title bar (24 units), as no compositor tells them
//  - window icons and the task list's name (no protocol of Debian 12's has them)
//  - input methods (text-input-v3), fractional scales (the next integer
//    scale is drawn and the compositor scales it down)
//  - the right mouse button, the wheel, touch

#include <memory>
#include <string>
#include <string_view>

#include "platform/hostapi/Host.h"

namespace platform {

class WaylandHost final : public Host {
public:
    // Connects to the compositor WAYLAND_DISPLAY names.  On failure returns
    // null and sets `error` to what went wrong and what to do about it.
    // `appName` starts the lines the host writes on standard error;
    // `appId` is the desktop entry's name, which the compositor knows the
    // program by (empty: `appName`).
    static std::unique_ptr<WaylandHost> Create(std::string_view appName, std::string_view appId, std::string& error);
    ~WaylandHost() override;
    WaylandHost(const WaylandHost&) = delete;
    WaylandHost& operator=(const WaylandHost&) = delete;

    ScreenInfo Screen() const override;
    FontEngine& Fonts() override;

    void CreateWindow(WindowHandle w, const HostWindowOptions& options) override;
    void DestroyWindow(WindowHandle w) override;
    void SetTitle(WindowHandle w, std::string_view title) override;
    void SetOuterPosition(WindowHandle w, Point outerTopLeft) override;
    void SetClientSize(WindowHandle w, Size client) override;
    void SetIcon(WindowHandle w, const Bitmap& icon) override;
    void Show(WindowHandle w) override;
    void Hide(WindowHandle w) override;
    void Activate(WindowHandle w) override;
    FrameExtents Frame(WindowHandle w) const override;
    void Present(WindowHandle w, const PixelBuffer& pixels, Rect painted) override;
    void PumpEvents(MessageQueue& queue, bool wait) override;
    void WakeFromAnyThread() override;
    bool HasSelection(Selection selection) const override;
    bool OfferText(Selection selection, std::string_view utf8) override;
    bool RequestText(Selection selection, WindowHandle requester, std::uint32_t request, std::size_t maxBytes) override;
    SelectionText TakeSelectionText(std::uint32_t request) override;

    struct State;  // everything the host holds, in WaylandHost.cpp

private:
    explicit WaylandHost(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace platform
