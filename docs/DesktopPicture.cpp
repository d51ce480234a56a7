/*
 * Composes one picture from the windows a headless host lists. A first pass pairs each window with
 * its outer rectangle, frame included; the union of those rectangles sizes the picture. A second
 * pass paints each frame and then the window's presented pixels inside it, so later windows cover
 * earlier ones.
 */
#include "docs/DesktopPicture.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "platform/gfx/Painter.h"

namespace docs {

using namespace platform;

namespace {

constexpr Color kDesktop{0, 128, 128};
constexpr Color kActiveTitle{0, 0, 128};
constexpr Color kInactiveTitle{128, 128, 128};
constexpr Color kTitleText{255, 255, 255};

struct Placed {
    WindowHandle handle;
    const HeadlessHost::WindowState* state;
    Rect outer;
};

// Copies width times height pixels in one run, so the buffer's rows must be contiguous.
Bitmap AsBitmap(const PixelBuffer& pixels) {
    const std::uint32_t* data = pixels.Data();
    return {pixels.Width(), pixels.Height(),
            std::vector<std::uint32_t>(data, data + std::size_t(pixels.Width()) * std::size_t(pixels.Height()))};
}

void DrawFrame(Painter& p, const Placed& w, bool active, const FontFace& titleFont, const FontFace& boxFont) {
    const Rect outer{0, 0, w.outer.width, w.outer.height};
    p.FillRect(outer, SystemColors::kBtnFace);
    p.RaisedEdge(outer);
    // With a frame top of 24 the bar is 20 high and covers rows 3 to 22, which leaves row 23 free
    // above the client area.
    const Rect bar{3, 3, outer.width - 6, kPictureFrame.top - 4};
    p.FillRect(bar, active ? kActiveTitle : kInactiveTitle);
    p.AlignedText(titleFont, {bar.left + 4, bar.top, bar.width - 28, bar.height}, w.state->options.title, kTitleText,
                  TextAlign::Left);
    const Rect closeBox{bar.Right() - 18, bar.top + 2, 16, bar.height - 4};
    p.PushButton(closeBox, boxFont, "x", {});
}

}  // namespace

PixelBuffer DrawDesktop(HeadlessHost& host, int margin) {
    std::vector<Placed> backToFront;
    for (WindowHandle w : host.ZOrder()) {
        const HeadlessHost::WindowState* state = host.Window(w);
        if (!state || !state->presented) throw std::runtime_error("a visible window has painted nothing");
        const FrameExtents f = host.Frame(w);
        const Size client = state->options.clientSize;
        const Point at = state->options.outerPosition;
        // Inserting at the front reverses the host's order, so the window listed first is painted
        // last.
        backToFront.insert(
            backToFront.begin(),
            Placed{w, state, {at.x, at.y, f.left + client.width + f.right, f.top + client.height + f.bottom}});
    }
    // Must come before front() below, which needs at least one element.
    if (backToFront.empty()) throw std::runtime_error("no window is visible");

    Rect box = backToFront.front().outer;
    for (const Placed& w : backToFront) box = Union(box, w.outer);
    PixelBuffer picture(box.width + 2 * margin, box.height + 2 * margin, kDesktop);
    // Shifts desktop coordinates into the picture: with margin 12 and a leftmost window at x 100,
    // the offset is -88 and that window starts at 12.
    Painter desktop(picture, picture.Bounds(), {margin - box.left, margin - box.top});

    const auto titleFont = host.Fonts().Open({"MS Sans Serif", 13, true});
    const auto boxFont = host.Fonts().Open({"MS Sans Serif", 11, true});
    for (const Placed& w : backToFront) {
        Painter window = desktop.Sub(w.outer);
        DrawFrame(window, w, w.handle == host.ActiveWindow(), *titleFont, *boxFont);
        const FrameExtents f = host.Frame(w.handle);
        // The offset comes from the host's frame but the title bar's height from kPictureFrame, so
        // they line up only if the host was given that frame.
        window.DrawBitmap(AsBitmap(*w.state->presented), {f.left, f.top});
    }
    return picture;
}

}  // namespace docs
