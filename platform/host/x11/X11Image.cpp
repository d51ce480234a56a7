#include "platform/host/x11/X11Image.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <bit>
#include <cstdlib>
#include <new>

namespace platform::x11 {

namespace {

bool gTrapped = false;
int Trap(Display*, XErrorEvent*) {
    gTrapped = true;
    return 0;
}

// A segment of `bytes` attached here and marked to go once every process
// that attached it has let go (so that none outlives a crash); null when the
// system has none to give.
void* NewSegment(std::size_t bytes, int& id) {
    id = ::shmget(IPC_PRIVATE, bytes, IPC_CREAT | 0600);
    if (id < 0) return nullptr;
    void* address = ::shmat(id, nullptr, 0);
    // Linux lets the server attach a segment marked for removal while we
    // hold it; the probe below checks exactly that on each display.
    ::shmctl(id, IPC_RMID, nullptr);
    return address == reinterpret_cast<void*>(-1) ? nullptr : address;
}

// Rows of the screen's format, each padded to whole 32-bit units.
int StrideOf(const PixelFormat& format, int width) { return (width * format.BytesPerPixel() + 3) / 4 * 4; }

// What an image in the screen's format is: our pixels as they are on a
// screen in our layout, converted ones (already in the server's byte order)
// on any other.
void Describe(XImage& image, const X11Image::Support& support, Size size, char* data) {
    const PixelFormat& f = support.format;
    const int ours = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    const int other = ours == LSBFirst ? MSBFirst : LSBFirst;
    image = XImage{};
    image.width = size.width;
    image.height = size.height;
    image.format = ZPixmap;
    image.data = data;
    image.byte_order = f.swapBytes ? other : ours;
    image.bitmap_unit = 32;
    image.bitmap_bit_order = image.byte_order;
    image.bitmap_pad = 32;
    image.depth = support.depth;
    image.bytes_per_line = StrideOf(f, size.width);
    image.bits_per_pixel = f.bitsPerPixel;
    image.red_mask = f.redMask;
    image.green_mask = f.greenMask;
    image.blue_mask = f.blueMask;
}

Rect Clip(Rect area, Size size) { return Intersect(area, {0, 0, size.width, size.height}); }

}  // namespace

X11Image::Support X11Image::Probe(Display* display) {
    Support support;
    support.display = display;
    const int screen = DefaultScreen(display);
    Visual* visual = DefaultVisual(display, screen);
    VisualLayout layout;
    layout.trueColour = visual->c_class == TrueColor;
    layout.depth = DefaultDepth(display, screen);
    layout.redMask = std::uint32_t(visual->red_mask);
    layout.greenMask = std::uint32_t(visual->green_mask);
    layout.blueMask = std::uint32_t(visual->blue_mask);
    layout.serverBigEndian = ImageByteOrder(display) == MSBFirst;
    // The pixmap formats come with the connection: no round trip.
    int count = 0;
    if (XPixmapFormatValues* formats = XListPixmapFormats(display, &count)) {
        for (int i = 0; i < count; ++i)
            if (formats[i].depth == layout.depth) layout.bitsPerPixel = formats[i].bits_per_pixel;
        XFree(formats);
    }
    const std::optional<PixelFormat> format = FormatOf(layout, support.why);
    if (!format) return support;
    support.visual = visual;
    support.depth = layout.depth;
    support.format = *format;
    if (!format->IsOurs()) support.converter = std::make_shared<const PixelConverter>(*format);
    if (!XShmQueryExtension(display)) return support;
    // A server elsewhere, or one that may not read our memory, refuses the
    // attach: try one, and wait for the answer.
    XShmSegmentInfo probe{};
    probe.shmaddr = static_cast<char*>(NewSegment(4, probe.shmid));
    if (!probe.shmaddr) return support;
    probe.readOnly = False;
    XSync(display, False);
    gTrapped = false;
    XErrorHandler previous = XSetErrorHandler(Trap);
    const bool attached = XShmAttach(display, &probe) != 0;
    XSync(display, False);
    XSetErrorHandler(previous);
    support.shared = attached && !gTrapped;
    if (support.shared) XShmDetach(display, &probe);
    ::shmdt(probe.shmaddr);
    return support;
}

std::unique_ptr<X11Image> X11Image::Create(const Support& support, Size size) {
    if (!support.visual) return nullptr;
    size.width = std::max(size.width, 1);
    size.height = std::max(size.height, 1);
    std::unique_ptr<X11Image> image(new X11Image);
    image->display_ = support.display;
    if (support.converter) {
        image->converter_ = support.converter;
        try {
            image->pixels_.assign(std::size_t(size.width) * std::size_t(size.height), 0);
        } catch (const std::bad_alloc&) {
            return nullptr;
        }
    }
    const int stride = StrideOf(support.format, size.width);
    const std::size_t bytes = std::size_t(stride) * std::size_t(size.height);
    if (support.shared) {
        XImage* x = XShmCreateImage(support.display, support.visual, unsigned(support.depth), ZPixmap, nullptr,
                                    &image->segment_, unsigned(size.width), unsigned(size.height));
        if (x && x->bytes_per_line == stride && x->bits_per_pixel == support.format.bitsPerPixel) {
            image->segment_.shmaddr = static_cast<char*>(NewSegment(bytes, image->segment_.shmid));
            image->segment_.readOnly = False;
            if (image->segment_.shmaddr && XShmAttach(support.display, &image->segment_)) {
                // Once the server holds the segment it outlives our letting
                // go of it (an image replaced at once, by a form that
                // resizes as it is made); until then it would not.
                XSync(support.display, False);
                x->data = image->segment_.shmaddr;
                image->image_ = x;
                image->shared_ = true;
                return image;
            }
            if (image->segment_.shmaddr) ::shmdt(image->segment_.shmaddr);
            image->segment_ = XShmSegmentInfo{};
        }
        if (x) {
            x->obdata = nullptr;
            XDestroyImage(x);
        }
    }
    char* data = static_cast<char*>(std::calloc(bytes, 1));
    if (!data) return nullptr;
    auto* x = static_cast<XImage*>(std::calloc(1, sizeof(XImage)));
    if (!x) {
        std::free(data);
        return nullptr;
    }
    Describe(*x, support, size, data);
    XInitImage(x);
    image->image_ = x;
    return image;
}

X11Image::~X11Image() {
    if (!image_) return;
    if (segment_.shmaddr) {
        ::shmdt(segment_.shmaddr);
        image_->data = nullptr;
    }
    // XShmCreateImage pointed obdata at our segment record, which is no
    // allocation of its own.
    image_->obdata = nullptr;
    XDestroyImage(image_);
}

void X11Image::Put(Drawable window, GC gc, Rect area) {
    const Rect r = Clip(area, Dimensions());
    if (r.Empty()) return;
    if (converter_) converter_->ConvertArea(pixels_.data(), image_->width, r, image_->data, image_->bytes_per_line);
    if (shared_)
        XShmPutImage(display_, window, gc, image_, r.left, r.top, r.left, r.top, unsigned(r.width), unsigned(r.height),
                     False);
    else
        XPutImage(display_, window, gc, image_, r.left, r.top, r.left, r.top, unsigned(r.width), unsigned(r.height));
}

void X11Image::Detach() {
    if (!shared_) return;
    XShmDetach(display_, &segment_);
    shared_ = false;
}

void PutPixels(const X11Image::Support& support, Drawable window, GC gc, const std::uint32_t* pixels, Size size,
               Rect area) {
    const Rect r = Clip(area, size);
    if (!support.visual || r.Empty()) return;
    XImage image;
    if (!support.converter) {
        Describe(image, support, size, reinterpret_cast<char*>(const_cast<std::uint32_t*>(pixels)));
        XInitImage(&image);
        XPutImage(support.display, window, gc, &image, r.left, r.top, r.left, r.top, unsigned(r.width),
                  unsigned(r.height));
        return;
    }
    // Only the rectangle, converted into rows of its own.
    std::vector<char> converted(std::size_t(StrideOf(support.format, r.width)) * std::size_t(r.height));
    Describe(image, support, {r.width, r.height}, converted.data());
    support.converter->ConvertArea(pixels, size.width, r, converted.data(), image.bytes_per_line, {r.left, r.top});
    XInitImage(&image);
    XPutImage(support.display, window, gc, &image, 0, 0, r.left, r.top, unsigned(r.width), unsigned(r.height));
}

}  // namespace platform::x11
