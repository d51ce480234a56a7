// The Wayland host: what it implements and what it does not is listed in WaylandHost.h.
#include "platform/host/wayland/WaylandHost.h"

#include <fcntl.h>
#include <libdecor.h>
#include <linux/input-event-codes.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/timerfd.h>
#include <unistd.h>
#include <wayland-client.h>
#include <wayland-cursor.h>
#include <xkbcommon/xkbcommon.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/gfx/PlatformErrors.h"
#include "platform/host/shared/HostMessages.h"
#include "platform/host/shared/HostServices.h"
#include "platform/host/shared/WindowRules.h"
#include "platform/host/wayland/SurfaceBuffers.h"
#include "platform/host/wayland/WaylandSelections.h"
#include "platform/host/wayland/XkbKeyboard.h"
#include "platform/host/x11/X11KeyMap.h"
#include "primary-selection-unstable-v1-client-protocol.h"
#include "xdg-activation-v1-client-protocol.h"
#include "xdg-decoration-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace platform {

namespace {

// Round trips to wait for the compositor to give a buffer back before a
// frame is given up, each of at most this long.
constexpr int kReleaseWaits = 25;
constexpr int kReleaseWaitMs = 20;
// Auto-repeats made at once after the loop was held up: no more than a
// burst the user could have seen.
constexpr std::uint64_t kMostRepeatsAtOnce = 8;

// libwayland's own complaints (a request sent after the compositor went
// away) would follow the one line the host writes about it.
void QuietLog(const char*, va_list) {}

bool Unsized(Size s) { return s.width <= 0 || s.height <= 0; }

bool Named(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

struct Output {
    wl_output* output = nullptr;
    std::uint32_t name = 0;
    int scale = 1;
    Size mode;  // the current mode, in the output's pixels
};

struct HostWindow {
    WindowHandle handle = kNoWindow;
    WindowRole role = WindowRole::Owned;
    WindowHandle owner = kNoWindow;
    bool resizable = false;
    bool systemMenu = true;
    bool minimizeBox = true;
    std::string title;
    Size client;  // the form's pixels
    wl_surface* surface = nullptr;
    // While shown: the toplevel, ours or libdecor's.
    xdg_surface* xdgSurface = nullptr;
    xdg_toplevel* toplevel = nullptr;
    zxdg_toplevel_decoration_v1* decoration = nullptr;
    libdecor_frame* frame = nullptr;
    bool shown = false;
    bool configured = false;  // the compositor has said how to show it since it was shown
    int scale = 1;            // the buffers' scale, set at each show
    std::unique_ptr<wayland::SurfaceBuffers> buffers;
    wl_callback* frameCallback = nullptr;
    bool commitDue = false;  // the latest buffer waits for the compositor's next frame
    Rect damage;             // what changed since the last commit, in buffer pixels
    Size committedSize;      // of the buffer last committed since the window was shown
    Size pendingSize;        // a resizable window's size as the compositor configured it, in units
    bool pendingActive = false;  // the compositor shows it as the active window
    bool decorationsRedrawn = false;  // libdecor redrew its title bar of its own accord since it was drawn whole
};

// A request for the keyboard, kept until the compositor gives its token.
struct ActivationRequest {
    WaylandHost::State* host = nullptr;
    WindowHandle target = kNoWindow;
    xdg_activation_token_v1* token = nullptr;
    ActivationRequest() = default;
    ActivationRequest(const ActivationRequest&) = delete;
    ActivationRequest& operator=(const ActivationRequest&) = delete;
    // One the compositor has not answered yet goes with the host.
    ~ActivationRequest() {
        if (token) xdg_activation_token_v1_destroy(token);
    }
};

std::uint8_t ModifiersOf(const wayland::XkbKeyboard& k) {
    std::uint8_t m = 0;
    if (k.Active(XKB_MOD_NAME_SHIFT)) m |= kModShift;
    if (k.Active(XKB_MOD_NAME_CTRL)) m |= kModCtrl;
    if (k.Active(XKB_MOD_NAME_ALT)) m |= kModAlt;
    return m;
}

// The modifier a key is itself (Shift, Ctrl, Alt), by its unshifted symbol.
std::uint8_t ModifierKey(std::uint32_t base) {
    switch (base) {
        case XKB_KEY_Shift_L:
        case XKB_KEY_Shift_R: return kModShift;
        case XKB_KEY_Control_L:
        case XKB_KEY_Control_R: return kModCtrl;
        case XKB_KEY_Alt_L:
        case XKB_KEY_Alt_R:
        case XKB_KEY_Meta_L:
        case XKB_KEY_Meta_R: return kModAlt;
        default: return 0;
    }
}

}  // namespace

struct WaylandHost::State {
    std::string appName;
    std::string appId;
    wl_display* display = nullptr;
    wl_registry* registry = nullptr;
    wl_compositor* compositor = nullptr;
    wl_shm* shm = nullptr;
    xdg_wm_base* wmBase = nullptr;
    wl_seat* seat = nullptr;
    wl_keyboard* keyboard = nullptr;
    wl_pointer* pointer = nullptr;
    wl_data_device_manager* dataDeviceManager = nullptr;
    zwp_primary_selection_device_manager_v1* primaryManager = nullptr;
    zxdg_decoration_manager_v1* decorationManager = nullptr;
    xdg_activation_v1* activation = nullptr;
    std::vector<Output> outputs;
    libdecor* decor = nullptr;
    std::unordered_map<WindowHandle, std::unique_ptr<HostWindow>> windows;
    WindowHandle mainWindow = kNoWindow;
    WindowHandle active = kNoWindow;    // the compositor shows it as the active window
    WindowHandle keyboardWindow = kNoWindow;  // has the keyboard
    WindowHandle pointerWindow = kNoWindow;  // under the pointer
    std::vector<std::unique_ptr<ActivationRequest>> activations;
    // Messages made by the listeners, which run whenever events are dispatched.
    std::vector<Message> pending;
    // Keys.
    std::unique_ptr<wayland::XkbKeyboard> xkb;
    std::unordered_map<std::uint32_t, std::uint32_t> heldAs;  // the virtual key each held key went down as
    int repeatTimer = -1;
    std::uint32_t repeatKey = 0;
    std::uint32_t repeatTime = 0;
    int repeatRate = 25;  // per second; 0: no repeat
    int repeatDelay = 600;
    std::uint32_t lastSerial = 0;  // of the latest input event, the compositor's proof of a user's request
    std::uint32_t lastTime = 0;
    // Pointer.
    Point cursor;
    bool leftHeld = false;
    wl_cursor_theme* cursorTheme = nullptr;
    int cursorScale = 0;
    wl_surface* cursorSurface = nullptr;
    bool firstFrameCommitted = false;
    // libdecor draws its title bars on subsurfaces of the window, which show
    // only with the window's next commit; it redraws them on its own events
    // (the output's scale learnt, the pointer over a button): after those
    // the shown windows are committed again.
    bool decorationsChanged = false;
    bool redrawingDecorations = false;  // the host itself has libdecor draw them
    bool inputStarted = false;
    std::unique_ptr<FontEngine> fonts;
    // The wake, the signals and the settings watch.
    std::unique_ptr<HostServices> services;
    std::unique_ptr<wayland::WaylandSelections> selections;
    // What ended the program's use of the compositor, said once on standard
    // error; the loop then ends the program with code 1.
    std::string failure;
    bool failurePosted = false;
    // Until Create is done a failure is its error, which main() writes.
    bool starting = true;

