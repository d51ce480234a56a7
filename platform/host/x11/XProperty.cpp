/*
 * Both readers fetch the property in one request through Read, which accepts it only if it came
 * whole and with the wanted type. Each then checks the format and copies the items out, because
 * RawProperty frees Xlib's buffer when the reader returns.
 */
#include "platform/host/x11/XProperty.h"

#include <cstring>

namespace platform::x11 {

namespace {

// XGetWindowProperty counts in 32-bit units whatever the format.
struct RawProperty {
    unsigned char* data = nullptr;
    unsigned long items = 0;
    int format = 0;
    ~RawProperty() {
        if (data) XFree(data);
    }
};

bool Read(Display* display, Window window, Atom property, Atom type, long maxUnits, RawProperty& out) {
    Atom actualType = None;
    unsigned long after = 0;
    const int status = XGetWindowProperty(display, window, property, 0, maxUnits, False, type, &actualType, &out.format,
                                          &out.items, &after, &out.data);
    // An existing but empty property still gets a non-null buffer, so the readers return an empty
    // vector for it, not nullopt.
    return status == Success && out.data && actualType == type && after == 0;
}

}  // namespace

std::optional<std::vector<unsigned char>> ReadBytes(Display* display, Window window, Atom property, Atom type,
                                                    long maxBytes) {
    RawProperty p;
    if (!Read(display, window, property, type, (maxBytes + 3) / 4, p) || p.format != 8) return std::nullopt;
    // Rounding up to whole units can let in up to three bytes too many: with maxBytes 5, two units
    // fetch 8.
    if (p.items > static_cast<unsigned long>(maxBytes)) return std::nullopt;
    return std::vector<unsigned char>(p.data, p.data + p.items);
}

std::optional<std::vector<long>> ReadLongs(Display* display, Window window, Atom property, Atom type, long maxItems) {
    RawProperty p;
    if (!Read(display, window, property, type, maxItems, p) || p.format != 32) return std::nullopt;
    std::vector<long> values(p.items);
    if (p.items > 0) std::memcpy(values.data(), p.data, p.items * sizeof(long));
    return values;
}

}  // namespace platform::x11
