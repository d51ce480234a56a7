#pragma once
// A window's pixels as the X server takes them, in memory shared with the
// server (MIT-SHM) where it allows, so that a put sends only the
// rectangle's position and the server copies from this memory itself; else
// in ordinary memory, sent with each put.  On a 24-bit screen in our layout
// (XRGB8888 rows without padding) the form paints straight into it; on any
// other true-colour screen the form paints into rows of its own and each put
// converts the rectangle it sends.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>

#include "platform/gfx/Geometry.h"
#include "platform/host/x11/PixelFormat.h"

namespace platform::x11 {

class X11Image {
public:
    // Whether the display's screen is true colour, in which layout, and
    // whether it takes shared memory (the server is on this machine and may
    // attach our segments).  Asked once per display: the first attach is
    // checked with a round trip.
    struct Support {
        Display* display = nullptr;
        Visual* visual = nullptr;  // null: the display takes no image of ours
        int depth = 0;
        bool shared = false;
        PixelFormat format;
        std::shared_ptr<const PixelConverter> converter;  // null where the format is ours
        std::string why;  // with no visual: what the screen is that we cannot draw on
    };
    static Support Probe(Display* display);

    // An image of `size` (at least 1 x 1); null when no memory is left.
    static std::unique_ptr<X11Image> Create(const Support& support, Size size);
    // Frees the memory; Detach must have run while the display was open.
    ~X11Image();
    X11Image(const X11Image&) = delete;
    X11Image& operator=(const X11Image&) = delete;

    std::uint32_t* Data() {
        return converter_ ? pixels_.data() : reinterpret_cast<std::uint32_t*>(image_->data);
    }
    Size Dimensions() const { return {image_->width, image_->height}; }
    bool Shared() const { return shared_; }

    // Sends `area` of the image (clipped to it) to the same place of `window`.
    void Put(Drawable window, GC gc, Rect area);
    // Tells the server to let go of the shared memory; after it the image
    // is ordinary memory that puts send whole.
    void Detach();

private:
    X11Image() = default;

    Display* display_ = nullptr;
    XImage* image_ = nullptr;
    XShmSegmentInfo segment_{};
    bool shared_ = false;
    // The form's own rows, where the server's format is not ours.
    std::shared_ptr<const PixelConverter> converter_;
    std::vector<std::uint32_t> pixels_;
};

// Puts `area` of a buffer the image does not hold (a form that keeps its
// own pixels), sent with the request.
void PutPixels(const X11Image::Support& support, Drawable window, GC gc, const std::uint32_t* pixels, Size size,
               Rect area);

}  // namespace platform::x11
