/*
 * Asks SDL for a window's native handles and passes them on if the window belongs to X11.
 */
#include "platform/host/sdl/SdlX11Window.h"

#include <SDL.h>
#include <SDL_syswm.h>

namespace platform {

x11::XWindow X11WindowOf(SDL_Window* window) {
    SDL_SysWMinfo info;
    // SDL checks this version before filling the struct, so it must be set first.
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return {};
    return x11::XWindow{info.info.x11.display, info.info.x11.window};
}

}  // namespace platform
