#pragma once
// Real windows through SDL2 (X11, Wayland and the other systems SDL runs on),
// with software window surfaces: the pixels on screen are the form's buffer.
// SDL is process-wide, so there is at most one SdlHost at a time.

#include <memory>
#include <string>
#include <string_view>

#include "platform/Host.h"

namespace platform {

class SdlHost final : public Host {
public:
    // Opens the display.  On failure returns null and sets `error` to what
    // went wrong and what to do about it, for main() to print before it exits
    // with code 1.  `appName` is the windows' class name (WM_CLASS on X11),
    // under which the desktop groups and names the program.
    static std::unique_ptr<SdlHost> Create(std::string_view appName, std::string& error);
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
    void Present(WindowHandle w, const PixelBuffer& pixels) override;
    void PumpEvents(MessageQueue& queue, bool wait) override;

    struct State;   // everything the host holds, in SdlHost.cpp

private:
    explicit SdlHost(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace platform
