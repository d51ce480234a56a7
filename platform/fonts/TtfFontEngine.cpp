#include "platform/fonts/TtfFontEngine.h"

#include <algorithm>
#include <cerrno>  // program_invocation_short_name
#include <cstdio>
#include <set>
#include <utility>
#include <vector>

#include "platform/fonts/FontFileCache.h"
#include "platform/fonts/FontLocator.h"
#include "platform/fonts/TtfFace.h"
#include "platform/fonts/TtfLibrary.h"

namespace platform {

namespace {

// A missing face is worth one line per process, not one per window or size.
std::set<std::string>& ReportedMissing() {
    static std::set<std::string> reported;
    return reported;
}

void ReportMissingOnce(const FontLocation& location, const FontRequest& request, const std::string& problem) {
    if (!ReportedMissing().insert(location.wanted).second) return;
    const std::string instead =
        location.file.empty() ? "no font at all: text will not be drawn" : "\"" + location.found + "\" instead";
    const std::string standsFor =
        location.wanted.starts_with(request.family) ? "" : " (for \"" + request.family + "\")";
    const std::string why = problem.empty() ? "is not installed" : "cannot be used (" + problem + ")";
    // Named after the program that runs, as command-line programs say who speaks.
    std::fprintf(stderr, "%s: font \"%s\"%s %s; using %s\n", program_invocation_short_name, location.wanted.c_str(),
                 standsFor.c_str(), why.c_str(), instead.c_str());
}

class TtfFontEngine final : public FontEngine {
public:
    // Made on a thread of its own at start-up: when the kept answers are out
    // of date, fontconfig's configuration is read here, not on first use.
    TtfFontEngine()
        : library_(TtfLibrary::Acquire()),
          filesPath_(FontFileCache::DefaultPath()),
          files_(FontFileCache::Load(filesPath_)) {
        // A cache that is no file of ours is made anew from fontconfig's
        // answers; that it was there is worth a line.
        if (!files_.Refused().empty())
            std::fprintf(stderr, "%s: font-file cache not read, making it anew: %s\n", program_invocation_short_name,
                         files_.Refused().c_str());
        if (files_.Empty()) library_->Config();
    }

    std::shared_ptr<const FontFace> Open(const FontRequest& request) override { return OpenTtf(request); }

    std::string WhyNoFace(const FontRequest& request) override {
        const std::shared_ptr<TtfFace> face = OpenTtf(request);
        if (face->Loaded()) return {};
        return face->Problem().empty() ? "no font is installed" : face->Problem();
    }

private:
    void LetGoOfFiles() override {
        for (const auto& [request, face] : cache_) face->LetGoOfFile();
    }

    std::shared_ptr<TtfFace> OpenTtf(const FontRequest& request) {
        const auto cached = std::find_if(cache_.begin(), cache_.end(),
                                         [&request](const auto& entry) { return entry.first == request; });
        if (cached != cache_.end()) return cached->second;
        std::shared_ptr<TtfFace> face = Load(request);
        cache_.emplace_back(request, face);
        return face;
    }

    std::shared_ptr<TtfFace> OpenAt(const FontLocation& location, const FontRequest& request) const {
        return TtfFace::Open(library_, location.file, location.index, request.pixelHeight, location.widthPercent,
                             location.found);
    }

    std::shared_ptr<TtfFace> Load(const FontRequest& request) {
        if (const FontLocation* kept = files_.Find(request)) {
            const FontLocation location = *kept;
            std::shared_ptr<TtfFace> face = OpenAt(location, request);
            if (face->Loaded()) {
                if (!location.exact) ReportMissingOnce(location, request, "");
                return face;
            }
            // A kept answer whose file does not open any more (gone, replaced
            // by something that is no font) proves nothing: ask afresh.
            files_.Remove(request);
        }
        FcConfig* config = library_->Config();
        FontLocation location = LocateFont(config, request);
        std::shared_ptr<TtfFace> face = OpenAt(location, request);
        if (config) {
            // Only an answer that opened is worth keeping; the next start asks again otherwise.
            if (face->Loaded()) files_.Add(request, location);
            files_.Save(filesPath_, FontFileCache::SourcesOf(config));
        }
        if (!location.exact || !face->Loaded()) {
            const std::string problem = face->Problem();
            if (!face->Loaded()) location.file.clear();
            ReportMissingOnce(location, request, problem);
        }
        return face;
    }

    std::shared_ptr<TtfLibrary> library_;
    std::string filesPath_;
    FontFileCache files_;
    // A handful of faces per process: a list is quicker to search than to hash.
    std::vector<std::pair<FontRequest, std::shared_ptr<TtfFace>>> cache_;
};

}  // namespace

std::unique_ptr<FontEngine> CreateTtfFontEngine() { return std::make_unique<TtfFontEngine>(); }

void ForgetReportedMissingFonts() { ReportedMissing().clear(); }

}  // namespace platform
