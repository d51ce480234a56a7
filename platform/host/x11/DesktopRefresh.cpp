/*
 * Renews a kept density and work area in two steps. Note gathers stale bits from the events a
 * caller passes on, and ReadIfDue later reads the gathered parts in one go. DueIn tells that
 * caller how long it may wait before the next reading.
 */
#include "platform/host/x11/DesktopRefresh.h"

#include <algorithm>
#include <utility>

#include "platform/host/x11/ScreenMetrics.h"
#include "platform/host/x11/XResources.h"
#include "platform/host/x11/XSettings.h"

namespace platform::x11 {

DesktopRefresh::DesktopRefresh(Display* display, int screen)
    : display_(display), screen_(screen), watch_(display, screen) {
    Read(kXSettingsPart | kResourcesPart | kWorkAreaPart);
}

void DesktopRefresh::Note(const XEvent& e) { stale_ |= watch_.Affects(e); }

bool DesktopRefresh::ReadIfDue(Clock::time_point now) {
    if (stale_ == kNoPart || now - lastRead_ < kInterval) return false;
    Read(std::exchange(stale_, kNoPart));
    lastRead_ = now;
    return true;
}

std::optional<DesktopRefresh::Clock::duration> DesktopRefresh::DueIn(Clock::time_point now) const {
    if (stale_ == kNoPart) return std::nullopt;
    // With a reading 100 ms old this gives 150 ms; one older than kInterval gives zero, not a
    // negative wait.
    return std::max(Clock::duration::zero(), lastRead_ + kInterval - now);
}

void DesktopRefresh::Read(unsigned parts) {
    if (parts & kXSettingsPart) xsettings_ = ReadXSettings(display_, XSettingsOwner(display_, screen_));
    if (parts & kResourcesPart) resources_ = LinesThatMaySet(ReadResourceManager(display_), "Xft.dpi", "Xft.Dpi");
    // Either source can change the density, so it is worked out from both, the one not read now
    // coming from its kept copy.
    if (parts & (kXSettingsPart | kResourcesPart))
        density_ = DesktopDensityOf(xsettings_, resources_, ServerPixelsPerInch(display_, screen_));
    if (parts & kWorkAreaPart) workArea_ = x11::WorkArea(display_, screen_);
}

}  // namespace platform::x11