    ~State() {
        // The threads write to the pipe: they end before it closes.
        selections.reset();
        services.reset();
        activations.clear();
        for (auto& [handle, w] : windows) Unmap(*w), DestroySurface(*w);
        windows.clear();
        // After a failure libdecor 0.1.1's plugin may hold buffers it could
        // not make, and its clean-up then crashes: the process ends anyway.
        if (decor && !Failed()) libdecor_unref(decor);
        if (cursorSurface) wl_surface_destroy(cursorSurface);
        if (cursorTheme) wl_cursor_theme_destroy(cursorTheme);
        xkb.reset();
        // The proxies are the client's memory: the connection does not free them.
        if (keyboard) wl_keyboard_destroy(keyboard);
        if (pointer) wl_pointer_destroy(pointer);
        for (const Output& o : outputs) wl_output_destroy(o.output);
        if (activation) xdg_activation_v1_destroy(activation);
        if (decorationManager) zxdg_decoration_manager_v1_destroy(decorationManager);
        if (primaryManager) zwp_primary_selection_device_manager_v1_destroy(primaryManager);
        if (dataDeviceManager) wl_data_device_manager_destroy(dataDeviceManager);
        if (seat) wl_seat_destroy(seat);
        if (wmBase) xdg_wm_base_destroy(wmBase);
        if (shm) wl_shm_destroy(shm);
        if (compositor) wl_compositor_destroy(compositor);
        if (registry) wl_registry_destroy(registry);
        if (display) wl_display_disconnect(display);
        fonts.reset();
        if (repeatTimer >= 0) close(repeatTimer);
    }

    HostWindow* Find(WindowHandle w) {
        auto it = windows.find(w);
        return it == windows.end() ? nullptr : it->second.get();
    }
    HostWindow* OfSurface(const wl_surface* surface) {
        if (!surface) return nullptr;
        for (auto& [handle, w] : windows)
            if (w->surface == surface) return w.get();
        return nullptr;
    }
    Message MakeMessage(WindowHandle target, std::uint32_t code, std::uint32_t time) const {
        return StampedMessage(target, code, time, cursor);
    }
    void Post(const Message& m) { pending.push_back(m); }
    void Wake() const {
        if (services) services->Wake();
    }
    bool Failed() const { return !failure.empty(); }
    void Fail(std::string line);
    void LostCompositor();
    void CannotDraw(const HostWindow& w, const std::string& why) {
        Fail("cannot draw the window \"" + w.title + "\": " + (why.empty() ? "no reason given" : why));
    }

    int Scale() const {
        int scale = 1;
        for (const Output& o : outputs) scale = std::max(scale, o.scale);
        return std::min(scale, kMaxPixelsPerInch / kDefaultPixelsPerInch);
    }
    static int Units(int pixels, int scale) { return std::max(1, (pixels + scale - 1) / scale); }

    bool Roundtrip(std::string& error);
    bool Flush();
    void WaitForEvents(int timeoutMs);
    int TakeMessages(MessageQueue& queue);
    int TakeAnnouncements(MessageQueue& queue);
    void StartInput();

    // Windows.
    void Map(HostWindow& w);
    void Unmap(HostWindow& w);
    void DestroySurface(HostWindow& w);
    void SetFixedSize(HostWindow& w);
    void Configured(HostWindow& w);
    void CommitFrame(HostWindow& w);
    void RequestActivation(HostWindow& target);

