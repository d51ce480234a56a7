#pragma once
// The visible windows of a headless application as a desktop shows them:
// each window's own pixels, exactly as it painted them, in a plain frame with
// its title bar, back to front, on a desktop background cropped to the
// windows.  The frames are ours (no window manager draws them headless);
// everything inside them is the program's.

#include "platform/gfx/PixelBuffer.h"
#include "platform/host/headless/HeadlessHost.h"

namespace docs {

// The frame the pictures draw; give it to the host (SetFrame) before the
// windows are created, so that their positions leave room for it.
inline constexpr platform::FrameExtents kPictureFrame{4, 24, 4, 4};

platform::PixelBuffer DrawDesktop(platform::HeadlessHost& host, int margin);

}  // namespace docs
