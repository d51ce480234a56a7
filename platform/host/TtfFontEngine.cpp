#include "platform/host/TtfFontEngine.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <utility>
#include <vector>

#include <SDL_ttf.h>

#include "platform/host/FontLocator.h"
#include "platform/host/TtfFace.h"
#include "platform/host/TtfLibrary.h"

namespace platform {

namespace {

// A missing face is worth one line per process, not one per window or size.
std::set<std::string>& ReportedMissing() {
    static std::set<std::string> reported;
    return reported;
}

void ReportMissingOnce(const FontLocation& location, const FontRequest& request) {
    if (!ReportedMissing().insert(location.wanted).second) return;
    const std::string instead = location.file.empty() ? "no font at all: text will not be drawn"
                                                      : "\"" + location.found + "\" instead";
    const std::string standsFor = location.wanted.starts_with(request.family) ? "" : " (for \"" + request.family + "\")";
    std::fprintf(stderr, "calcform: font \"%s\"%s is not installed; using %s\n", location.wanted.c_str(),
                 standsFor.c_str(), instead.c_str());
}

class TtfFontEngine final : public FontEngine {
public:
    TtfFontEngine() : library_(TtfLibrary::Acquire()) {}

    std::shared_ptr<const FontFace> Open(const FontRequest& request) override {
        const auto cached = std::find_if(cache_.begin(), cache_.end(),
                                         [&request](const auto& entry) { return entry.first == request; });
        if (cached != cache_.end()) return cached->second;
        std::shared_ptr<const FontFace> face = Load(request);
        cache_.emplace_back(request, face);
        return face;
    }

private:
    std::shared_ptr<const FontFace> Load(const FontRequest& request) {
        const FontLocation location = LocateFont(library_->Config(), request);
        TTF_Font* font = nullptr;
        if (library_->TtfReady() && !location.file.empty()) {
            // At 72 dots per inch a point is a pixel, so the size is the em in
            // pixels; a narrower horizontal density condenses the glyphs.
            constexpr int kPixelDpi = 72;
            const unsigned horizontalDpi = unsigned((kPixelDpi * location.widthPercent + 50) / 100);
            font = TTF_OpenFontIndexDPI(location.file.c_str(), std::max(1, request.pixelHeight), location.index,
                                        std::max(1u, horizontalDpi), kPixelDpi);
        }
        if (!location.exact || !font) {
            FontLocation reported = location;
            if (!font) reported.file.clear();
            ReportMissingOnce(reported, request);
        }
        return std::make_shared<TtfFace>(library_, font, request.pixelHeight, font ? location.found : std::string());
    }

    std::shared_ptr<TtfLibrary> library_;
    // A handful of faces per process: a list is quicker to search than to hash.
    std::vector<std::pair<FontRequest, std::shared_ptr<const FontFace>>> cache_;
};

}  // namespace

std::unique_ptr<FontEngine> CreateTtfFontEngine() { return std::make_unique<TtfFontEngine>(); }

void ForgetReportedMissingFonts() { ReportedMissing().clear(); }

}  // namespace platform
