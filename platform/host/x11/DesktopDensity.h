#pragma once
// The density of an X desktop as its toolkits read it: the logical pixels per
// inch that a desktop's scale setting sets.

#include <X11/Xlib.h>

#include <optional>
#include <span>
#include <string_view>

#include "platform/hostapi/Host.h"

namespace platform::x11 {

struct DensityReading {
    int pixelsPerInch = 96;
    DensitySource source = DensitySource::Default;
    friend bool operator==(const DensityReading&, const DensityReading&) = default;
};

// In order: Xft/DPI of the settings manager (XSETTINGS), else Xft.dpi of the
// X resources, else the server's resolution, else 96, from what was read:
// the settings blob (empty: no manager), the resources' text and the
// server's resolution.  A value outside kMinPixelsPerInch..kMaxPixelsPerInch
// counts as not given.
DensityReading DesktopDensityOf(std::span<const unsigned char> xsettings, std::string_view resources,
                                std::optional<int> serverPixelsPerInch);

}  // namespace platform::x11
