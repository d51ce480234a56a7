/*
 * Keeps a display connection of its own with the density and work area last read over it. Open
 * starts the watch and reads both. Refresh then runs the queued events through the watch and reads
 * again only if one mattered, so the values stay current only as long as a caller keeps calling
 * it.
 */
#include "platform/host/x11/DesktopConnection.h"

#include <X11/Xlib.h>

#include "platform/host/x11/ScreenMetrics.h"
#include "platform/host/x11/SettingsWatch.h"

namespace platform::x11 {

struct DesktopConnection::Connection {
    Display* display = nullptr;
    int screen = 0;
    std::unique_ptr<SettingsWatch> watch;

    ~Connection() {
        // The watch holds the display pointer, and members are destroyed only after this body, so
        // it is dropped by hand before the display closes.
        watch.reset();
        XCloseDisplay(display);
    }
};

std::unique_ptr<DesktopConnection> DesktopConnection::Open() {
    Display* display = XOpenDisplay(nullptr);
    if (!display) return nullptr;
    auto c = std::make_unique<Connection>();
    c->display = display;
    c->screen = DefaultScreen(display);
    // Watching first: a change while the first reading runs is not lost.
    c->watch = std::make_unique<SettingsWatch>(display, c->screen);
    auto desktop = std::unique_ptr<DesktopConnection>(new DesktopConnection(std::move(c)));
    desktop->Read();
    return desktop;
}

DesktopConnection::DesktopConnection(std::unique_ptr<Connection> c) : connection_(std::move(c)) {}

DesktopConnection::~DesktopConnection() = default;

void DesktopConnection::Read() {
    density_ = ReadDesktopDensity(connection_->display, connection_->screen);
    workArea_ = x11::WorkArea(connection_->display, connection_->screen);
}

bool DesktopConnection::Refresh() {
    Display* d = connection_->display;
    bool changed = false;
    // XPending reads what has arrived without blocking.
    while (XPending(d) > 0) {
        XEvent e;
        XNextEvent(d, &e);
        // Affects stands first so that it runs for each event, even once changed is true: it also
        // follows a new settings manager.
        changed = connection_->watch->Affects(e) != kNoPart || changed;
    }
    if (!changed) return false;
    const DensityReading oldDensity = density_;
    const std::optional<Rect> oldArea = workArea_;
    Read();
    return density_ != oldDensity || workArea_ != oldArea;
}

}  // namespace platform::x11
