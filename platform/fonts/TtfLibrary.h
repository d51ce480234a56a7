#pragma once
// The process's hold on FreeType and on a fontconfig configuration of its
// own.  Every engine and every face keeps a shared reference, so a face that
// outlives its engine can still close its font, and the last one out shuts
// both libraries down and frees what they hold.

#include <memory>
#include <mutex>

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H

namespace platform {

class TtfLibrary {
public:
    // The live instance, or a new one when none is held any more.  Safe from
    // any thread; the fonts themselves are used on one thread at a time.
    static std::shared_ptr<TtfLibrary> Acquire();

    ~TtfLibrary();
    TtfLibrary(const TtfLibrary&) = delete;
    TtfLibrary& operator=(const TtfLibrary&) = delete;

    FT_Library FreeType() const { return freeType_; }  // null when FreeType could not start
    // Read on first use, from any thread, which takes a while: a start that
    // finds every face in its FontFileCache never reads it.  Null when
    // fontconfig could not load.
    FcConfig* Config();

private:
    TtfLibrary();

    FT_Library freeType_ = nullptr;
    std::once_flag configRead_;
    FcConfig* config_ = nullptr;
};

}  // namespace platform
