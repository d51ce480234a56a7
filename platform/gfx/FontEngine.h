#pragma once
// Text faces: found by family name (with our substitution table and the
// desktop's fallback), measured and drawn.  The implementation lives in
// platform/host/ (glyphs from FreeType, faces through fontconfig) and is
// shared by both hosts, so headless text is pixel-identical to real text.

#include <memory>
#include <string>
#include <string_view>

#include "platform/gfx/Geometry.h"
#include "platform/gfx/PixelBuffer.h"

namespace platform {

struct FontRequest {
    std::string family;    // as a layout names it: "Arial Black", "MS Sans Serif", "Digital"
    int pixelHeight = 13;  // character height (em) in pixels
    bool bold = false;
    friend bool operator==(const FontRequest&, const FontRequest&) = default;
};

// Texts are single-byte characters (Latin-1).
class FontFace {
public:
    virtual ~FontFace() = default;
    virtual int CellHeight() const = 0;  // full cell: the height of any text, "0" included
    virtual int Ascent() const = 0;
    virtual int TextWidth(std::string_view text) const = 0;  // advance width in pixels
    // Draws text with its cell's top-left at `origin`, clipped to `clip`, blended onto the buffer.
    virtual void DrawText(PixelBuffer& target, Rect clip, Point origin, std::string_view text, Color color) const = 0;
    virtual std::string ResolvedFamily() const = 0;  // the face actually used
    // Gets the glyphs of `text` ready now, so that drawing them later does
    // not wait for their rendering.
    virtual void Prepare(std::string_view text) const { (void)text; }
};

class FontEngine {
public:
    virtual ~FontEngine() = default;
    // Never fails: a missing face falls back to the closest available one, and
    // says so once on standard error.  Faces are cached and shared.
    virtual std::shared_ptr<const FontFace> Open(const FontRequest& request) = 0;
    // Why the face Open gives for the request draws nothing at all (no font
    // is installed, or none that opens); empty when it draws.  A program with
    // no face has nothing to show, and says so.
    virtual std::string WhyNoFace(const FontRequest&) { return {}; }
    // Lets go of what was read from font files to make the glyphs made so
    // far; a glyph made later reads what it needs again.
    virtual void LetGoOfFiles() {}
};

}  // namespace platform
