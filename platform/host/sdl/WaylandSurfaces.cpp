/*
 * Paints windows through shared memory that the compositor reads directly. Create binds wl_shm on
 * a private event queue; Present then gets a free buffer of the window's pixel size from State,
 * fills it, marks it busy and commits it. The mark is cleared when the compositor's release event
 * is dispatched, which happens inside FreeBuffer. ApplyDecorations commits again without new
 * pixels, and Forget drops a window's buffers. Without CALC_HAVE_WAYLAND, Create fails and the
 * rest are stubs.
 */
#include "platform/host/sdl/WaylandSurfaces.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#ifdef CALC_HAVE_WAYLAND
#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <cerrno>
#endif

namespace platform {

#ifdef CALC_HAVE_WAYLAND

namespace {

// A buffer the compositor may still read is not written; three let it hold
// one on screen and one queued while the next is painted.
constexpr std::size_t kBuffersPerWindow = 3;
// Round trips to wait for a buffer to come back before giving up on a frame.
constexpr int kReleaseWaits = 20;

// One image shared with the compositor. `busy` holds from Present until the release event, and the
// pixels must not be touched meanwhile. The listener keeps this object's address, so it lives on
// the heap and is never moved.
struct Buffer {
    wl_buffer* buffer = nullptr;
    void* data = nullptr;
    std::size_t bytes = 0;
    int width = 0;
    int height = 0;
    bool busy = false;

    ~Buffer() {
        if (buffer) wl_buffer_destroy(buffer);
        if (data) munmap(data, bytes);
    }
};

void OnRelease(void* data, wl_buffer*) { static_cast<Buffer*>(data)->busy = false; }
const wl_buffer_listener kBufferListener{OnRelease};

// Called once for each global the compositor announces; `data` is the address of State's shm, and
// the first wl_shm found is kept.
void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t) {
    auto** shm = static_cast<wl_shm**>(data);
    if (*shm == nullptr && std::strcmp(interface, wl_shm_interface.name) == 0)
        *shm = static_cast<wl_shm*>(wl_registry_bind(registry, name, &wl_shm_interface, 1));
}
void OnGlobalRemove(void*, wl_registry*, std::uint32_t) {}
const wl_registry_listener kRegistryListener{OnGlobal, OnGlobalRemove};

std::string Errno(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// One buffer of that size in a shared-memory file of its own.
std::unique_ptr<Buffer> MakeBuffer(wl_shm* shm, int width, int height, std::string& error) {
    auto b = std::make_unique<Buffer>();
    b->width = width;
    b->height = height;
    // Four bytes a pixel with no padding between rows: 800 x 600 takes 1,920,000 bytes.
    b->bytes = std::size_t(width) * std::size_t(height) * 4;
    const int fd = memfd_create("calcform-window", MFD_CLOEXEC);
    if (fd < 0) {
        error = Errno("no shared memory for the window (memfd_create)");
        return nullptr;
    }
    if (ftruncate(fd, off_t(b->bytes)) != 0) {
        error = Errno("no shared memory for the window (ftruncate)");
        close(fd);
        return nullptr;
    }
    void* data = mmap(nullptr, b->bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (data == MAP_FAILED) {
        error = Errno("no shared memory for the window (mmap)");
        close(fd);
        return nullptr;
    }
    b->data = data;
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, int(b->bytes));
    b->buffer = wl_shm_pool_create_buffer(pool, 0, width, height, width * 4, WL_SHM_FORMAT_XRGB8888);
    // The buffer keeps the pool's memory alive, and the mapping outlives the descriptor, so
    // neither handle is needed past this point.
    wl_shm_pool_destroy(pool);
    close(fd);
    wl_buffer_add_listener(b->buffer, &kBufferListener, b.get());
    return b;
}

// The form's pixels into the buffer; a buffer larger than the form (the
// surface's size rounded at a scale) repeats the form's last column and row.
void Fill(Buffer& b, const PixelBuffer& pixels) {
    // The part both sizes share is copied. With a form of 150 x 100 and a buffer of 151 x 101,
    // column 150 repeats column 149 and row 100 repeats row 99.
    const int w = std::min(b.width, pixels.Width());
    const int h = std::min(b.height, pixels.Height());
    auto* to = static_cast<std::uint32_t*>(b.data);
    for (int y = 0; y < b.height; ++y) {
        std::uint32_t* row = to + std::size_t(y) * std::size_t(b.width);
        // A form without pixels has no edge to repeat, so the buffer is cleared to zero.
        if (h <= 0 || w <= 0) {
            std::fill(row, row + b.width, 0u);
            continue;
        }
        const auto* from =
            reinterpret_cast<const std::uint32_t*>(reinterpret_cast<const std::uint8_t*>(pixels.Data()) +
                                                   std::size_t(std::min(y, h - 1)) * std::size_t(pixels.PitchBytes()));
        std::memcpy(row, from, std::size_t(w) * 4);
        std::fill(row + w, row + b.width, from[w - 1]);
    }
}

}  // namespace

// What all windows share, plus each window's buffers. The display belongs to SDL and is not closed
// here, so this must be destroyed while SDL's connection is still open.
struct WaylandSurfaces::State {
    wl_display* display = nullptr;
    wl_event_queue* queue = nullptr;
    wl_registry* registry = nullptr;
    wl_shm* shm = nullptr;
    std::unordered_map<SDL_Window*, std::vector<std::unique_ptr<Buffer>>> buffers;

