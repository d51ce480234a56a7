// Arbitrary text to the layout reader: a layout or a reading error that
// names the file, nothing else; no crash, no undefined behaviour, no
// unbounded memory.  What it returns keeps within the reader's limits.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "platform/gfx/PlatformErrors.h"
#include "platform/layout/FormLayout.h"
#include "platform/layout/WindowLimits.h"

namespace {

constexpr int kCoordinateLimit = 32767;

bool WithinLimits(const platform::ControlLayout& c) {
    const platform::Rect& b = c.bounds;
    const auto coordinate = [](int v) { return v >= -kCoordinateLimit && v <= kCoordinateLimit; };
    const auto extent = [](int v) { return v >= 0 && v <= kCoordinateLimit; };
    if (!coordinate(b.left) || !coordinate(b.top) || !extent(b.width) || !extent(b.height)) return false;
    if (c.font && (c.font->pixelHeight < 1 || c.font->pixelHeight > platform::kMaxFontHeight)) return false;
    return !c.name.empty() && c.line > 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        const platform::FormLayout form = platform::ParseFormLayout(text, "fuzz.toml");
        if (form.name.empty() || form.controls.size() > static_cast<std::size_t>(platform::kMaxControls)) std::abort();
        if (form.clientSize.width < 0 || form.clientSize.width > kCoordinateLimit || form.clientSize.height < 0 ||
            form.clientSize.height > kCoordinateLimit)
            std::abort();
        for (const platform::ControlLayout& c : form.controls)
            if (!WithinLimits(c)) std::abort();
    } catch (const platform::EReadError& e) {
        // Named, and short whatever the text echoed.
        const std::string_view message = e.Message();
        if (message.rfind("Error reading fuzz.toml", 0) != 0 || message.size() > 1000) std::abort();
    } catch (...) {
        std::abort();
    }
    return 0;
}
