/*
 * Fetches the server's resource text and looks single values up in it. ResourceValue needs no
 * display: a lookup in non-empty text parses it into a temporary database, so repeated lookups
 * parse it again.
 */
#include "platform/host/x11/XResources.h"

#include <X11/Xatom.h>
#include <X11/Xresource.h>

#include <cstring>

#include "platform/host/x11/XProperty.h"

namespace platform::x11 {

namespace {

// xrdb keeps the resources small; a property larger than this is refused.
constexpr long kMaxResourceBytes = 1 << 20;

}  // namespace

std::string ReadResourceManager(Display* display) {
    const auto bytes = ReadBytes(display, RootWindow(display, 0), XA_RESOURCE_MANAGER, XA_STRING, kMaxResourceBytes);
    if (!bytes) return {};
    return std::string(bytes->begin(), bytes->end());
}

std::optional<std::string> ResourceValue(std::string_view resources, const char* name, const char* className) {
    if (resources.empty()) return std::nullopt;
    XrmInitialize();
    const std::string text(resources);  // the parser wants it terminated
    XrmDatabase db = XrmGetStringDatabase(text.c_str());
    if (!db) return std::nullopt;
    char* type = nullptr;
    XrmValue value{};
    std::optional<std::string> found;
    // The size of a string value counts its terminating null, which strnlen leaves out. The copy
    // must be made before the database that owns the bytes is destroyed.
    if (XrmGetResource(db, name, className, &type, &value) && value.addr)
        found.emplace(value.addr, strnlen(value.addr, value.size));
    XrmDestroyDatabase(db);
    return found;
}

}  // namespace platform::x11
