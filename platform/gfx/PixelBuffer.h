#pragma once
// A form's pixels, XRGB8888, row-major, no padding.  The painter draws into
// it and the host presents it unchanged, so headless and real windows show
// the same pixels.  The memory is the buffer's own, or memory a host
// provides that it can show without a copy (PixelMemory); a copy of a buffer
// always has memory of its own.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/gfx/Geometry.h"

namespace platform {

// Room for width x height pixels that someone else owns the meaning of (a
// host's memory shared with its display server); freed with this object.
class PixelMemory {
public:
    virtual ~PixelMemory() = default;
    virtual std::uint32_t* Data() = 0;
};

class PixelBuffer {
public:
    PixelBuffer() = default;
    PixelBuffer(int width, int height, Color fill = {}) { Resize(width, height, fill); }
    PixelBuffer(const PixelBuffer& other) { CopyFrom(other); }
    PixelBuffer& operator=(const PixelBuffer& other) {
        if (this != &other) CopyFrom(other);
        return *this;
    }
    PixelBuffer(PixelBuffer&& other) noexcept { MoveFrom(other); }
    PixelBuffer& operator=(PixelBuffer&& other) noexcept {
        if (this != &other) MoveFrom(other);
        return *this;
    }

    // Every pixel `fill`; in `memory` when given (which must hold
    // width x height pixels), else in memory of the buffer's own.
    void Resize(int width, int height, Color fill = {}, std::unique_ptr<PixelMemory> memory = nullptr) {
        width_ = width < 0 ? 0 : width;
        height_ = height < 0 ? 0 : height;
        const std::size_t count = std::size_t(width_) * std::size_t(height_);
        if (memory) {
            external_ = std::move(memory);
            std::vector<std::uint32_t>().swap(own_);
            data_ = external_->Data();
            std::fill(data_, data_ + count, fill.Xrgb());
        } else {
            external_.reset();
            own_.assign(count, fill.Xrgb());
            data_ = own_.data();
        }
    }

    int Width() const { return width_; }
    int Height() const { return height_; }
    Rect Bounds() const { return {0, 0, width_, height_}; }
    std::uint32_t* Data() { return data_; }
    const std::uint32_t* Data() const { return data_; }
    int PitchBytes() const { return width_ * 4; }
    // Whether the pixels are in memory a host provided.
    bool InProvidedMemory() const { return external_ != nullptr; }

    std::uint32_t At(int x, int y) const { return data_[std::size_t(y) * std::size_t(width_) + std::size_t(x)]; }
    void Set(int x, int y, std::uint32_t xrgb) { data_[std::size_t(y) * std::size_t(width_) + std::size_t(x)] = xrgb; }

    friend bool operator==(const PixelBuffer& a, const PixelBuffer& b) {
        return a.width_ == b.width_ && a.height_ == b.height_ && std::equal(a.data_, a.data_ + a.Count(), b.data_);
    }

private:
    std::size_t Count() const { return std::size_t(width_) * std::size_t(height_); }
    void CopyFrom(const PixelBuffer& other) {
        width_ = other.width_;
        height_ = other.height_;
        external_.reset();
        own_.assign(other.data_, other.data_ + other.Count());
        data_ = own_.data();
    }
    void MoveFrom(PixelBuffer& other) {
        width_ = other.width_;
        height_ = other.height_;
        own_ = std::move(other.own_);
        external_ = std::move(other.external_);
        data_ = external_ ? external_->Data() : own_.data();
        other.width_ = other.height_ = 0;
        other.own_.clear();
        other.data_ = other.own_.data();
    }

    int width_ = 0;
    int height_ = 0;
    std::vector<std::uint32_t> own_;
    std::unique_ptr<PixelMemory> external_;
    std::uint32_t* data_ = nullptr;
};

}  // namespace platform
