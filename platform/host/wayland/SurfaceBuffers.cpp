#include "platform/host/wayland/SurfaceBuffers.h"

#include <sys/mman.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace platform::wayland {

namespace {

// One on screen, one the compositor may still read, one being filled; a
// fourth for a compositor slow to give them back.
constexpr std::size_t kMostBuffers = 4;

std::string Errno(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

}  // namespace

struct SurfaceBuffers::Buffer {
    wl_buffer* buffer = nullptr;
    std::uint32_t* data = nullptr;
    std::size_t bytes = 0;
    Size size;
    bool busy = false;  // the compositor may read it
    Rect stale;         // not what the form last presented

    ~Buffer() {
        if (buffer) wl_buffer_destroy(buffer);
        if (data) munmap(data, bytes);
    }
};

namespace {

void OnRelease(void* data, wl_buffer*) { static_cast<SurfaceBuffers::Buffer*>(data)->busy = false; }
const wl_buffer_listener kBufferListener{OnRelease};

std::unique_ptr<SurfaceBuffers::Buffer> MakeBuffer(wl_shm* shm, Size size, std::string& error) {
    auto b = std::make_unique<SurfaceBuffers::Buffer>();
    b->size = size;
    b->bytes = std::size_t(size.width) * std::size_t(size.height) * 4;
    b->stale = {0, 0, size.width, size.height};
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
    b->data = static_cast<std::uint32_t*>(data);
    wl_shm_pool* pool = wl_shm_create_pool(shm, fd, int(b->bytes));
    b->buffer = wl_shm_pool_create_buffer(pool, 0, size.width, size.height, size.width * 4, WL_SHM_FORMAT_XRGB8888);
    wl_shm_pool_destroy(pool);
    close(fd);
    wl_buffer_add_listener(b->buffer, &kBufferListener, b.get());
    return b;
}

// The part `area` of the buffer from the form's pixels; where the buffer
// reaches past the form, the form's edge pixels.
void Copy(SurfaceBuffers::Buffer& b, const PixelBuffer& pixels, Rect area) {
    const int formWidth = std::min(b.size.width, pixels.Width());
    const int formHeight = std::min(b.size.height, pixels.Height());
    area = Intersect(area, {0, 0, b.size.width, b.size.height});
    if (area.Empty()) return;
    if (formWidth <= 0 || formHeight <= 0) {
        for (int y = area.top; y < area.top + area.height; ++y)
            std::fill_n(b.data + std::size_t(y) * std::size_t(b.size.width) + std::size_t(area.left),
                        std::size_t(area.width), 0u);
        return;
    }
    const int right = area.left + area.width;
    const int copied = std::max(0, std::min(right, formWidth) - area.left);
    for (int y = area.top; y < area.top + area.height; ++y) {
        std::uint32_t* row = b.data + std::size_t(y) * std::size_t(b.size.width);
        const auto* from = reinterpret_cast<const std::uint32_t*>(
            reinterpret_cast<const std::uint8_t*>(pixels.Data()) +
            std::size_t(std::min(y, formHeight - 1)) * std::size_t(pixels.PitchBytes()));
        if (copied > 0) std::memcpy(row + area.left, from + area.left, std::size_t(copied) * 4);
        if (right > formWidth) {
            const int start = std::max(area.left, formWidth);
            std::fill(row + start, row + right, from[formWidth - 1]);
        }
    }
}

}  // namespace

SurfaceBuffers::SurfaceBuffers(wl_shm* shm) : shm_(shm) {}

SurfaceBuffers::~SurfaceBuffers() = default;

SurfaceBuffers::Outcome SurfaceBuffers::Fill(const PixelBuffer& pixels, Rect painted, Size size, std::string& error) {
    const Rect whole{0, 0, size.width, size.height};
    // Beyond the form, the edge pixels change with it.
    if (!painted.Empty()) {
        if (painted.left + painted.width >= pixels.Width()) painted.width = size.width - painted.left;
        if (painted.top + painted.height >= pixels.Height()) painted.height = size.height - painted.top;
    }
    // Buffers of another size are of no more use once the compositor lets go of them.
    std::erase_if(buffers_, [&](const auto& b) {
        const bool gone = !b->busy && b->size != size;
        if (gone && b.get() == latest_) latest_ = nullptr;
        return gone;
    });
    for (auto& b : buffers_) b->stale = Union(b->stale, Intersect(painted, whole));
    // The latest buffer while the compositor has not taken it: only what
    // changed since goes into it.
    Buffer* target = latest_ && !latest_->busy && latest_->size == size ? latest_ : nullptr;
    for (std::size_t i = 0; !target && i < buffers_.size(); ++i)
        if (!buffers_[i]->busy && buffers_[i]->size == size) target = buffers_[i].get();
    latest_ = nullptr;
    if (!target) {
        if (buffers_.size() >= kMostBuffers) return Outcome::AllBusy;
        auto made = MakeBuffer(shm_, size, error);
        if (!made) return Outcome::NoMemory;
        buffers_.push_back(std::move(made));
        target = buffers_.back().get();
    }
    Copy(*target, pixels, target->stale);
    target->stale = {};
    latest_ = target;
    return Outcome::Filled;
}

wl_buffer* SurfaceBuffers::Latest() const { return latest_ ? latest_->buffer : nullptr; }

Size SurfaceBuffers::LatestSize() const { return latest_ ? latest_->size : Size{}; }

void SurfaceBuffers::Committed() {
    if (latest_) latest_->busy = true;
}

}  // namespace platform::wayland