    ~State() {
        // Objects attached to the queue go before the queue itself.
        buffers.clear();
        if (shm) wl_shm_destroy(shm);
        if (registry) wl_registry_destroy(registry);
        if (queue) wl_event_queue_destroy(queue);
    }

    // A buffer of that size the compositor is done with, made if need be.
    Buffer* FreeBuffer(SDL_Window* window, int width, int height, std::string& error) {
        // Creates an empty list for a new window, which stays empty if making the first buffer
        // fails; ApplyDecorations tests for that.
        auto& list = buffers[window];
        for (int wait = 0;; ++wait) {
            // Handles releases already read from the connection, without blocking; otherwise
            // buffers long given back would still count as busy.
            wl_display_dispatch_queue_pending(display, queue);
            // Buffers of another size are of no more use once the compositor lets go of them.
            std::erase_if(list, [&](const auto& b) { return !b->busy && (b->width != width || b->height != height); });
            for (auto& b : list)
                if (!b->busy && b->width == width && b->height == height) return b.get();
            // Busy buffers of an old size count too, so just after a resize there may be no room
            // for a new one until the compositor releases one.
            if (list.size() < kBuffersPerWindow) {
                auto made = MakeBuffer(shm, width, height, error);
                if (!made) return nullptr;
                list.push_back(std::move(made));
                return list.back().get();
            }
            // Each round trip blocks until the compositor has replied, which gives releases time
            // to arrive. Passes 0 to 19 make one each; pass 20 looks a last time and gives up.
            if (wait == kReleaseWaits || wl_display_roundtrip_queue(display, queue) < 0) {
                error = "the compositor keeps every buffer of the window";
                return nullptr;
            }
        }
    }
};

std::unique_ptr<WaylandSurfaces> WaylandSurfaces::Create(SDL_Window* any, std::string& error) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!any || !SDL_GetWindowWMInfo(any, &info) || info.subsystem != SDL_SYSWM_WAYLAND || !info.info.wl.display) {
        error = "the window is no Wayland window";
        return nullptr;
    }
    auto s = std::make_unique<State>();
    s->display = info.info.wl.display;
    s->queue = wl_display_create_queue(s->display);
    // The registry, and so everything bound from it, on our own queue.
    auto* wrapped = static_cast<wl_display*>(wl_proxy_create_wrapper(s->display));
    // New objects inherit the queue of the proxy they are made from. Setting it on a wrapper
    // leaves SDL's own display proxy, and the events of its objects, on SDL's queue.
    wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapped), s->queue);
    s->registry = wl_display_get_registry(wrapped);
    wl_proxy_wrapper_destroy(wrapped);
    wl_registry_add_listener(s->registry, &kRegistryListener, &s->shm);
    // The compositor announces its globals before it answers the round trip, so a shm still null
    // here means there is none.
    if (wl_display_roundtrip_queue(s->display, s->queue) < 0 || !s->shm) {
        error = "the Wayland compositor offers no shared memory (wl_shm)";
        return nullptr;
    }
    return std::unique_ptr<WaylandSurfaces>(new WaylandSurfaces(std::move(s)));
}

