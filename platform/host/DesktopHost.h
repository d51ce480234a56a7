#pragma once
// The host for a program with real windows, as the desktop it runs on
// calls for: the Wayland host on a Wayland session (WAYLAND_DISPLAY set),
// else the X11 host.  The user may pick one by an environment variable the
// program names.

#include <memory>
#include <string>
#include <string_view>

#include "platform/hostapi/Host.h"

namespace platform {

// `hostVariable` names the variable whose value picks the host ("x11" or
// "wayland", in any case; unset or empty: the desktop decides).  `appName` is the windows'
// class name, `desktopEntry` the desktop entry's name, which a Wayland shell
// knows the program by (empty: `appName`).  Null with `error` set to what
// went wrong and what to do about it when no host opens, or when the
// variable names no host.
std::unique_ptr<Host> CreateDesktopHost(std::string_view appName, std::string_view desktopEntry,
                                        const char* hostVariable, std::string& error);

}  // namespace platform
