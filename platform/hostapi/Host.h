#pragma once
// What the application needs of a windowing system: the contract every host
// keeps, stated here once.  The hosts are in platform/host/: headless/ (tests
// and tools), x11/ and wayland/ (real windows), win32/, and DesktopHost picks the
// windowing host for the desktop.
//
// Hosts never call into the application: they only post messages (the
// include test holds a host to this folder, gfx/, fonts/, posix/ and base/).
// Beside the input, a windowing host posts two messages addressed to no
// window: WM_SETTINGCHANGE when the per-user locale.conf changes, and
// WM_ENDSESSION when the session's signals (SIGTERM, SIGINT, SIGHUP) ask the
// program to end (platform/host/shared/HostServices.h keeps both).

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/hostapi/Message.h"
#include "platform/hostapi/MessageQueue.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/FontEngine.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/PixelBuffer.h"

namespace platform {

// Where a screen's density came from.
enum class DensitySource {
    Default,          // nothing said: 96
    DesktopSettings,  // the desktop's scale setting (XSETTINGS Xft/DPI)
    Resources,        // the X resources (Xft.dpi)
    Server,           // the X server's resolution
    OutputScale,      // the Wayland output's scale, 96 a step
    Monitor,          // the monitor's physical size
};

// Densities outside these count as not given (a setting gone wrong, a monitor
// that reports nonsense): ten times the classic 96 at most.
inline constexpr int kMinPixelsPerInch = 24;
// What a desktop that says nothing has.
inline constexpr int kDefaultPixelsPerInch = 96;
inline constexpr int kMaxPixelsPerInch = 960;

// What the title bars the host's windows get need to show a caption whole,
// at 96 pixels per inch (a window scales it with the density): the height of
// the bold sans-serif face they write it in, and the room they take beside it
// for the icon and buttons (twice the buttons where the caption is centred).
struct TitleBarInfo {
    int captionHeight = 13;
    int room = 100;
};

struct ScreenInfo {
    ScreenInfo() = default;
    // Size and density, the rest as a desktop that says nothing more has it.
    ScreenInfo(int w, int h, int ppi = 96, Rect area = {}, DensitySource source = DensitySource::Default)
        : width(w), height(h), pixelsPerInch(ppi), workArea(area), densitySource(source) {}

    int width = 640;
    int height = 480;
    int pixelsPerInch = 96;  // logical pixels per inch; a failed reading counts as 96
    // The part of the screen windows should keep to, without the panels and
    // docks; empty when the desktop does not say (then: the whole screen).
    Rect workArea;
    DensitySource densitySource = DensitySource::Default;
    TitleBarInfo titleBar;
    // Where windows are laid out in units of the compositor's own rather than
    // in the program's pixels (a Wayland output at scale 2 has two pixels a
    // unit): the pixels a unit, 1 elsewhere.  The sizes here and a window's
    // frame stay in pixels; whether a window fits is reckoned in units.
    double pixelsPerUnit = 1.0;
};

// Outer size minus client size, per side.
struct FrameExtents {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const FrameExtents&, const FrameExtents&) = default;
};

// Whether a window manager's frame leaves a window room on a screen of that
// size: no side negative, and the two sides of each axis together at most
// half of it.  The numbers come from a property any client may set; a frame
// past that is no frame a screen can have.
inline bool FrameFitsScreen(const FrameExtents& frame, int screenWidth, int screenHeight) {
    if (frame.left < 0 || frame.top < 0 || frame.right < 0 || frame.bottom < 0) return false;
    return std::int64_t(frame.left) + frame.right <= screenWidth / 2 &&
           std::int64_t(frame.top) + frame.bottom <= screenHeight / 2;
}

enum class WindowRole {
    Main,    // the one task-list entry
    Owned,   // transient for the main window, no task-list entry
    Dialog,  // a message box: transient, no task-list entry, not resizable
};

struct HostWindowOptions {
    std::string title;
    Point outerPosition;  // top-left of the frame, screen pixels
    Size clientSize;
    WindowRole role = WindowRole::Owned;
    WindowHandle transientFor = kNoWindow;
    bool resizable = false;
    // The window menu and the close box; without it no title-bar button at
    // all, the minimize and maximize boxes included.
    bool systemMenu = true;
    bool minimizeBox = true;
    bool maximizeBox = true;
};

struct MessageBoxRequest {
    WindowHandle owner = kNoWindow;  // kNoWindow: unowned, task-modal
    std::string caption;
    std::string text;
};

// The places where programs exchange text: the clipboard (copy and paste)
// and, where the system has one, the primary selection (X11's, and some
// Wayland compositors'), which the middle mouse button pastes.
enum class Selection : std::uint8_t { Clipboard, Primary };

// What a request for a selection's text brought.
struct SelectionText {
    // Not "Status" or "None": Xlib defines both as macros.
    enum class Outcome : std::uint8_t {
        Text,      // `text` is what the owner gave, UTF-8 as it came (it may be empty or malformed)
        TooLong,   // the owner's text is longer than the request allowed; `text` is empty
        NoText,    // nobody offers text there
        TimedOut,  // the owner did not answer within kSelectionAnswerLimit
    };
    Outcome outcome = Outcome::NoText;
    std::string text;
};

// The longest a request waits for the selection's owner, another program
// that may be busy or hung.
inline constexpr std::chrono::milliseconds kSelectionAnswerLimit{1000};

