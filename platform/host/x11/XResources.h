#pragma once
// The X resources a desktop loads into the server at log-in (xrdb), kept in
// the RESOURCE_MANAGER property of the first screen's root window.

#include <X11/Xlib.h>

#include <optional>
#include <string>
#include <string_view>

namespace platform::x11 {

// The resources' text as the server holds it now (Xlib's own copy is the one
// taken when the connection opened); empty when none are loaded.
std::string ReadResourceManager(Display* display);

// The lines of `resources` that may set the resource `name` (class
// `className`): those whose last component is its last component or its
// class's (a "?" matches no last component).  The resource manager keeps every name it parses for the
// life of the process, so only these reach it.
std::string LinesThatMaySet(std::string_view resources, std::string_view name, std::string_view className);

// The value of the resource `name` (class `className`) in resources written
// in the resource-file syntax, as the resource manager matches it (so
// "*dpi: 120" counts for "Xft.dpi"); none when it is not given.
std::optional<std::string> ResourceValue(std::string_view resources, const char* name, const char* className);

}  // namespace platform::x11
