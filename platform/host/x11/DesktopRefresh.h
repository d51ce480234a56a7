#pragma once
// What the desktop says about the screen (density, work area), kept up to
// date at a bounded cost.  An announcement marks only the part it names as
// stale (the settings blob, the resources, the work area); the marked parts
// are read once the burst that marked them is over, and no more often than
// kInterval however fast another program changes the root's properties.

#include <X11/Xlib.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "platform/gfx/Geometry.h"
#include "platform/host/x11/DesktopDensity.h"
#include "platform/host/x11/SettingsWatch.h"

namespace platform::x11 {

class DesktopRefresh {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kInterval{250};

    // Watches first, then reads every part: a change meanwhile is not lost.
    DesktopRefresh(Display* display, int screen);
    DesktopRefresh(const DesktopRefresh&) = delete;
    DesktopRefresh& operator=(const DesktopRefresh&) = delete;

    // Marks what the event makes stale; reads nothing.
    void Note(const XEvent& e);
    // Reads the marked parts, unless the last reading is less than kInterval
    // old; true when it read.
    bool ReadIfDue(Clock::time_point now);
    // How long until the marked parts may be read; none when none is marked.
    std::optional<Clock::duration> DueIn(Clock::time_point now) const;

    DensityReading Density() const { return density_; }
    std::optional<Rect> WorkArea() const { return workArea_; }

private:
    void Read(unsigned parts);

    Display* display_;
    int screen_;
    SettingsWatch watch_;
    unsigned stale_ = kNoPart;
    Clock::time_point lastRead_{};
    // What the density is made of: the blob and the resource lines that
    // may set it (never the whole resources).
    std::vector<unsigned char> xsettings_;
    std::string resources_;
    DensityReading density_;
    std::optional<Rect> workArea_;
};

}  // namespace platform::x11
