// Arbitrary bytes as the XSETTINGS property, which any client on the display
// may set: an integer or nothing, never a crash, undefined behaviour or a read
// past the blob.  A setting found is found again with anything appended,
// since the reader stops at it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

#include "platform/host/x11/XSettingsBlob.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A copy of its own size, so that AddressSanitizer sees any read past it.
    const std::vector<unsigned char> blob(data, data + size);
    for (const char* name : {"Xft/DPI", "Gtk/CursorBlinkTime", "Net/ThemeName", ""}) {
        const auto value = platform::x11::XSettingsInteger(blob, name);
        if (!value) continue;
        std::vector<unsigned char> longer = blob;
        longer.insert(longer.end(), {0xFF, 0x00, 0x7F, 0x80});
        if (platform::x11::XSettingsInteger(longer, name) != value) std::abort();
    }
    return 0;
}
