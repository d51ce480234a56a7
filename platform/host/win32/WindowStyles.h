#pragma once
// The Win32 window styles a host window gets from its options, and the
// frame they give a client area: what a layout's border and icons mean on
// Windows.

#include <cstdint>

#include "platform/hostapi/Host.h"

namespace platform::win32 {

struct WindowStyles {
    std::uint32_t style = 0;
    std::uint32_t exStyle = 0;
    friend bool operator==(const WindowStyles&, const WindowStyles&) = default;
};

// Every window is a captioned top-level window owned by the application's
// hidden window (a box by its owner), so that none has a task-bar button of
// its own.  A window without a system menu has no title-bar buttons at all.
WindowStyles StylesOf(const HostWindowOptions& options);

// The styles of the hidden application window, which has the program's one
// task-bar button.
WindowStyles ApplicationWindowStyles();

}  // namespace platform::win32
