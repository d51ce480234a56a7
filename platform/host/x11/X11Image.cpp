#include "platform/host/x11/X11Image.h"

#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

#include <bit>
#include <cstdlib>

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

// What our pixels are: 32 bits, XRGB in the client's byte order.
void Describe(XImage& image, const X11Image::Support& support, Size size, char* data) {
    image = XImage{};
    image.width = size.width;
    image.height = size.height;
    image.format = ZPixmap;
    image.data = data;
    image.byte_order = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    image.bitmap_unit = 32;
    image.bitmap_bit_order = image.byte_order;
    image.bitmap_pad = 32;
    image.depth = support.depth;
    image.bytes_per_line = size.width * 4;
    image.bits_per_pixel = 32;
    image.red_mask = 0xFF0000;
    image.green_mask = 0xFF00;
    image.blue_mask = 0xFF;
}

Rect Clip(Rect area, Size size) { return Intersect(area, {0, 0, size.width, size.height}); }

}  // namespace

X11Image::Support X11Image::Probe(Display* display) {
    Support support;
    support.display = display;
    const int screen = DefaultScreen(display);
    Visual* visual = DefaultVisual(display, screen);
    // The pixmap formats come with the connection: no round trip.
    int count = 0;
    bool fourBytes = false;
    if (XPixmapFormatValues* formats = XListPixmapFormats(display, &count)) {
        for (int i = 0; i < count; ++i)
            fourBytes = fourBytes || (formats[i].depth == 24 && formats[i].bits_per_pixel == 32);
        XFree(formats);
    }
    const int ours = std::endian::native == std::endian::little ? LSBFirst : MSBFirst;
    if (DefaultDepth(display, screen) != 24 || visual->c_class != TrueColor || visual->red_mask != 0xFF0000 ||
        visual->green_mask != 0xFF00 || visual->blue_mask != 0xFF || !fourBytes || ImageByteOrder(display) != ours)
        return support;
    support.visual = visual;
    support.depth = 24;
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
    const std::size_t bytes = std::size_t(size.width) * std::size_t(size.height) * 4;
    if (support.shared) {
        XImage* x = XShmCreateImage(support.display, support.visual, unsigned(support.depth), ZPixmap, nullptr,
                                    &image->segment_, unsigned(size.width), unsigned(size.height));
        if (x && x->bytes_per_line == size.width * 4) {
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
    Describe(image, support, size, reinterpret_cast<char*>(const_cast<std::uint32_t*>(pixels)));
    XInitImage(&image);
    XPutImage(support.display, window, gc, &image, r.left, r.top, r.left, r.top, unsigned(r.width), unsigned(r.height));
}

}  // namespace platform::x11