    // Input.
    void SetActive(const HostWindow& w, bool active);
    void KeyboardEnter(wl_surface* surface, std::uint32_t serial);
    void KeyboardLeave(wl_surface* surface);
    void Key(std::uint32_t keycode, bool down, std::uint32_t time, bool repeat);
    void ComposedText(WindowHandle target, const std::string& text, bool alt, std::uint32_t time);
    void StopRepeat();
    void Repeat();
    void PointerEnter(wl_surface* surface, std::uint32_t serial, wl_fixed_t x, wl_fixed_t y);
    void CommitDecorations();
    void RedrawDecorations(HostWindow& w);
    void PointerMotion(std::uint32_t time, wl_fixed_t x, wl_fixed_t y);
    void PointerButton(std::uint32_t serial, std::uint32_t time, std::uint32_t button, bool down);
};

using State = WaylandHost::State;

namespace {

// --- the listeners -------------------------------------------------------------------

void OnWmPing(void*, xdg_wm_base* base, std::uint32_t serial) { xdg_wm_base_pong(base, serial); }
const xdg_wm_base_listener kWmBaseListener{OnWmPing};

void OnOutputGeometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                      const char*, const char*, std::int32_t) {}
void OnOutputMode(void* data, wl_output* output, std::uint32_t flags, std::int32_t width, std::int32_t height,
                  std::int32_t) {
    if (!(flags & WL_OUTPUT_MODE_CURRENT)) return;
    for (Output& o : static_cast<State*>(data)->outputs)
        if (o.output == output) o.mode = {width, height};
}
void OnOutputDone(void*, wl_output*) {}
void OnOutputScale(void* data, wl_output* output, std::int32_t factor) {
    for (Output& o : static_cast<State*>(data)->outputs)
        if (o.output == output) o.scale = std::max(1, int(factor));
}
void OnOutputName(void*, wl_output*, const char*) {}
void OnOutputDescription(void*, wl_output*, const char*) {}
const wl_output_listener kOutputListener{OnOutputGeometry, OnOutputMode, OnOutputDone,
                                         OnOutputScale,    OnOutputName, OnOutputDescription};

void OnKeymap(void* data, wl_keyboard*, std::uint32_t format, std::int32_t fd, std::uint32_t size) {
    auto* s = static_cast<State*>(data);
    if (format == WL_KEYBOARD_KEYMAP_FORMAT_XKB_V1 && size > 0) {
        void* text = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
        if (text != MAP_FAILED) {
            auto keyboard = wayland::XkbKeyboard::FromKeymap(std::string_view(static_cast<const char*>(text), size));
            munmap(text, size);
            if (keyboard) {
                // A new key map (another layout) keeps the compose table's place in the start-up.
                if (s->inputStarted) keyboard->LoadCompose();
                s->xkb = std::move(keyboard);
            }
        }
    }
    close(fd);
}
void OnKeyboardEnter(void* data, wl_keyboard*, std::uint32_t serial, wl_surface* surface, wl_array*) {
    static_cast<State*>(data)->KeyboardEnter(surface, serial);
}
void OnKeyboardLeave(void* data, wl_keyboard*, std::uint32_t, wl_surface* surface) {
    static_cast<State*>(data)->KeyboardLeave(surface);
}
void OnKey(void* data, wl_keyboard*, std::uint32_t serial, std::uint32_t time, std::uint32_t key,
           std::uint32_t state) {
    auto* s = static_cast<State*>(data);
    s->lastSerial = serial;
    s->Key(key + 8, state == WL_KEYBOARD_KEY_STATE_PRESSED, time, false);
}
void OnModifiers(void* data, wl_keyboard*, std::uint32_t serial, std::uint32_t depressed, std::uint32_t latched,
                 std::uint32_t locked, std::uint32_t group) {
    auto* s = static_cast<State*>(data);
    (void)serial;
    if (s->xkb) s->xkb->SetModifiers(depressed, latched, locked, group);
}
void OnRepeatInfo(void* data, wl_keyboard*, std::int32_t rate, std::int32_t delay) {
    auto* s = static_cast<State*>(data);
    s->repeatRate = std::max(0, int(rate));
    s->repeatDelay = std::max(1, int(delay));
}
const wl_keyboard_listener kKeyboardListener{OnKeymap, OnKeyboardEnter, OnKeyboardLeave,
                                             OnKey,    OnModifiers,     OnRepeatInfo};

void OnPointerEnter(void* data, wl_pointer*, std::uint32_t serial, wl_surface* surface, wl_fixed_t x, wl_fixed_t y) {
    static_cast<State*>(data)->PointerEnter(surface, serial, x, y);
}
void OnPointerLeave(void* data, wl_pointer*, std::uint32_t, wl_surface*) {
    auto* s = static_cast<State*>(data);
    s->pointerWindow = kNoWindow;
    s->decorationsChanged = true;
}
void OnPointerMotion(void* data, wl_pointer*, std::uint32_t time, wl_fixed_t x, wl_fixed_t y) {
    static_cast<State*>(data)->PointerMotion(time, x, y);
}
void OnPointerButton(void* data, wl_pointer*, std::uint32_t serial, std::uint32_t time, std::uint32_t button,
                     std::uint32_t state) {
    static_cast<State*>(data)->PointerButton(serial, time, button, state == WL_POINTER_BUTTON_STATE_PRESSED);
}
void OnPointerAxis(void*, wl_pointer*, std::uint32_t, std::uint32_t, wl_fixed_t) {}
void OnPointerFrame(void*, wl_pointer*) {}
void OnPointerAxisSource(void*, wl_pointer*, std::uint32_t) {}
void OnPointerAxisStop(void*, wl_pointer*, std::uint32_t, std::uint32_t) {}
void OnPointerAxisDiscrete(void*, wl_pointer*, std::uint32_t, std::int32_t) {}
void OnPointerAxisValue120(void*, wl_pointer*, std::uint32_t, std::int32_t) {}
const wl_pointer_listener kPointerListener{OnPointerEnter,      OnPointerLeave,    OnPointerMotion,
                                           OnPointerButton,     OnPointerAxis,     OnPointerFrame,
                                           OnPointerAxisSource, OnPointerAxisStop, OnPointerAxisDiscrete,
                                           OnPointerAxisValue120};

void OnSeatCapabilities(void* data, wl_seat* seat, std::uint32_t capabilities) {
    auto* s = static_cast<State*>(data);
    const bool keys = (capabilities & WL_SEAT_CAPABILITY_KEYBOARD) != 0;
    const bool mouse = (capabilities & WL_SEAT_CAPABILITY_POINTER) != 0;
    if (keys && !s->keyboard) {
        s->keyboard = wl_seat_get_keyboard(seat);
        wl_keyboard_add_listener(s->keyboard, &kKeyboardListener, s);
    } else if (!keys && s->keyboard) {
        wl_keyboard_destroy(s->keyboard);
        s->keyboard = nullptr;
        s->StopRepeat();
    }
    if (mouse && !s->pointer) {
        s->pointer = wl_seat_get_pointer(seat);
        wl_pointer_add_listener(s->pointer, &kPointerListener, s);
    } else if (!mouse && s->pointer) {
        wl_pointer_destroy(s->pointer);
        s->pointer = nullptr;
    }
}
void OnSeatName(void*, wl_seat*, const char*) {}
const wl_seat_listener kSeatListener{OnSeatCapabilities, OnSeatName};

template <typename T>
T* Bind(wl_registry* registry, std::uint32_t name, const wl_interface* interface, std::uint32_t offered,
        std::uint32_t wanted) {
    return static_cast<T*>(wl_registry_bind(registry, name, interface, std::min(offered, wanted)));
}

void OnGlobal(void* data, wl_registry* registry, std::uint32_t name, const char* interface, std::uint32_t version) {
    auto* s = static_cast<State*>(data);
    const auto is = [interface](const wl_interface& i) { return std::strcmp(interface, i.name) == 0; };
    if (is(wl_compositor_interface) && !s->compositor) {
        s->compositor = Bind<wl_compositor>(registry, name, &wl_compositor_interface, version, 4);
    } else if (is(wl_shm_interface) && !s->shm) {
        s->shm = Bind<wl_shm>(registry, name, &wl_shm_interface, version, 1);
    } else if (is(xdg_wm_base_interface) && !s->wmBase) {
        s->wmBase = Bind<xdg_wm_base>(registry, name, &xdg_wm_base_interface, version, 2);
        xdg_wm_base_add_listener(s->wmBase, &kWmBaseListener, s);
    } else if (is(wl_seat_interface) && !s->seat) {
        s->seat = Bind<wl_seat>(registry, name, &wl_seat_interface, version, 5);
        wl_seat_add_listener(s->seat, &kSeatListener, s);
    } else if (is(wl_output_interface)) {
        Output o;
        o.name = name;
        o.output = Bind<wl_output>(registry, name, &wl_output_interface, version, 2);
        s->outputs.push_back(o);
        wl_output_add_listener(o.output, &kOutputListener, s);
    } else if (is(wl_data_device_manager_interface) && !s->dataDeviceManager) {
        s->dataDeviceManager = Bind<wl_data_device_manager>(registry, name, &wl_data_device_manager_interface, version, 3);
    } else if (is(zwp_primary_selection_device_manager_v1_interface) && !s->primaryManager) {
        s->primaryManager = Bind<zwp_primary_selection_device_manager_v1>(
            registry, name, &zwp_primary_selection_device_manager_v1_interface, version, 1);
    } else if (is(zxdg_decoration_manager_v1_interface) && !s->decorationManager) {
        s->decorationManager =
            Bind<zxdg_decoration_manager_v1>(registry, name, &zxdg_decoration_manager_v1_interface, version, 1);
    } else if (is(xdg_activation_v1_interface) && !s->activation) {
        s->activation = Bind<xdg_activation_v1>(registry, name, &xdg_activation_v1_interface, version, 1);
    }
}
void OnGlobalRemove(void* data, wl_registry*, std::uint32_t name) {
    auto* s = static_cast<State*>(data);
    std::erase_if(s->outputs, [name](const Output& o) {
        if (o.name != name) return false;
        wl_output_destroy(o.output);
        return true;
    });
}
const wl_registry_listener kRegistryListener{OnGlobal, OnGlobalRemove};

void OnSync(void* data, wl_callback* callback, std::uint32_t) {
    *static_cast<bool*>(data) = true;
    wl_callback_destroy(callback);
}
const wl_callback_listener kSyncListener{OnSync};

// --- a window's toplevel ---

void OnXdgSurfaceConfigure(void* data, xdg_surface* surface, std::uint32_t serial) {
    auto* w = static_cast<HostWindow*>(data);
    xdg_surface_ack_configure(surface, serial);
    auto* s = static_cast<State*>(wl_surface_get_user_data(w->surface));
    s->Configured(*w);
}
const xdg_surface_listener kXdgSurfaceListener{OnXdgSurfaceConfigure};

void OnToplevelConfigure(void* data, xdg_toplevel*, std::int32_t width, std::int32_t height, wl_array* states) {
    auto* w = static_cast<HostWindow*>(data);
    w->pendingSize = {width, height};
    w->pendingActive = false;
    const auto* state = static_cast<const std::uint32_t*>(states->data);
    for (std::size_t i = 0; i < states->size / sizeof *state; ++i)
        if (state[i] == XDG_TOPLEVEL_STATE_ACTIVATED) w->pendingActive = true;
}
void OnToplevelClose(void* data, xdg_toplevel*) {
    auto* w = static_cast<HostWindow*>(data);
    auto* s = static_cast<State*>(wl_surface_get_user_data(w->surface));
    // What a close request does is the form's business.
    s->Post(s->MakeMessage(w->handle, WM_CLOSE, s->lastTime));
}
void OnToplevelBounds(void*, xdg_toplevel*, std::int32_t, std::int32_t) {}
void OnToplevelCapabilities(void*, xdg_toplevel*, wl_array*) {}
const xdg_toplevel_listener kToplevelListener{OnToplevelConfigure, OnToplevelClose, OnToplevelBounds,
                                              OnToplevelCapabilities};

void OnDecorConfigure(libdecor_frame* frame, libdecor_configuration* configuration, void* data) {
    auto* w = static_cast<HostWindow*>(data);
    int width = 0;
    int height = 0;
    if (libdecor_configuration_get_content_size(configuration, frame, &width, &height))
        w->pendingSize = {width, height};
    else
        w->pendingSize = {};
    libdecor_window_state windowState = LIBDECOR_WINDOW_STATE_NONE;
    w->pendingActive = libdecor_configuration_get_window_state(configuration, &windowState) &&
                       (windowState & LIBDECOR_WINDOW_STATE_ACTIVE) != 0;
    const Size units = w->resizable && !Unsized(w->pendingSize)
                           ? w->pendingSize
                           : Size{State::Units(w->client.width, w->scale), State::Units(w->client.height, w->scale)};
    libdecor_state* state = libdecor_state_new(units.width, units.height);
    libdecor_frame_commit(frame, state, configuration);
    libdecor_state_free(state);
    auto* s = static_cast<State*>(wl_surface_get_user_data(w->surface));
    s->Configured(*w);
}
void OnDecorClose(libdecor_frame*, void* data) { OnToplevelClose(data, nullptr); }
void OnDecorCommit(libdecor_frame*, void* data) {
    auto* w = static_cast<HostWindow*>(data);
    auto* s = static_cast<State*>(wl_surface_get_user_data(w->surface));
    if (!s->redrawingDecorations) {
        w->decorationsRedrawn = true;
        s->decorationsChanged = true;
    }
    wl_surface_commit(w->surface);
}
void OnDecorDismissPopup(libdecor_frame*, const char*, void*) {}
libdecor_frame_interface kDecorFrameInterface{OnDecorConfigure, OnDecorClose, OnDecorCommit, OnDecorDismissPopup,
                                              nullptr,          nullptr,      nullptr,       nullptr,
                                              nullptr,          nullptr,      nullptr,       nullptr,
                                              nullptr,          nullptr};

State* gDecorHost = nullptr;  // libdecor's error callback has no user data
void OnDecorError(libdecor*, libdecor_error, const char* message) {
    if (gDecorHost) gDecorHost->Fail(std::string("the title bars cannot be drawn: ") + (message ? message : ""));
}
libdecor_interface kDecorInterface{OnDecorError, nullptr, nullptr, nullptr, nullptr, nullptr,
                                   nullptr,      nullptr, nullptr, nullptr, nullptr};

// A window on an output: libdecor learns the output's scale from its own
// surfaces' entering, and redraws at it.
void OnSurfaceEnter(void* data, wl_surface*, wl_output*) { static_cast<State*>(data)->decorationsChanged = true; }
void OnSurfaceLeave(void*, wl_surface*, wl_output*) {}
const wl_surface_listener kSurfaceListener{OnSurfaceEnter, OnSurfaceLeave};

void OnFrameDone(void* data, wl_callback* callback, std::uint32_t) {
    auto* w = static_cast<HostWindow*>(data);
    wl_callback_destroy(callback);
    if (w->frameCallback != callback) return;
    w->frameCallback = nullptr;
    auto* s = static_cast<State*>(wl_surface_get_user_data(w->surface));
    if (w->commitDue && w->configured) s->CommitFrame(*w);
}
const wl_callback_listener kFrameListener{OnFrameDone};

void OnActivationDone(void* data, xdg_activation_token_v1* token, const char* text) {
    auto* request = static_cast<ActivationRequest*>(data);
    State* s = request->host;
    HostWindow* w = s->Find(request->target);
    if (w && w->shown && s->activation) xdg_activation_v1_activate(s->activation, text, w->surface);
    xdg_activation_token_v1_destroy(token);
    request->token = nullptr;
    std::erase_if(s->activations, [request](const auto& r) { return r.get() == request; });
}
const xdg_activation_token_v1_listener kActivationListener{OnActivationDone};

}  // namespace

