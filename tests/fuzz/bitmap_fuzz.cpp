// Arbitrary bytes to the bitmap decoder: a picture within the limit it was
// given, or EResourceError; no crash, no undefined behaviour, no allocation
// beyond what the bytes can fill.  The icon's limit refuses what the
// picture's takes only by size, and a picture shrunk for the task list fits.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/PlatformErrors.h"

namespace {

std::optional<platform::Bitmap> Decode(std::span<const std::uint8_t> bytes, platform::Size largest) {
    try {
        platform::Bitmap b = platform::DecodeBitmap(bytes, largest);
        if (b.width < 1 || b.height < 1 || b.width > largest.width || b.height > largest.height ||
            b.pixels.size() != std::size_t(b.width) * std::size_t(b.height))
            std::abort();
        for (const std::uint32_t p : b.pixels)
            if (p > 0xFFFFFF) std::abort();
        return b;
    } catch (const platform::EResourceError&) {
        return std::nullopt;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::span<const std::uint8_t> bytes(data, size);
    const std::optional<platform::Bitmap> picture = Decode(bytes, platform::kLargestPicture);
    const std::optional<platform::Bitmap> icon = Decode(bytes, platform::kLargestIcon);
    if (icon && (!picture || picture->pixels != icon->pixels)) std::abort();
    if (picture && !icon && picture->width <= platform::kLargestIcon.width &&
        picture->height <= platform::kLargestIcon.height)
        std::abort();
    if (picture) {
        const platform::Bitmap small = platform::ShrunkToFit(*picture, platform::kTaskListIcon);
        if (small.width < 1 || small.height < 1 || small.width > platform::kTaskListIcon.width ||
            small.height > platform::kTaskListIcon.height ||
            small.pixels.size() != std::size_t(small.width) * std::size_t(small.height))
            std::abort();
    }
    return 0;
}
