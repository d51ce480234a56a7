#include "platform/fonts/TtfLibrary.h"

#include <mutex>

namespace platform {

std::shared_ptr<TtfLibrary> TtfLibrary::Acquire() {
    // Start-up builds the font engine on a thread of its own while the
    // display opens, so taking the instance must be safe from any thread.
    static std::mutex guard;
    static std::weak_ptr<TtfLibrary> live;
    const std::lock_guard lock(guard);
    std::shared_ptr<TtfLibrary> library = live.lock();
    if (!library) {
        library = std::shared_ptr<TtfLibrary>(new TtfLibrary());
        live = library;
    }
    return library;
}

TtfLibrary::TtfLibrary() {
    if (FT_Init_FreeType(&freeType_) != 0) freeType_ = nullptr;
}

FcConfig* TtfLibrary::Config() {
    std::call_once(configRead_, [this] { config_ = FcInitLoadConfigAndFonts(); });
    return config_;
}

TtfLibrary::~TtfLibrary() {
    if (config_) FcConfigDestroy(config_);
    if (freeType_) FT_Done_FreeType(freeType_);
}

}  // namespace platform
