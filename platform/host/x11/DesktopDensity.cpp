/*
 * Picks one density from three sources, taking the first that gives a usable value and naming that
 * source in the result. The helpers turn a missing, malformed or implausible value into nullopt,
 * which passes the choice on to the next source. Nothing here asks the server: the caller hands in
 * what it has read.
 */
#include "platform/host/x11/DesktopDensity.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/host/x11/ScreenMetrics.h"
#include "platform/host/x11/XResources.h"
#include "platform/host/x11/XSettings.h"

namespace platform::x11 {

namespace {

bool Plausible(double ppi) { return ppi >= kMinPixelsPerInch && ppi <= kMaxPixelsPerInch; }

// Xft/DPI is in 1024ths of a pixel per inch; -1 means "the default".
std::optional<int> FromXSettings(std::span<const unsigned char> blob) {
    const auto value = XSettingsInteger(blob, "Xft/DPI");
    if (!value || *value <= 0) return std::nullopt;
    // 147456 / 1024 is 144 pixels per inch. The range is checked before rounding, so a value just
    // past a limit is refused, not rounded onto it.
    const double ppi = *value / 1024.0;
    if (!Plausible(ppi)) return std::nullopt;
    return int(std::lround(ppi));
}

// "144", "144.0" or "96.5", as xrdb users write it; nothing else after it.
std::optional<int> FromResources(std::string_view resources) {
    const auto text = ResourceValue(resources, "Xft.dpi", "Xft.Dpi");
    if (!text || text->empty()) return std::nullopt;
    char* end = nullptr;
    const double ppi = std::strtod(text->c_str(), &end);
    while (end && (*end == ' ' || *end == '\t')) ++end;
    // An end still at the start means that no number was read; "144dpi" stops at the d and is
    // refused too. strtod also accepts "inf" and "nan".
    if (end == text->c_str() || (end && *end != '\0') || !std::isfinite(ppi) || !Plausible(ppi)) return std::nullopt;
    return int(std::lround(ppi));
}

}  // namespace

DensityReading DesktopDensityOf(std::span<const unsigned char> xsettings, std::string_view resources,
                                std::optional<int> serverPixelsPerInch) {
    if (const auto ppi = FromXSettings(xsettings)) return {*ppi, DensitySource::DesktopSettings};
    if (const auto ppi = FromResources(resources)) return {*ppi, DensitySource::Resources};
    if (serverPixelsPerInch && Plausible(*serverPixelsPerInch)) return {*serverPixelsPerInch, DensitySource::Server};
    return {};
}

}  // namespace platform::x11
