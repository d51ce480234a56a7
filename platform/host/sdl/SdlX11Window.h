#pragma once
// The X11 handles of an SDL window, for the helpers of host/x11/.

#include "platform/host/x11/X11WindowHints.h"

struct SDL_Window;

namespace platform {

// Empty (no display) when the window is not an X11 window (Wayland).
x11::XWindow X11WindowOf(SDL_Window* window);

}  // namespace platform
