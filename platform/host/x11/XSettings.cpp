#include "platform/host/x11/XSettings.h"

#include <string>

#include "platform/host/x11/XProperty.h"

namespace platform::x11 {

namespace {

// Far more than any desktop publishes; a larger property is no settings blob.
constexpr long kMaxSettingsBytes = 1 << 20;

}  // namespace

Window XSettingsOwner(Display* display, int screen) {
    const std::string selection = "_XSETTINGS_S" + std::to_string(screen);
    return XGetSelectionOwner(display, XInternAtom(display, selection.c_str(), False));
}

// The property's type is the same atom as its name. A failed read gives an empty vector, which
// XSettingsInteger turns into nullopt at the byte-order check.
std::vector<unsigned char> ReadXSettings(Display* display, Window owner) {
    if (owner == None) return {};
    const Atom settings = XInternAtom(display, "_XSETTINGS_SETTINGS", False);
    return ReadBytes(display, owner, settings, settings, kMaxSettingsBytes).value_or(std::vector<unsigned char>{});
}

}  // namespace platform::x11
