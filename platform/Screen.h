#pragma once
// The screen: its size in pixels, its density and its work area, read from
// the host each time they are asked for.  The host keeps them fixed while a
// message is handled, so a window is built at one density; one opened after
// the desktop's scale changed takes the new one.

#include "platform/Host.h"

namespace platform {

// Whether a window manager's frame leaves a window room on a screen of that
// size: no side negative, and the two sides of each axis together at most
// half of it.  The numbers come from a property any client may set; a frame
// past that is no frame a screen can have.
bool FrameFitsScreen(const FrameExtents& frame, int screenWidth, int screenHeight);

class Screen {
public:
    explicit Screen(const Host& host) : host_(&host) {}

    int Width() const { return host_->Screen().width; }
    int Height() const { return host_->Screen().height; }
    // Logical pixels per inch; a failed reading counts as 96.
    int PixelsPerInch() const;
    // Where windows should keep to: the desktop's work area on the screen, or
    // the whole screen when the desktop names none, or one less than half
    // the screen in width or height (no panel takes that much: it is a
    // number any client may have set).
    Rect WorkArea() const;
    TitleBarInfo TitleBar() const { return host_->Screen().titleBar; }

    static constexpr int kDefaultPixelsPerInch = 96;

private:
    const Host* host_;
};

}  // namespace platform
