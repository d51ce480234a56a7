#include "platform/fonts/FontEngineLoader.h"

#include <algorithm>
#include <cerrno>  // program_invocation_short_name
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <utility>

#ifdef _WIN32
#include "platform/fonts/GdiFontEngine.h"
#else
#include "platform/fonts/TtfFontEngine.h"
#endif

namespace platform {

namespace {

#ifdef _WIN32
// Windows keeps no short name of the running program.
constexpr const char* kSpeaker = "calcform";
std::unique_ptr<FontEngine> (*const kSystemEngine)() = CreateGdiFontEngine;
#else
const char* const& kSpeaker = program_invocation_short_name;
std::unique_ptr<FontEngine> (*const kSystemEngine)() = CreateTtfFontEngine;
#endif

class BlankFace final : public FontFace {
public:
    explicit BlankFace(int pixelHeight) : height_(std::max(1, pixelHeight)) {}
    int CellHeight() const override { return height_; }
    int Ascent() const override { return height_; }
    int TextWidth(std::string_view text) const override { return int(text.size()) * (height_ / 2); }
    void DrawText(PixelBuffer&, Rect, Point, std::string_view, Color) const override {}
    std::string ResolvedFamily() const override { return ""; }

private:
    int height_;
};

class BlankFontEngine final : public FontEngine {
public:
    std::shared_ptr<const FontFace> Open(const FontRequest& request) override {
        return std::make_shared<BlankFace>(request.pixelHeight);
    }
};

// How often a wait looks at whether to give up.
constexpr std::chrono::milliseconds kGiveUpCheck{10};

}  // namespace

struct FontEngineLoader::Shared {
    std::mutex mutex;
    std::condition_variable made;
    bool done = false;
    std::unique_ptr<FontEngine> engine;
};

FontEngineLoader::FontEngineLoader(Maker make) : shared_(std::make_shared<Shared>()) {
    if (!make) make = kSystemEngine;
    // Detached: a thread stuck in a font library must not hold the program
    // when it ends.  It keeps what it shares, and frees the engine it made if
    // nobody took it.
    std::thread([shared = shared_, make = std::move(make)] {
        std::unique_ptr<FontEngine> engine = make();
        const std::lock_guard lock(shared->mutex);
        shared->engine = std::move(engine);
        shared->done = true;
        shared->made.notify_all();
    }).detach();
}

FontEngineLoader::~FontEngineLoader() = default;

std::unique_ptr<FontEngine> FontEngineLoader::Take(std::chrono::milliseconds limit,
                                                   const std::function<bool()>& giveUp) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    std::unique_lock lock(shared_->mutex);
    bool gaveUp = false;
    while (!shared_->done) {
        const auto now = std::chrono::steady_clock::now();
        if (now >= deadline) break;
        if (giveUp && giveUp()) {
            gaveUp = true;
            break;
        }
        shared_->made.wait_for(lock, std::min<std::chrono::steady_clock::duration>(deadline - now, kGiveUpCheck));
    }
    if (shared_->done && shared_->engine) return std::move(shared_->engine);
    // A program about to end has no text to draw worth a word.
    if (!gaveUp)
        std::fprintf(stderr, "%s: the fonts did not load within %lld ms; text will not be drawn\n", kSpeaker,
                     static_cast<long long>(limit.count()));
    return CreateBlankFontEngine();
}

std::unique_ptr<FontEngine> CreateBlankFontEngine() { return std::make_unique<BlankFontEngine>(); }

}  // namespace platform