// --- the connection ------------------------------------------------------------------

void State::Fail(std::string line) {
    if (Failed()) return;
    failure = std::move(line);
    if (!starting) {
        std::fprintf(stderr, "%s: %s\n", appName.c_str(), failure.c_str());
        std::fflush(stderr);
    }
    StopRepeat();
    Wake();
}

void State::LostCompositor() {
    if (Failed()) return;
    const int error = display ? wl_display_get_error(display) : EPIPE;
    std::string why = std::strerror(error ? error : EPIPE);
    if (error == EPROTO) {
        const wl_interface* interface = nullptr;
        std::uint32_t id = 0;
        const std::uint32_t code = wl_display_get_protocol_error(display, &interface, &id);
        why = "protocol error " + std::to_string(code) + " on " + (interface ? interface->name : "an object");
    }
    Fail("the Wayland compositor ended the connection (" + why + ")");
}

// Sends what is queued; false when the compositor is gone.  A full socket
// is no failure: the rest goes when the loop next waits.
bool State::Flush() {
    if (Failed()) return false;
    if (wl_display_flush(display) < 0 && errno != EAGAIN) {
        LostCompositor();
        return false;
    }
    return true;
}

// Waits for the compositor to answer everything asked so far, the events on
// the way dispatched.  A signal meanwhile gives up: the compositor may be
// stopped, and the user wants out.
bool State::Roundtrip(std::string& error) {
    bool done = false;
    wl_callback* sync = wl_display_sync(display);
    wl_callback_add_listener(sync, &kSyncListener, &done);
    while (!done) {
        if (wl_display_dispatch_pending(display) < 0) break;
        if (done) break;
        if (wl_display_prepare_read(display) != 0) continue;
        if (wl_display_flush(display) < 0 && errno != EAGAIN) {
            wl_display_cancel_read(display);
            break;
        }
        const int wake = services ? services->WakeDescriptor() : -1;
        pollfd fds[2] = {{wl_display_get_fd(display), POLLIN, 0}, {wake, POLLIN, 0}};
        if (poll(fds, wake >= 0 ? 2 : 1, -1) < 0 && errno != EINTR) {
            wl_display_cancel_read(display);
            break;
        }
        if (fds[0].revents) {
            if (wl_display_read_events(display) < 0) break;
        } else {
            wl_display_cancel_read(display);
        }
        if (fds[1].revents & POLLIN) services->TakeWakes();
        if (services && services->EndRequested()) {
            if (!done) wl_callback_destroy(sync);
            error = "ended by a signal while waiting for the Wayland compositor";
            return false;
        }
    }
    if (done) return true;
    wl_callback_destroy(sync);
    const int e = wl_display_get_error(display);
    error = std::string("the Wayland compositor ended the connection (") + std::strerror(e ? e : EPIPE) + ")";
    return false;
}

// Reads and dispatches what comes within the time: the buffers the
// compositor gives back while a present waits for one.
void State::WaitForEvents(int timeoutMs) {
    if (Failed() || !Flush()) return;
    while (wl_display_prepare_read(display) != 0)
        if (wl_display_dispatch_pending(display) < 0) return LostCompositor();
    pollfd fd{wl_display_get_fd(display), POLLIN, 0};
    if (poll(&fd, 1, timeoutMs) > 0) {
        if (wl_display_read_events(display) < 0) return LostCompositor();
    } else {
        wl_display_cancel_read(display);
    }
    if (wl_display_dispatch_pending(display) < 0) LostCompositor();
}

int State::TakeMessages(MessageQueue& queue) {
    const int n = int(pending.size());
    for (const Message& m : pending) queue.Post(m);
    pending.clear();
    return n;
}

// All addressed to the application, not to a form, but the selections' answers.
int State::TakeAnnouncements(MessageQueue& queue) {
    int posted = services->TakeAnnouncements(queue, MakeMessage(kNoWindow, WM_NULL, lastTime));
    if (Failed() && !failurePosted) {
        Message quit = MakeMessage(kNoWindow, WM_QUIT, lastTime);
        quit.wParam = 1;
        queue.Post(quit);
        failurePosted = true;
        ++posted;
    }
    if (selections)
        posted += PostSelectionAnswers(selections->TakeReady(), queue, MakeMessage(kNoWindow, WM_NULL, lastTime));
    return posted;
}

// The compose table is needed only once a key comes: read after the first
// frame, or at the first key if that comes sooner.
void State::StartInput() {
    if (inputStarted) return;
    inputStarted = true;
    if (xkb) xkb->LoadCompose();
}

