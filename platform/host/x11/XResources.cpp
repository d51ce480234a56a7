/*
 * Looks up one X resource in text taken live from the server. ReadResourceManager fetches that
 * text, and ResourceValue has LinesThatMaySet drop the lines that cannot concern the wanted name,
 * then parses the rest into a temporary Xrm database and lets Xlib's matching rules pick the
 * value. The filter may let too much through, since it compares last components only; the match
 * itself is left to Xlib.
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

// Both binding signs separate components: "Xft.dpi" and "*dpi" both give "dpi", and a name with
// neither is returned whole.
std::string_view LastComponent(std::string_view name) {
    const std::size_t cut = name.find_last_of(".*");
    return cut == std::string_view::npos ? name : name.substr(cut + 1);
}

std::string_view Trimmed(std::string_view s) {
    const std::size_t first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

}  // namespace

std::string LinesThatMaySet(std::string_view resources, std::string_view name, std::string_view className) {
    const std::string_view last = LastComponent(name);
    const std::string_view lastClass = LastComponent(className);
    std::string kept;
    std::size_t start = 0;
    while (start < resources.size()) {
        // A line ends at a newline that no backslash escapes.
        std::size_t end = resources.find('\n', start);
        // An escaped newline continues the line, so the search goes on past it; `end > start`
        // keeps the look back inside this line.
        while (end != std::string_view::npos && end > start && resources[end - 1] == '\\')
            end = resources.find('\n', end + 1);
        if (end == std::string_view::npos) end = resources.size();
        const std::string_view line = resources.substr(start, end - start);
        start = end + 1;
        const std::string_view text = Trimmed(line);
        const std::size_t colon = text.find(':');
        if (text.empty() || text[0] == '!' || text[0] == '#' || colon == std::string_view::npos) continue;
        const std::string_view component = LastComponent(Trimmed(text.substr(0, colon)));
        if (component != last && component != lastClass) continue;
        kept.append(line);
        kept.push_back('\n');
    }
    return kept;
}

std::string ReadResourceManager(Display* display) {
    const auto bytes = ReadBytes(display, RootWindow(display, 0), XA_RESOURCE_MANAGER, XA_STRING, kMaxResourceBytes);
    if (!bytes) return {};
    return std::string(bytes->begin(), bytes->end());
}

std::optional<std::string> ResourceValue(std::string_view resources, const char* name, const char* className) {
    if (resources.empty()) return std::nullopt;
    const std::string text = LinesThatMaySet(resources, name, className);
    if (text.empty()) return std::nullopt;
    XrmInitialize();
    XrmDatabase db = XrmGetStringDatabase(text.c_str());
    if (!db) return std::nullopt;
    char* type = nullptr;
    XrmValue value{};
    std::optional<std::string> found;
    // The value points into the database, so it is copied before XrmDestroyDatabase; its size may
    // count the closing null, which strnlen leaves out.
    if (XrmGetResource(db, name, className, &type, &value) && value.addr)
        found.emplace(value.addr, strnlen(value.addr, value.size));
    XrmDestroyDatabase(db);
    return found;
}

}  // namespace platform::x11
