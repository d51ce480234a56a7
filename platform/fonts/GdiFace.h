#pragma once
// One face at one size, through GDI: metrics from the font itself
// (GetTextMetricsW), each Latin-1 glyph's coverage from GetGlyphOutlineW's
// 65 gray levels, kept once read.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/fonts/CoverageGlyph.h"
#include "platform/gfx/FontEngine.h"

// After the project's headers: windows.h would rename their DrawText.
#include <windows.h>
#undef DrawText

namespace platform {

class GdiFace final : public FontFace {
public:
    // `dc` is the engine's memory device context, which outlives the face;
    // `font` is the face's own, deleted with it, made for an em of
    // `pixelHeight` pixels.
    GdiFace(HDC dc, HFONT font, std::string resolvedFamily, int pixelHeight);
    ~GdiFace() override;
    GdiFace(const GdiFace&) = delete;
    GdiFace& operator=(const GdiFace&) = delete;

    int CellHeight() const override { return cellHeight_; }
    int Ascent() const override { return ascent_; }
    int TextWidth(std::string_view text) const override;
    void DrawText(PixelBuffer& target, Rect clip, Point origin, std::string_view text, Color color) const override;
    std::string ResolvedFamily() const override { return family_; }

private:
    using Glyph = CoverageGlyph;
    const Glyph& GlyphFor(unsigned char c) const;

    HDC dc_;
    HFONT font_;
    std::string family_;
    int cellHeight_ = 0;
    int ascent_ = 0;
    mutable std::array<Glyph, 256> glyphs_;
};

}  // namespace platform