class Host {
public:
    virtual ~Host() = default;

    virtual ScreenInfo Screen() const = 0;
    virtual FontEngine& Fonts() = 0;

    // Windows are created hidden.
    virtual void CreateWindow(WindowHandle w, const HostWindowOptions& options) = 0;
    virtual void DestroyWindow(WindowHandle w) = 0;
    virtual void SetTitle(WindowHandle w, std::string_view title) = 0;
    virtual void SetOuterPosition(WindowHandle w, Point outerTopLeft) = 0;
    virtual void SetClientSize(WindowHandle w, Size client) = 0;
    virtual void SetIcon(WindowHandle w, const Bitmap& icon) = 0;
    // The name the desktop's task list shows for the program (the application
    // title), given to the main window, whose title bar keeps its own title.
    // Empty: the task list falls back to the window's title.
    virtual void SetTaskListName(WindowHandle /*mainWindow*/, std::string_view /*name*/) {}
    virtual void Show(WindowHandle w) = 0;
    virtual void Hide(WindowHandle w) = 0;
    // Brings to the front and gives it the keyboard focus; the host posts
    // WM_ACTIVATE to the old and the new active window.
    virtual void Activate(WindowHandle w) = 0;
    virtual FrameExtents Frame(WindowHandle w) const = 0;
    // Memory for a window's pixels of `size` that the host shows without
    // copying them (the X11 host's memory shared with the X server), for the
    // form to paint into; null when the host has none, and the form keeps
    // memory of its own.  Asked again after every change of size.
    virtual std::unique_ptr<PixelMemory> WindowMemory(WindowHandle /*w*/, Size /*size*/) { return nullptr; }
    // Puts the form's pixels on screen.  `painted` is the part of them that
    // changed since the last present, which is all a host needs to send (the
    // whole buffer after a resize or an exposure); a no-op headless, apart
    // from bookkeeping.
    virtual void Present(WindowHandle w, const PixelBuffer& pixels, Rect painted) = 0;

    // Turns pending input into messages.  With `wait`, blocks until at least
    // one message has been posted (a headless host returns at once).
    virtual void PumpEvents(MessageQueue& queue, bool wait) = 0;
    // Safe from any thread: a PumpEvents that waits returns soon, even with
    // nothing posted, so that the loop runs its idle work (for work handed
    // over by another thread).  A host that never waits has nothing to do.
    virtual void WakeFromAnyThread() {}
    // False for a host whose input is all posted in advance (headless): a
    // loop that finds nothing to do there has nothing more to wait for.
    virtual bool CanWait() const { return true; }

    // --- selections ------------------------------------------------------
    // The contract every host keeps (the application relies on it: it holds
    // input back while an answer is awaited, so that keys typed after a
    // paste act after it):
    //  - OfferText puts UTF-8 text on the selection in place of whatever any
    //    program offered there, until something else is offered.  The offer
    //    belongs to the host, not to a window: it stays while every window is
    //    hidden or destroyed, as long as the host lives (and after, where the
    //    desktop keeps clipboards).  False: no such selection here, or the
    //    system refused.
    //  - RequestText returns at once.  False: no such selection here, and no
    //    answer comes.  True: exactly one WM_SELECTIONTEXT is posted for it,
    //    addressed to `requester`, wParam `request`, no later than
    //    kSelectionAnswerLimit after the call (a silent owner is given up:
    //    TimedOut); TakeSelectionText(request) then gives the answer, once.
    //    A text longer than maxBytes comes back TooLong: the host need not
    //    fetch more than maxBytes + 1 bytes of it.
    //  - The GUI thread never waits for another program longer than that
    //    program takes to answer, and never past the limit: a host reads on
    //    a thread or connection of its own, or, where the system leaves no
    //    other way, waits only while the owner answers.
    //  - The owner may be this very program: its own offer must be answered
    //    while the application waits for the message.
    virtual bool HasSelection(Selection) const { return false; }
    virtual bool OfferText(Selection, std::string_view /*utf8*/) { return false; }
    virtual bool RequestText(Selection, WindowHandle /*requester*/, std::uint32_t /*request*/,
                             std::size_t /*maxBytes*/) {
        return false;
    }
    virtual SelectionText TakeSelectionText(std::uint32_t /*request*/) { return {}; }

    // Where the window system asks a window itself for its accessible
    // object (Windows' WM_GETOBJECT), the host passes the request to the
    // provider a native bridge sets, on the GUI thread, and answers with
    // what it returns (nothing: the window system's default).  The request's
    // two numbers are the window system's own, passed through untouched.
    struct AccessibleObjectRequest {
        WindowHandle window = kNoWindow;
        std::uintptr_t first = 0;
        std::intptr_t second = 0;
    };
    using AccessibleObjectProvider = std::function<std::optional<std::intptr_t>(const AccessibleObjectRequest&)>;
    virtual void SetAccessibleObjectProvider(AccessibleObjectProvider) {}
    // The window system's own name of a window (an HWND), for a bridge that
    // tells the window system about its objects; 0 where there is none.
    virtual std::uintptr_t NativeWindow(WindowHandle) const { return 0; }

    // A headless host answers message boxes by the rule its test sets
    // (returns true: the box was answered and must not run).  A windowing host:
    // false.
    virtual bool AnswerMessageBox(const MessageBoxRequest&) { return false; }
};

}  // namespace platform
