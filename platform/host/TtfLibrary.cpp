#include "platform/host/TtfLibrary.h"

#include <mutex>

#include <SDL_ttf.h>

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
    // SDL2_ttf counts its initialisations, so this pairs with the TTF_Quit
    // below whatever else in the process uses it.
    ttfReady_ = TTF_Init() == 0;
    config_ = FcInitLoadConfigAndFonts();
}

TtfLibrary::~TtfLibrary() {
    if (config_) FcConfigDestroy(config_);
    if (ttfReady_) TTF_Quit();
}

}  // namespace platform
