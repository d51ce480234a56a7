#pragma once
// The screen: its size in pixels, its density and its work area, read from
// the host each time they are asked for.  The host keeps them fixed while a
// message is handled, so a window is built at one density; one opened after
// the desktop's scale changed takes the new one.

#include "platform/hostapi/Host.h"

namespace platform {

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
    // The program's pixels in a unit of the compositor's layout (1 but on a
    // scaled Wayland output).
    double PixelsPerUnit() const { return host_->Screen().pixelsPerUnit; }

    static constexpr int kDefaultPixelsPerInch = platform::kDefaultPixelsPerInch;

private:
    const Host* host_;
};

}  // namespace platform
