#pragma once
// SDL 2.26 gives a window no software surface on Wayland, so SdlHost puts the
// form's pixels on the window's Wayland surface itself: shared-memory
// buffers of the surface's full pixel size (SDL sets the buffer scale, or a
// viewport for a fractional one, for windows that allow high density), on an
// event queue of their own, so that SDL's event handling never sees them.

#include <memory>
#include <string>

#include "platform/gfx/PixelBuffer.h"

struct SDL_Window;

namespace platform {

class WaylandSurfaces {
public:
    // On the Wayland display of SDL's window `any`; null, with `error` set,
    // when it is no Wayland window or the compositor offers no shared memory.
    static std::unique_ptr<WaylandSurfaces> Create(SDL_Window* any, std::string& error);
    ~WaylandSurfaces();
    WaylandSurfaces(const WaylandSurfaces&) = delete;
    WaylandSurfaces& operator=(const WaylandSurfaces&) = delete;

    // Puts `pixels` on the window's surface, cut or widened by its edge pixels
    // to the surface's size.  False, with `error` set, when it cannot.
    bool Present(SDL_Window* window, const PixelBuffer& pixels, std::string& error);
    // libdecor draws a window's title bar on surfaces of its own whenever the
    // window's state changes (active or not, a button under the pointer), and
    // what it drew shows only with the next commit of the window's surface:
    // commits the surface of a window shown and presented on.
    void ApplyDecorations(SDL_Window* window);
    // The window's buffers go; after SDL has destroyed the window (and with
    // it the surface that may still show them).
    void Forget(SDL_Window* window);

    struct State;

private:
    explicit WaylandSurfaces(std::unique_ptr<State> s);
    std::unique_ptr<State> state_;
};

}  // namespace platform