// --- windows -------------------------------------------------------------------------

void State::SetFixedSize(HostWindow& w) {
    const int width = Units(w.client.width, w.scale);
    const int height = Units(w.client.height, w.scale);
    if (w.frame) {
        libdecor_frame_set_min_content_size(w.frame, w.resizable ? 0 : width, w.resizable ? 0 : height);
        libdecor_frame_set_max_content_size(w.frame, w.resizable ? 0 : width, w.resizable ? 0 : height);
    } else if (w.toplevel) {
        xdg_toplevel_set_min_size(w.toplevel, w.resizable ? 0 : width, w.resizable ? 0 : height);
        xdg_toplevel_set_max_size(w.toplevel, w.resizable ? 0 : width, w.resizable ? 0 : height);
    }
}

// A toplevel for the window, to which the compositor answers with the
// configure that lets the first buffer be shown.  An owned window or box
// is its owner's child while both are shown, which keeps it above it.
void State::Map(HostWindow& w) {
    w.scale = Scale();
    wl_surface_set_buffer_scale(w.surface, w.scale);
    const HostWindow* owner = Find(w.owner);
    if (owner && !owner->shown) owner = nullptr;
    if (decor) {
        w.frame = libdecor_decorate(decor, w.surface, &kDecorFrameInterface, &w);
        if (!w.frame) return Fail("no title bar can be made for the window \"" + w.title + "\"");
        libdecor_frame_set_app_id(w.frame, appId.c_str());
        libdecor_frame_set_title(w.frame, w.title.c_str());
        if (owner && owner->frame) libdecor_frame_set_parent(w.frame, owner->frame);
        libdecor_frame_unset_capabilities(w.frame, LIBDECOR_ACTION_FULLSCREEN);
        if (!w.resizable) libdecor_frame_unset_capabilities(w.frame, LIBDECOR_ACTION_RESIZE);
        if (!w.minimizeBox || !w.systemMenu) libdecor_frame_unset_capabilities(w.frame, LIBDECOR_ACTION_MINIMIZE);
        if (!w.systemMenu) libdecor_frame_unset_capabilities(w.frame, LIBDECOR_ACTION_CLOSE);
        SetFixedSize(w);
        libdecor_frame_map(w.frame);
        return;
    }
    w.xdgSurface = xdg_wm_base_get_xdg_surface(wmBase, w.surface);
    xdg_surface_add_listener(w.xdgSurface, &kXdgSurfaceListener, &w);
    w.toplevel = xdg_surface_get_toplevel(w.xdgSurface);
    xdg_toplevel_add_listener(w.toplevel, &kToplevelListener, &w);
    xdg_toplevel_set_app_id(w.toplevel, appId.c_str());
    xdg_toplevel_set_title(w.toplevel, w.title.c_str());
    if (owner && owner->toplevel) xdg_toplevel_set_parent(w.toplevel, owner->toplevel);
    SetFixedSize(w);
    if (decorationManager) {
        w.decoration = zxdg_decoration_manager_v1_get_toplevel_decoration(decorationManager, w.toplevel);
        zxdg_toplevel_decoration_v1_set_mode(w.decoration, ZXDG_TOPLEVEL_DECORATION_V1_MODE_SERVER_SIDE);
    }
    wl_surface_commit(w.surface);
}

// The surface loses its buffer and its role: unmapped, and ready for a new
// toplevel at the next show.
void State::Unmap(HostWindow& w) {
    if (!w.toplevel && !w.frame) return;
    // No configure comes for a toplevel that is gone.
    SetActive(w, false);
    if (w.frameCallback) {
        wl_callback_destroy(w.frameCallback);
        w.frameCallback = nullptr;
    }
    wl_surface_attach(w.surface, nullptr, 0, 0);
    wl_surface_commit(w.surface);
    if (w.decoration) zxdg_toplevel_decoration_v1_destroy(w.decoration);
    if (w.toplevel) xdg_toplevel_destroy(w.toplevel);
    if (w.xdgSurface) xdg_surface_destroy(w.xdgSurface);
    if (w.frame) libdecor_frame_unref(w.frame);
    w.decoration = nullptr;
    w.toplevel = nullptr;
    w.xdgSurface = nullptr;
    w.frame = nullptr;
    w.configured = false;
    w.committedSize = {};
    w.commitDue = w.buffers->HoldsFrame();
}

void State::DestroySurface(HostWindow& w) {
    w.buffers.reset();
    if (w.surface) wl_surface_destroy(w.surface);
    w.surface = nullptr;
}

// The compositor said how to show the window: the first time since it was
// shown, the pixels go on it (or the form is asked for them).
void State::Configured(HostWindow& w) {
    const bool first = !w.configured;
    w.configured = true;
    SetActive(w, w.pendingActive);
    // A size in units that is the window's own, rounded, leaves its pixels as they are.
    const Size units{Units(w.client.width, w.scale), Units(w.client.height, w.scale)};
    if (w.resizable && !Unsized(w.pendingSize) && w.pendingSize != units) {
        const Size size{w.pendingSize.width * w.scale, w.pendingSize.height * w.scale};
        {
            w.client = size;
            Message m = MakeMessage(w.handle, WM_SIZE, lastTime);
            m.lParam = MakePointParam(size.width, size.height);
            Post(m);
        }
    }
    if (first) {
        if (w.buffers->HoldsFrame()) {
            w.damage = {0, 0, Units(w.client.width, w.scale) * w.scale, Units(w.client.height, w.scale) * w.scale};
            w.commitDue = true;
        } else {
            Post(MakeMessage(w.handle, WM_PAINT, lastTime));
        }
    }
    // Otherwise a commit of its own: the acknowledgement takes effect, and
    // what libdecor drew for the new state (active or not) shows.
    if (w.commitDue && !w.frameCallback)
        CommitFrame(w);
    else if (!first)
        wl_surface_commit(w.surface);
}

void State::CommitFrame(HostWindow& w) {
    wl_buffer* buffer = w.buffers->Latest();
    if (!buffer) return;
    wl_surface_attach(w.surface, buffer, 0, 0);
    // A buffer of another size than the one before changes all of the
    // surface, whatever the form painted (weston keeps the rest otherwise).
    const Size size = w.buffers->LatestSize();
    const Rect d = size == w.committedSize ? w.damage : Rect{0, 0, size.width, size.height};
    if (size != w.committedSize) {
        // Opaque, every pixel: the compositor need draw nothing beneath it.
        wl_region* opaque = wl_compositor_create_region(compositor);
        wl_region_add(opaque, 0, 0, size.width / w.scale, size.height / w.scale);
        wl_surface_set_opaque_region(w.surface, opaque);
        wl_region_destroy(opaque);
    }
    w.committedSize = size;
    if (wl_proxy_get_version(reinterpret_cast<wl_proxy*>(w.surface)) >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION)
        wl_surface_damage_buffer(w.surface, d.left, d.top, d.width, d.height);
    else
        wl_surface_damage(w.surface, d.left / w.scale, d.top / w.scale, Units(d.width, w.scale) + 1,
                          Units(d.height, w.scale) + 1);
    w.frameCallback = wl_surface_frame(w.surface);
    wl_callback_add_listener(w.frameCallback, &kFrameListener, &w);
    wl_surface_commit(w.surface);
    w.buffers->Committed();
    w.damage = {};
    w.commitDue = false;
    firstFrameCommitted = true;
}

void State::CommitDecorations() {
    if (!std::exchange(decorationsChanged, false) || !decor) return;
    for (auto& [handle, w] : windows) {
        if (!w->frame || !w->configured) continue;
        if (std::exchange(w->decorationsRedrawn, false))
            RedrawDecorations(*w);
        else if (!w->commitDue)
            wl_surface_commit(w->surface);
    }
}

