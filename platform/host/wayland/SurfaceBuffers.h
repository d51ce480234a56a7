#pragma once
// The shared-memory buffers of one window's surface, which the form's
// pixels are copied into: a few of them, so that the compositor can hold one
// on screen while the next is filled; each knows which part of it is out of
// date, so that a present copies only what changed since that buffer last
// held the form's pixels.  A buffer larger than the form (its size rounded
// up to the output scale) repeats the form's last column and row.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/Geometry.h"
#include "platform/gfx/PixelBuffer.h"

struct wl_shm;
struct wl_buffer;

namespace platform::wayland {

class SurfaceBuffers {
public:
    explicit SurfaceBuffers(wl_shm* shm);
    ~SurfaceBuffers();
    SurfaceBuffers(const SurfaceBuffers&) = delete;
    SurfaceBuffers& operator=(const SurfaceBuffers&) = delete;

    enum class Outcome : std::uint8_t { Filled, AllBusy, NoMemory };
    // Brings a buffer of `size` up to date with `pixels`, whose `painted`
    // part changed since the last call: the latest buffer again while the
    // compositor has not taken it, else one it gave back, else a new one.
    // AllBusy: the compositor holds every buffer (wait for it to give one
    // back); NoMemory: `error` says why.
    Outcome Fill(const PixelBuffer& pixels, Rect painted, Size size, std::string& error);
    // The buffer holding the latest pixels, to be attached; null before the
    // first Fill.  Its size (in pixels) with it.
    wl_buffer* Latest() const;
    Size LatestSize() const;
    // Whether the latest buffer holds every pixel of the last Fill.
    bool HoldsFrame() const { return latest_ != nullptr; }
    // The compositor has the latest buffer now (attached and committed).
    void Committed();

    struct Buffer;

private:
    wl_shm* shm_;
    std::vector<std::unique_ptr<Buffer>> buffers_;
    Buffer* latest_ = nullptr;  // one of buffers_
};

}  // namespace platform::wayland