bool WaylandSurfaces::Present(SDL_Window* window, const PixelBuffer& pixels, std::string& error) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND || !info.info.wl.surface) {
        error = std::string("the window has no Wayland surface: ") + SDL_GetError();
        return false;
    }
    wl_surface* surface = info.info.wl.surface;
    int width = 0;
    int height = 0;
    SDL_GetWindowSizeInPixels(window, &width, &height);
    // When SDL reports no size, the form's own is used; if that is empty too, there is nothing to
    // show and the call counts as a success.
    if (width <= 0 || height <= 0) {
        width = pixels.Width();
        height = pixels.Height();
    }
    if (width <= 0 || height <= 0) return true;
    Buffer* b = state_->FreeBuffer(window, width, height, error);
    if (!b) return false;
    Fill(*b, pixels);
    // Set before the commit, since from then on the compositor may read the memory. A failed flush
    // leaves it set.
    b->busy = true;
    wl_surface_attach(surface, b->buffer, 0, 0);
    // Whole: a window is small, and a compositor may need the whole of a new buffer anyway.
    if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(surface)) >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION)
        wl_surface_damage_buffer(surface, 0, 0, width, height);
    else
        wl_surface_damage(surface, 0, 0, width, height);
    // Attach and damage are only pending until this commit, which applies them together.
    wl_surface_commit(surface);
    // EAGAIN means the socket is full: the requests stay queued in libwayland and go out with a
    // later flush, so the frame is not lost.
    if (wl_display_flush(state_->display) < 0 && errno != EAGAIN) {
        error = Errno("the Wayland compositor cannot be reached");
        return false;
    }
    return true;
}

void WaylandSurfaces::ApplyDecorations(SDL_Window* window) {
    auto it = state_->buffers.find(window);
    // A window with no buffers has had nothing presented, so there is no content to commit again.
    if (it == state_->buffers.end() || it->second.empty()) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_WAYLAND || !info.info.wl.surface) return;
    // Nothing is attached, so the surface keeps its current picture and no buffer changes its busy
    // state.
    wl_surface_commit(info.info.wl.surface);
    wl_display_flush(state_->display);
}

// Drops busy buffers as well. The map is keyed by address, so an entry left behind could be taken
// for that of a later window at the same address.
void WaylandSurfaces::Forget(SDL_Window* window) { state_->buffers.erase(window); }

#else

struct WaylandSurfaces::State {};

// Always fails, so no object ever exists in this build and the stubs below serve only to satisfy
// the linker.
std::unique_ptr<WaylandSurfaces> WaylandSurfaces::Create(SDL_Window*, std::string& error) {
    error = "this build draws on no Wayland surface (built without libwayland-client)";
    return nullptr;
}
bool WaylandSurfaces::Present(SDL_Window*, const PixelBuffer&, std::string& error) {
    error = "this build draws on no Wayland surface";
    return false;
}
void WaylandSurfaces::ApplyDecorations(SDL_Window*) {}
void WaylandSurfaces::Forget(SDL_Window*) {}

#endif

// Defined here, as is the destructor, because State is complete only in this file and unique_ptr
// needs that to delete it.
WaylandSurfaces::WaylandSurfaces(std::unique_ptr<State> s) : state_(std::move(s)) {}

WaylandSurfaces::~WaylandSurfaces() = default;

}  // namespace platform