// libdecor 0.1.1's cairo plugin damages each of its surfaces after it
// commits it, so each commit shows the damage of the drawing before.  When
// it redraws at the scale of the output its surfaces entered, the buffer is
// twice the size of the damage, and the compositor keeps the old shadow over
// the window's edges: a drawing of the whole once more, at the same scale,
// commits all of the one before.  A change of capabilities makes libdecor
// draw everything (and commit the window); the fullscreen one shows nowhere.
void State::RedrawDecorations(HostWindow& w) {
    // A resizable window's limits are lost on the way (libdecor puts back
    // those it kept when the window was last made fixed, none), the title
    // bar's own minimum among them: they are given again.
    Size least;
    Size most;
    libdecor_frame_get_min_content_size(w.frame, &least.width, &least.height);
    libdecor_frame_get_max_content_size(w.frame, &most.width, &most.height);
    redrawingDecorations = true;
    libdecor_frame_set_capabilities(w.frame, LIBDECOR_ACTION_FULLSCREEN);
    libdecor_frame_unset_capabilities(w.frame, LIBDECOR_ACTION_FULLSCREEN);
    redrawingDecorations = false;
    if (!w.resizable) return;
    libdecor_frame_set_min_content_size(w.frame, least.width, least.height);
    libdecor_frame_set_max_content_size(w.frame, most.width, most.height);
    libdecor_state* state = libdecor_state_new(Units(w.client.width, w.scale), Units(w.client.height, w.scale));
    libdecor_frame_commit(w.frame, state, nullptr);
    libdecor_state_free(state);
    wl_surface_commit(w.surface);
}

// A token for the latest input of the user's, which the compositor may take
// as reason enough to give the window the keyboard.
void State::RequestActivation(HostWindow& target) {
    if (!activation) return;
    auto request = std::make_unique<ActivationRequest>();
    request->host = this;
    request->target = target.handle;
    request->token = xdg_activation_v1_get_activation_token(activation);
    xdg_activation_token_v1_add_listener(request->token, &kActivationListener, request.get());
    if (seat && lastSerial != 0) xdg_activation_token_v1_set_serial(request->token, lastSerial, seat);
    const HostWindow* focused = Find(active != kNoWindow ? active : keyboardWindow);
    if (focused && focused->shown) xdg_activation_token_v1_set_surface(request->token, focused->surface);
    xdg_activation_token_v1_set_app_id(request->token, appId.c_str());
    xdg_activation_token_v1_commit(request->token);
    activations.push_back(std::move(request));
}

// --- input ---------------------------------------------------------------------------

// The active window is the one the compositor shows as such: the keyboard
// may come and go beside it (a virtual keyboard, a keyboard unplugged).
void State::SetActive(const HostWindow& w, bool isActive) {
    if (isActive == (active == w.handle)) return;
    if (isActive) {
        if (active != kNoWindow) {
            Message old = MakeMessage(active, WM_ACTIVATE, lastTime);
            old.wParam = 0;
            Post(old);
        }
        active = w.handle;
    } else {
        active = kNoWindow;
    }
    Message m = MakeMessage(w.handle, WM_ACTIVATE, lastTime);
    m.wParam = isActive ? 1 : 0;
    Post(m);
}

void State::KeyboardEnter(wl_surface* surface, std::uint32_t serial) {
    lastSerial = serial;
    const HostWindow* w = OfSurface(surface);
    keyboardWindow = w ? w->handle : kNoWindow;
}

void State::KeyboardLeave(wl_surface* surface) {
    StopRepeat();
    // The keys held go up elsewhere.
    heldAs.clear();
    const HostWindow* w = OfSurface(surface);
    if (!w || keyboardWindow == w->handle) keyboardWindow = kNoWindow;
}

void State::StopRepeat() {
    repeatKey = 0;
    if (repeatTimer < 0) return;
    const itimerspec off{};
    timerfd_settime(repeatTimer, 0, &off, nullptr);
}

// The key the timer repeats goes down again for each period that passed.
void State::Repeat() {
    std::uint64_t count = 0;
    if (repeatTimer < 0 || read(repeatTimer, &count, sizeof count) != sizeof count || repeatKey == 0) return;
    const std::uint32_t period = repeatRate > 0 ? std::uint32_t(1000 / repeatRate) : 0;
    for (std::uint64_t i = 0; i < std::min(count, kMostRepeatsAtOnce) && repeatKey != 0; ++i) {
        repeatTime += period;
        Key(repeatKey, true, repeatTime, true);
    }
}

void State::Key(std::uint32_t keycode, bool down, std::uint32_t time, bool repeat) {
    if (!xkb || Failed()) return;
    StartInput();
    lastTime = time;
    const WindowHandle target = keyboardWindow;
    const wayland::KeyMeaning key = down ? xkb->Press(keycode) : xkb->Release(keycode);
    // A new key takes the repeat over; only the repeating key's release ends it.
    if (!repeat && (down ? keycode != repeatKey : keycode == repeatKey)) StopRepeat();
    if (down && !repeat && key.repeats && repeatRate > 0 && !key.composing && repeatTimer >= 0) {
        repeatKey = keycode;
        repeatTime = time + std::uint32_t(repeatDelay);
        const long interval = 1000000000L / repeatRate;
        const itimerspec repeatTimes{{interval / 1000000000L, interval % 1000000000L},
                              {repeatDelay / 1000, long(repeatDelay % 1000) * 1000000L}};
        timerfd_settime(repeatTimer, 0, &repeatTimes, nullptr);
    }
    if (target == kNoWindow) return;
    std::uint8_t modifiers = ModifiersOf(*xkb);
    if (const std::uint8_t own = ModifierKey(key.base)) modifiers = down ? (modifiers | own) : (modifiers & ~own);
    const bool alt = (modifiers & kModAlt) != 0;
    // A key taken by a compose sequence makes no message; the one that ends
    // it types the sequence's text, as an input method's commit does on X11.
    if (down && key.composing) return;
    if (down && key.composed) return ComposedText(target, key.text, alt, time);

    std::uint32_t vk = x11::VirtualKeyOf(key.base, key.looked, 0);
    if (vk == 0 && key.base != 0) vk = x11::VirtualKeyOf(key.base, key.looked, x11::VirtualKeyOfPosition(key.name));
    if (down) {
        if (vk != 0) heldAs[keycode] = vk;
    } else if (auto it = heldAs.find(keycode); it != heldAs.end()) {
        // A key-up names the key its key-down did (a keypad key is a digit
        // or a cursor key by NumLock when pressed).
        vk = it->second;
        heldAs.erase(it);
    } else {
        // The press went to a compose sequence, or came before a window had
        // the keyboard: no key-up for a key-down nobody saw.
        return;
    }
    const KeyStroke stroke{.virtualKey = vk, .down = down, .repeat = repeat, .alt = alt,
                           .character = down ? x11::CharacterOf(key.text) : std::uint8_t(0),
                           .modifiers = modifiers, .keySymbol = key.looked,
                           .keyCode = std::uint16_t(keycode), .keyState = key.xState};
    const std::optional<Message> m = KeyMessage(stroke, MakeMessage(target, WM_NULL, time));
    if (m) Post(*m);
}

void State::ComposedText(WindowHandle target, const std::string& text, bool alt, std::uint32_t time) {
    for (const std::uint8_t ch : x11::CharactersOf(text)) {
        Message m = MakeMessage(target, alt ? WM_SYSCHAR : WM_CHAR, time);
        m.wParam = ch;
        Post(m);
    }
}

