#pragma once
// The font engine made on a thread of its own while a host opens its display
// (the two slow steps of start-up, which share nothing), and handed to the
// GUI thread with a bound: the GUI thread never waits on something outside
// the program for good.  A font thread that has not answered in time, or a
// start-up that is to end anyway, gets an engine of blank faces, which
// measure as blocks and draw nothing; the thread is left to finish on its
// own.

#include <chrono>
#include <functional>
#include <memory>

#include "platform/gfx/FontEngine.h"

namespace platform {

class FontEngineLoader {
public:
    using Maker = std::function<std::unique_ptr<FontEngine>()>;

    // Starts making the engine (by default the FreeType one) on a new thread.
    explicit FontEngineLoader(Maker make = {});
    ~FontEngineLoader();
    FontEngineLoader(const FontEngineLoader&) = delete;
    FontEngineLoader& operator=(const FontEngineLoader&) = delete;

    // The engine, once it is made, or blank faces (saying so on standard
    // error) when it is not made within `limit` or `giveUp` (asked every few
    // milliseconds) says to stop waiting.  Once only.
    std::unique_ptr<FontEngine> Take(std::chrono::milliseconds limit, const std::function<bool()>& giveUp = {});

    // How long a host waits: fontconfig's configuration takes milliseconds,
    // and seconds on a first start that builds its caches.
    static constexpr std::chrono::milliseconds kDefaultLimit{10000};

    struct Shared;  // what the thread and the loader share, in the .cpp

private:
    std::shared_ptr<Shared> shared_;
};

// Faces that measure as blocks of the requested height and draw nothing.
std::unique_ptr<FontEngine> CreateBlankFontEngine();

}  // namespace platform
