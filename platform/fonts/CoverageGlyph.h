#pragma once
// A glyph as a coverage mask (0 none, 255 full), however the font engine
// made it, and the one way every engine draws such masks into a form's
// pixels: runs of full coverage filled, partial pixels blended with the
// colour (each blend onto the text's background worked out once a call).

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/gfx/Geometry.h"
#include "platform/gfx/PixelBuffer.h"

namespace platform {

struct CoverageGlyph {
    // Pixels of one mask row that are all fully covered, or all partly.
    struct Run {
        int row = 0;
        int start = 0;  // mask column
        int length = 0;
        bool solid = false;  // filled; else each pixel is blended by its coverage
    };

    bool loaded = false;
    int advance = 0;
    int left = 0;  // mask column 0 relative to the pen
    int top = 0;   // mask row 0 relative to the text's top
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> coverage;  // width * height, top row first
    std::vector<Run> runs;               // the covered pixels, top row first

    // Sets `runs` from `coverage`, once the mask is made: drawing skips
    // the empty pixels and fills the solid ones without looking at each.
    void FindRuns();
};

// How far the pen moves over `text`, each character's glyph given by `glyphFor`.
template <class GlyphFor>
int CoverageTextWidth(std::string_view text, GlyphFor&& glyphFor) {
    int width = 0;
    for (char c : text) width += glyphFor(static_cast<unsigned char>(c)).advance;
    return width;
}

// Draws `text` with its top-left at `origin`, clipped to `clip` and the
// target, each character's glyph given by `glyphFor`.
template <class GlyphFor>
void DrawCoverageText(PixelBuffer& target, Rect clip, Point origin, std::string_view text, Color color,
                      GlyphFor&& glyphFor);

// What the template needs, out of line.
struct CoverageDrawing {
    CoverageDrawing(PixelBuffer& target, Rect clip, Color color);
    bool Empty() const { return clipLeft >= clipRight || clipTop >= clipBottom; }
    // Draws one glyph whose mask's pen position is (pen, top).
    void Draw(const CoverageGlyph& glyph, int pen, int top);

    PixelBuffer* target;
    Color color;
    std::uint32_t solid;
    int clipLeft, clipTop, clipRight, clipBottom;
    // Nearly every blended pixel lies on the same background: its blends
    // are worked out once for each coverage and kept for the call.
    std::uint32_t background = 0;
    bool backgroundKnown = false;
    std::uint32_t onBackground[256];
};

template <class GlyphFor>
void DrawCoverageText(PixelBuffer& target, Rect clip, Point origin, std::string_view text, Color color,
                      GlyphFor&& glyphFor) {
    CoverageDrawing drawing(target, clip, color);
    if (drawing.Empty()) return;
    int pen = origin.x;
    for (char ch : text) {
        const CoverageGlyph& glyph = glyphFor(static_cast<unsigned char>(ch));
        drawing.Draw(glyph, pen, origin.y);
        pen += glyph.advance;
    }
}

}  // namespace platform