void State::PointerEnter(wl_surface* surface, std::uint32_t serial, wl_fixed_t x, wl_fixed_t y) {
    const HostWindow* w = OfSurface(surface);
    pointerWindow = w ? w->handle : kNoWindow;
    if (!w) {
        // A title bar's: libdecor draws it anew under the pointer.
        decorationsChanged = true;
        return;
    }
    const int scale = w->scale;
    cursor = {int(wl_fixed_to_double(x) * scale), int(wl_fixed_to_double(y) * scale)};
    // The theme's arrow, at the window's scale; read when first needed.
    if (!pointer) return;
    if (!cursorTheme || cursorScale != scale) {
        if (cursorTheme) wl_cursor_theme_destroy(cursorTheme);
        const char* size = std::getenv("XCURSOR_SIZE");
        const int units = size && std::atoi(size) > 0 ? std::atoi(size) : 24;
        cursorTheme = wl_cursor_theme_load(std::getenv("XCURSOR_THEME"), units * scale, shm);
        cursorScale = scale;
    }
    wl_cursor* arrow = cursorTheme ? wl_cursor_theme_get_cursor(cursorTheme, "left_ptr") : nullptr;
    if (!arrow && cursorTheme) arrow = wl_cursor_theme_get_cursor(cursorTheme, "default");
    if (!arrow || arrow->image_count == 0) return;
    wl_cursor_image* image = arrow->images[0];
    wl_buffer* buffer = wl_cursor_image_get_buffer(image);
    if (!buffer) return;
    if (!cursorSurface) cursorSurface = wl_compositor_create_surface(compositor);
    wl_surface_set_buffer_scale(cursorSurface, scale);
    wl_surface_attach(cursorSurface, buffer, 0, 0);
    wl_surface_damage(cursorSurface, 0, 0, int(image->width), int(image->height));
    wl_surface_commit(cursorSurface);
    wl_pointer_set_cursor(pointer, serial, cursorSurface, int(image->hotspot_x) / scale, int(image->hotspot_y) / scale);
}

void State::PointerMotion(std::uint32_t time, wl_fixed_t x, wl_fixed_t y) {
    const HostWindow* w = Find(pointerWindow);
    if (!w) {
        decorationsChanged = true;
        return;
    }
    cursor = {int(wl_fixed_to_double(x) * w->scale), int(wl_fixed_to_double(y) * w->scale)};
    // Only the latest position of a burst matters.
    if (!pending.empty() && pending.back().code == WM_MOUSEMOVE && pending.back().target == w->handle)
        pending.pop_back();
    Message m = MakeMessage(w->handle, WM_MOUSEMOVE, time);
    m.wParam = leftHeld ? std::uint64_t(MK_LBUTTON) : 0;
    m.lParam = MakePointParam(cursor.x, cursor.y);
    Post(m);
}

void State::PointerButton(std::uint32_t serial, std::uint32_t time, std::uint32_t button, bool down) {
    lastSerial = serial;
    lastTime = time;
    const bool left = button == BTN_LEFT;
    if (left) leftHeld = down;
    const HostWindow* w = Find(pointerWindow);
    // The left button, and the middle one that pastes the primary selection.
    if ((!left && button != BTN_MIDDLE) || !w) return;
    const std::uint32_t code = left ? (down ? WM_LBUTTONDOWN : WM_LBUTTONUP) : (down ? WM_MBUTTONDOWN : WM_MBUTTONUP);
    Message m = MakeMessage(w->handle, code, time);
    std::uint64_t flags = (left ? down : leftHeld) ? std::uint64_t(MK_LBUTTON) : 0;
    if (xkb && xkb->Active(XKB_MOD_NAME_SHIFT)) flags |= MK_SHIFT;
    if (xkb && xkb->Active(XKB_MOD_NAME_CTRL)) flags |= MK_CONTROL;
    m.wParam = flags;
    m.lParam = MakePointParam(cursor.x, cursor.y);
    Post(m);
}

// --- the host ------------------------------------------------------------------------

std::unique_ptr<WaylandHost> WaylandHost::Create(std::string_view appName, std::string_view appId, std::string& error) {
    if (!Named("WAYLAND_DISPLAY") && !Named("WAYLAND_SOCKET")) {
        error = "cannot reach a Wayland compositor: WAYLAND_DISPLAY is not set";
        return nullptr;
    }
    auto state = std::make_unique<State>();
    state->appName = appName;
    state->appId = appId.empty() ? std::string(appName) : std::string(appId);
    State* raw = state.get();
    // First: a signal during the rest of start-up waits for the first pump,
    // and the fonts load while the compositor answers.
    state->services = std::make_unique<HostServices>();
    wl_log_set_handler_client(QuietLog);
    state->display = wl_display_connect(nullptr);
    if (!state->display) {
        const char* name = std::getenv("WAYLAND_DISPLAY");
        error = std::string("no Wayland compositor answers at WAYLAND_DISPLAY=") + (name ? name : "") + " (" +
                std::strerror(errno) + ")";
        return nullptr;
    }
    state->registry = wl_display_get_registry(state->display);
    wl_registry_add_listener(state->registry, &kRegistryListener, raw);
    // The globals, then what the seat and the outputs say of themselves.
    if (!state->Roundtrip(error) || !state->Roundtrip(error)) return nullptr;
    const char* missing = !state->compositor ? "wl_compositor"
                          : !state->shm      ? "wl_shm"
                          : !state->wmBase   ? "xdg_wm_base"
                                             : nullptr;
    if (missing) {
        error = std::string("the Wayland compositor offers no ") + missing + ", which this program needs for its windows";
        return nullptr;
    }
    // Title bars: the compositor's where it draws them, else libdecor's.
    if (!state->decorationManager) {
        gDecorHost = raw;
        state->decor = libdecor_new(state->display, &kDecorInterface);
    }
    state->repeatTimer = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK);
    state->selections = std::make_unique<wayland::WaylandSelections>(
        state->display, state->seat, state->dataDeviceManager, state->primaryManager, state->services->Waker());
    state->fonts = state->services->TakeFonts();
    if (!state->Flush() || state->Failed()) {
        error = state->failure;
        return nullptr;
    }
    state->starting = false;
    return std::unique_ptr<WaylandHost>(new WaylandHost(std::move(state)));
}

WaylandHost::WaylandHost(std::unique_ptr<State> state) : state_(std::move(state)) {}

WaylandHost::~WaylandHost() {
    if (gDecorHost == state_.get()) gDecorHost = nullptr;
}

// In the output's pixels and at its density: the windows are drawn at the
// full density and shown at the output's scale.
ScreenInfo WaylandHost::Screen() const {
    const State& s = *state_;
    const int scale = s.Scale();
    ScreenInfo info;
    info.width = 1024 * scale;
    info.height = 768 * scale;
    for (const Output& o : s.outputs) {
        if (Unsized(o.mode)) continue;
        info.width = o.mode.width;
        info.height = o.mode.height;
        break;
    }
    info.pixelsPerInch = kDefaultPixelsPerInch * scale;
    info.densitySource = DensitySource::OutputScale;
    info.pixelsPerUnit = scale;
    // libdecor's title bar (and the compositors' own ones) write the caption
    // centred, bold sans-serif at 14 points, beside three buttons 32 units wide.
    info.titleBar = {19, 2 * 3 * 32 + 8};
    return info;
}

FontEngine& WaylandHost::Fonts() { return *state_->fonts; }

void WaylandHost::CreateWindow(WindowHandle w, const HostWindowOptions& options) {
    State& s = *state_;
    CheckNewWindowHandle(w, s.Find(w) != nullptr);
    auto hw = std::make_unique<HostWindow>();
    hw->handle = w;
    hw->role = options.role;
    hw->resizable = Resizable(options);
    hw->systemMenu = options.systemMenu;
    hw->minimizeBox = options.minimizeBox;
    hw->title = options.title;
    hw->client = UsableClientSize(options.clientSize);
    NoteMainWindow(s.mainWindow, w, options);
    hw->owner = OwnerOf(w, options, s.mainWindow);
    hw->surface = wl_compositor_create_surface(s.compositor);
    if (!hw->surface) throw EHostError("cannot create a window");
    // The listeners find the host through the surface.
    wl_surface_add_listener(hw->surface, &kSurfaceListener, &s);
    hw->buffers = std::make_unique<wayland::SurfaceBuffers>(s.shm);
    s.windows[w] = std::move(hw);
}

