// The SDL functions the host calls, defined here under SDL's own names and
// passed on to the library LoadSdl opens; the program itself does not link
// SDL.  A call to a function missing from the table below is a link error
// naming it: add its line.  SDL's header declares each function, so a line
// whose parameters differ from SDL's does not compile.
#include "platform/host/sdl/SdlLibrary.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

namespace platform {
namespace {

// The name Debian's package gives the library (its soname).
constexpr const char* kLibrary = "libSDL2-2.0.so.0";

// X(return type, name, parameters, arguments)
#define CALC_SDL_FUNCTIONS(X)                                                                                        \
    X(int, SDL_ConvertPixels,                                                                                        \
      (int width, int height, Uint32 srcFormat, const void* src, int srcPitch, Uint32 dstFormat, void* dst,          \
       int dstPitch),                                                                                                \
      (width, height, srcFormat, src, srcPitch, dstFormat, dst, dstPitch))                                           \
    X(SDL_Surface*, SDL_CreateRGBSurfaceWithFormat, (Uint32 flags, int width, int height, int depth, Uint32 format), \
      (flags, width, height, depth, format))                                                                         \
    X(SDL_Window*, SDL_CreateWindow, (const char* title, int x, int y, int w, int h, Uint32 flags),                  \
      (title, x, y, w, h, flags))                                                                                    \
    X(void, SDL_DestroyWindow, (SDL_Window * window), (window))                                                      \
    X(void, SDL_FreeSurface, (SDL_Surface * surface), (surface))                                                     \
    X(void, SDL_free, (void* memory), (memory))                                                                      \
    X(char*, SDL_GetClipboardText, (void), ())                                                                       \
    X(const char*, SDL_GetCurrentVideoDriver, (void), ())                                                            \
    X(int, SDL_GetDisplayBounds, (int display, SDL_Rect* rect), (display, rect))                                     \
    X(int, SDL_GetDisplayDPI, (int display, float* ddpi, float* hdpi, float* vdpi), (display, ddpi, hdpi, vdpi))     \
    X(int, SDL_GetDesktopDisplayMode, (int display, SDL_DisplayMode* mode), (display, mode))                         \
    X(int, SDL_GetDisplayMode, (int display, int index, SDL_DisplayMode* mode), (display, index, mode))              \
    X(int, SDL_GetDisplayUsableBounds, (int display, SDL_Rect* rect), (display, rect))                               \
    X(int, SDL_GetNumDisplayModes, (int display), (display))                                                         \
    X(Uint32, SDL_GetWindowFlags, (SDL_Window * window), (window))                                                   \
    X(void, SDL_GetWindowSize, (SDL_Window * window, int* w, int* h), (window, w, h))                                \
    X(void, SDL_GetWindowSizeInPixels, (SDL_Window * window, int* w, int* h), (window, w, h))                        \
    X(const char*, SDL_GetWindowTitle, (SDL_Window * window), (window))                                              \
    X(Uint8, SDL_EventState, (Uint32 type, int state), (type, state))                                                \
    X(SDL_bool, SDL_HasEvents, (Uint32 minType, Uint32 maxType), (minType, maxType))                                 \
    X(const char*, SDL_GetError, (void), ())                                                                         \
    X(Uint32, SDL_GetGlobalMouseState, (int* x, int* y), (x, y))                                                     \
    X(SDL_Keymod, SDL_GetModState, (void), ())                                                                       \
    X(Uint32, SDL_GetMouseState, (int* x, int* y), (x, y))                                                           \
    X(char*, SDL_GetPrimarySelectionText, (void), ())                                                                \
    X(Uint32, SDL_GetTicks, (void), ())                                                                              \
    X(int, SDL_GetWindowBordersSize, (SDL_Window * window, int* top, int* left, int* bottom, int* right),            \
      (window, top, left, bottom, right))                                                                            \
    X(Uint32, SDL_GetWindowID, (SDL_Window * window), (window))                                                      \
    X(void, SDL_GetWindowPosition, (SDL_Window * window, int* x, int* y), (window, x, y))                            \
    X(SDL_Surface*, SDL_GetWindowSurface, (SDL_Window * window), (window))                                           \
    X(SDL_bool, SDL_GetWindowWMInfo, (SDL_Window * window, SDL_SysWMinfo * info), (window, info))                    \
    X(void, SDL_HideWindow, (SDL_Window * window), (window))                                                         \
    X(SDL_bool, SDL_HasClipboardText, (void), ())                                                                    \
    X(SDL_bool, SDL_HasPrimarySelectionText, (void), ())                                                             \
    X(int, SDL_Init, (Uint32 flags), (flags))                                                                        \
    X(int, SDL_LockSurface, (SDL_Surface * surface), (surface))                                                      \
    X(int, SDL_PeepEvents, (SDL_Event * events, int count, SDL_eventaction action, Uint32 minType, Uint32 maxType),  \
      (events, count, action, minType, maxType))                                                                     \
    X(int, SDL_PollEvent, (SDL_Event * event), (event))                                                              \
    X(int, SDL_PushEvent, (SDL_Event * event), (event))                                                              \
    X(void, SDL_Quit, (void), ())                                                                                    \
    X(void, SDL_RaiseWindow, (SDL_Window * window), (window))                                                        \
    X(Uint32, SDL_RegisterEvents, (int count), (count))                                                              \
    X(int, SDL_SetClipboardText, (const char* text), (text))                                                         \
    X(SDL_bool, SDL_SetHint, (const char* name, const char* value), (name, value))                                   \
    X(int, SDL_SetPrimarySelectionText, (const char* text), (text))                                                  \
    X(void, SDL_SetWindowIcon, (SDL_Window * window, SDL_Surface * icon), (window, icon))                            \
    X(int, SDL_SetWindowInputFocus, (SDL_Window * window), (window))                                                 \
    X(int, SDL_SetWindowModalFor, (SDL_Window * modal, SDL_Window * parent), (modal, parent))                        \
    X(void, SDL_SetWindowPosition, (SDL_Window * window, int x, int y), (window, x, y))                              \
    X(void, SDL_SetWindowSize, (SDL_Window * window, int w, int h), (window, w, h))                                  \
    X(void, SDL_SetWindowTitle, (SDL_Window * window, const char* title), (window, title))                           \
    X(void, SDL_ShowWindow, (SDL_Window * window), (window))                                                         \
    X(void, SDL_StartTextInput, (void), ())                                                                          \
    X(void, SDL_UnlockSurface, (SDL_Surface * surface), (surface))                                                   \
    X(int, SDL_UpdateWindowSurface, (SDL_Window * window), (window))                                                 \
    X(int, SDL_UpdateWindowSurfaceRects, (SDL_Window * window, const SDL_Rect* rects, int count),                    \
      (window, rects, count))                                                                                        \
    X(int, SDL_WaitEvent, (SDL_Event * event), (event))

// Where each function of the loaded library is.
struct Functions {
// Each row becomes a pointer member named like the function, its type taken from SDL's own
// declaration; the SDL_Quit row gives a pointer to a function taking nothing and returning void.
// The leading :: makes the type come from the global function and not from the member being
// declared. The other macro arguments are not needed here.
#define CALC_SDL_SLOT(ret, name, params, args) decltype(&::name) name = nullptr;
    // The same table makes these members, the lookups in LoadSdl and the forwarding functions at
    // the end, so one added row reaches all three and they cannot get out of step.
    CALC_SDL_FUNCTIONS(CALC_SDL_SLOT)
#undef CALC_SDL_SLOT
};

// What the forwarding functions call through. Its pointers are null until LoadSdl has succeeded
// and the forwarders do not test them, so LoadSdl must return an empty string before the first SDL
// call of the program. Nothing locks it either: load before starting threads that use SDL.
Functions gSdl;
// Not null exactly when gSdl has been filled. After a successful load the handle is never closed,
// because the pointers in gSdl lead into the library and would dangle if it were unmapped.
void* gLibrary = nullptr;

}  // namespace

// Returns an empty string on success, otherwise a message for the user. It opens the library,
// looks up every function of the table into a local copy, and only then publishes the copy and the
// handle. A failure at any step leaves both globals as they were, so a later call starts again
// from the beginning.
std::string LoadSdl() {
    // A repeated call after a success costs nothing and does not open the library a second time,
    // which would raise its reference count.
    if (gLibrary) return "";
    // Bound lazily, as a library linked at start would be: binding at once
    // resolves every symbol of SDL and of the fifty libraries it brings.
    void* library = dlopen(kLibrary, RTLD_LAZY | RTLD_LOCAL);
    // The message covers every reason dlopen can fail, also a library that is present but lacks
    // one of its own dependencies; the text from dlerror in the brackets tells them apart. It has
    // to be read before another dl call replaces it.
    if (!library) return std::string("SDL is not installed (") + dlerror() + ")";
    Functions found;
// The lookup goes through the library's handle, because the program defines functions of the same
// names below, and finding one of those would make it call itself. The return leaves LoadSdl at
// the first function not found, after closing the library. Without SDL_GetWindowSizeInPixels, for
// example, the message begins "libSDL2-2.0.so.0 has no SDL_GetWindowSizeInPixels". The name in it
// is the program's own literal, so it outlives the dlclose.
#define CALC_SDL_FIND(ret, name, params, args)                                                                   \
    found.name = reinterpret_cast<decltype(found.name)>(dlsym(library, #name));                                  \
    if (!found.name) {                                                                                           \
        dlclose(library);                                                                                        \
        return std::string(kLibrary) + " has no " #name ": it is older than the SDL the program was built with"; \
    }
    // All rows are looked up now, although the library itself is bound lazily: a function that is
    // missing is reported here by name, instead of turning up later as a call through a null
    // pointer. Past this line every member of found is set.
    CALC_SDL_FUNCTIONS(CALC_SDL_FIND)
#undef CALC_SDL_FIND
    gSdl = found;
    // Set last, since a handle that is not null makes later calls report success without looking
    // at gSdl.
    gLibrary = library;
    return "";
}

}  // namespace platform

// The definitions the host's calls link to.
#define CALC_SDL_FORWARD(ret, name, params, args) \
    extern "C" ret name params { return platform::gSdl.name args; }
// Each row becomes a function with SDL's name and C linkage, outside the namespace so that it
// defines what SDL's header declares. The SDL_GetWindowSize row gives a body that returns
// gSdl.SDL_GetWindowSize (window, w, h); the arguments bring their own brackets, so a row without
// any passes (). Returning the result of a void call is valid C++, so void functions need no macro
// of their own. A function with variable arguments, such as SDL_Log, cannot be passed on this way.
CALC_SDL_FUNCTIONS(CALC_SDL_FORWARD)
#undef CALC_SDL_FORWARD