void WaylandHost::DestroyWindow(WindowHandle w) {
    State& s = *state_;
    HostWindow* hw = s.Find(w);
    if (!hw) return;
    s.Unmap(*hw);
    s.DestroySurface(*hw);
    s.windows.erase(w);
    if (s.active == w) s.active = kNoWindow;
    if (s.keyboardWindow == w) s.keyboardWindow = kNoWindow;
    if (s.pointerWindow == w) s.pointerWindow = kNoWindow;
    if (s.mainWindow == w) s.mainWindow = kNoWindow;
}

void WaylandHost::SetTitle(WindowHandle w, std::string_view title) {
    HostWindow* hw = state_->Find(w);
    if (!hw) return;
    hw->title = title;
    if (hw->frame) libdecor_frame_set_title(hw->frame, hw->title.c_str());
    if (hw->toplevel) xdg_toplevel_set_title(hw->toplevel, hw->title.c_str());
}

// The compositor places every window.
void WaylandHost::SetOuterPosition(WindowHandle, Point) {}

void WaylandHost::SetClientSize(WindowHandle w, Size client) {
    State& s = *state_;
    HostWindow* hw = s.Find(w);
    if (!hw) return;
    hw->client = UsableClientSize(client);
    // A fixed size moves with it; the new size shows with the next buffer.
    s.SetFixedSize(*hw);
}

// No protocol of the compositors' gives a window an icon: the desktop entry's is shown.
void WaylandHost::SetIcon(WindowHandle, const Bitmap&) {}

void WaylandHost::Show(WindowHandle w) {
    State& s = *state_;
    HostWindow* hw = s.Find(w);
    if (!hw || hw->shown || s.Failed()) return;
    hw->shown = true;
    s.Map(*hw);
}

void WaylandHost::Hide(WindowHandle w) {
    State& s = *state_;
    HostWindow* hw = s.Find(w);
    if (!hw || !hw->shown) return;
    hw->shown = false;
    s.Unmap(*hw);
}

void WaylandHost::Activate(WindowHandle w) {
    State& s = *state_;
    HostWindow* hw = s.Find(w);
    // An unmapped window can take no keyboard; one that has it needs no token.
    if (!hw || !hw->shown || s.active == w || s.Failed()) return;
    s.RequestActivation(*hw);
}

// No protocol tells a client the frame the compositor draws, nor does
// libdecor: its cairo plugin's title bar is 24 units high, and the
// compositors' own are about that (sway's, with its default font, 25).
FrameExtents WaylandHost::Frame(WindowHandle w) const {
    constexpr int kTitleBarUnits = 24;
    const State& s = *state_;
    const auto it = s.windows.find(w);
    if (it == s.windows.end()) return {};
    const int scale = it->second->shown ? it->second->scale : s.Scale();
    return {0, kTitleBarUnits * scale, 0, 0};
}

void WaylandHost::Present(WindowHandle w, const PixelBuffer& pixels, Rect painted) {
    State& s = *state_;
    HostWindow* hw = s.Find(w);
    if (!hw || s.Failed()) return;
    const int scale = hw->shown ? hw->scale : s.Scale();
    const Size size{State::Units(pixels.Width(), scale) * scale, State::Units(pixels.Height(), scale) * scale};
    std::string why;
    for (int wait = 0;; ++wait) {
        const auto outcome = hw->buffers->Fill(pixels, painted, size, why);
        if (outcome == wayland::SurfaceBuffers::Outcome::Filled) break;
        if (outcome == wayland::SurfaceBuffers::Outcome::NoMemory) return s.CannotDraw(*hw, why);
        if (wait == kReleaseWaits) return s.CannotDraw(*hw, "the compositor keeps every buffer of the window");
        s.WaitForEvents(kReleaseWaitMs);
        // The compositor went away meanwhile, or took the window with it.
        if (s.Failed() || s.Find(w) != hw) return;
    }
    Rect area = Intersect(painted, {0, 0, size.width, size.height});
    // Beyond the form's pixels the buffer repeats its edge, which changes with it.
    if (!area.Empty() && area.left + area.width >= pixels.Width()) area.width = size.width - area.left;
    if (!area.Empty() && area.top + area.height >= pixels.Height()) area.height = size.height - area.top;
    hw->damage = Union(hw->damage, area);
    hw->commitDue = true;
    if (hw->configured && !hw->frameCallback) s.CommitFrame(*hw);
}

// Every read of the connection is a system call: it is read once when poll
// says it has something, and flushed only before waiting.
void WaylandHost::PumpEvents(MessageQueue& queue, bool wait) {
    State& s = *state_;
    int posted = s.TakeAnnouncements(queue) + s.TakeMessages(queue);
    bool polledOnce = false;
    for (;;) {
        if (!s.Failed() && wl_display_dispatch_pending(s.display) < 0) s.LostCompositor();
        posted += s.TakeMessages(queue) + s.TakeAnnouncements(queue);
        s.CommitDecorations();
        if (!s.inputStarted && s.firstFrameCommitted) s.StartInput();
        if ((posted > 0 && wait) || (!wait && polledOnce)) {
            s.Flush();
            return;
        }
        // Once the compositor is gone only the wake-ups and the signals are waited for.
        const bool connected = !s.Failed();
        bool full = false;
        if (connected) {
            if (wl_display_prepare_read(s.display) != 0) continue;
            if (wl_display_flush(s.display) < 0) {
                if (errno == EAGAIN) {
                    full = true;
                } else {
                    wl_display_cancel_read(s.display);
                    s.LostCompositor();
                    continue;
                }
            }
        }
        pollfd fds[3] = {{s.services->WakeDescriptor(), POLLIN, 0},
                         {s.repeatTimer, POLLIN, 0},
                         {connected ? wl_display_get_fd(s.display) : -1, short(POLLIN | (full ? POLLOUT : 0)), 0}};
        const int ready = poll(fds, 3, wait ? -1 : 0);
        polledOnce = true;
        if (connected) {
            if (ready > 0 && (fds[2].revents & (POLLIN | POLLERR | POLLHUP))) {
                if (wl_display_read_events(s.display) < 0) s.LostCompositor();
            } else {
                wl_display_cancel_read(s.display);
            }
        }
        if (ready < 0 && errno != EINTR) {
            s.Fail(std::string("cannot wait for the Wayland compositor (") + std::strerror(errno) + ")");
            continue;
        }
        if (fds[0].revents & POLLIN) s.services->TakeWakes();
        if (fds[1].revents & POLLIN) s.Repeat();
        if (s.services->TakeWakeRequest()) wait = false;
    }
}

void WaylandHost::WakeFromAnyThread() { state_->services->WakeFromAnyThread(); }

// --- selections ----------------------------------------------------------------------

bool WaylandHost::HasSelection(Selection selection) const {
    return state_->selections && state_->selections->Has(selection);
}

bool WaylandHost::OfferText(Selection selection, std::string_view utf8) {
    State& s = *state_;
    if (!s.selections || s.Failed()) return false;
    return s.selections->Offer(selection, utf8, s.lastSerial);
}

bool WaylandHost::RequestText(Selection selection, WindowHandle requester, std::uint32_t request, std::size_t maxBytes) {
    State& s = *state_;
    if (!s.selections || s.Failed()) return false;
    return s.selections->Request(selection, requester, request, maxBytes);
}

SelectionText WaylandHost::TakeSelectionText(std::uint32_t request) {
    return state_->selections ? state_->selections->Take(request) : SelectionText{};
}

}  // namespace platform
