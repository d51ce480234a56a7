/*
 * Draws and measures Latin-1 text from a per-byte cache of glyphs. GlyphFor renders a character
 * through SDL2_ttf on first use and keeps just its advance, offset and 8-bit coverage; TextWidth
 * sums the advances, and DrawText moves its pen by the same ones while blending the coverage into
 * the buffer. Without a font the face still gives usable metrics but draws nothing.
 */
#include "platform/host/TtfFace.h"

#include <algorithm>
#include <utility>

#include <SDL_ttf.h>

namespace platform {

namespace {

// Latin-1 bytes are the first 256 code points; SDL2_ttf wants UTF-8.
std::string Utf8Of(unsigned char c) {
    // Two bytes cover the upper half: 0xE9 becomes 0xC3 0xA9.
    if (c < 0x80) return std::string(1, char(c));
    return {char(0xC0 | (c >> 6)), char(0x80 | (c & 0x3F))};
}

// Alpha runs from 0 (dst) to 255 (src); more would wrap the subtraction. Adding 127 rounds to
// nearest: 200 over 100 at alpha 129 is 150.6 and gives 151.
std::uint8_t Blend(std::uint32_t src, std::uint32_t dst, std::uint32_t alpha) {
    return std::uint8_t((src * alpha + dst * (255 - alpha) + 127) / 255);
}

}  // namespace

TtfFace::TtfFace(std::shared_ptr<TtfLibrary> library, _TTF_Font* font, int pixelHeight, std::string resolvedFamily)
    : library_(std::move(library)),
      font_(font),
      pixelHeight_(std::max(1, pixelHeight)),
      resolvedFamily_(std::move(resolvedFamily)) {}

TtfFace::~TtfFace() {
    // The font has to close before SDL2_ttf shuts down. library_ is released only after this body,
    // so the library is still up here.
    if (font_) TTF_CloseFont(font_);
}

int TtfFace::CellHeight() const { return font_ ? TTF_FontHeight(font_) : pixelHeight_; }

int TtfFace::Ascent() const { return font_ ? TTF_FontAscent(font_) : pixelHeight_; }

int TtfFace::TextWidth(std::string_view text) const {
    int width = 0;
    for (char c : text) width += GlyphFor(static_cast<unsigned char>(c)).advance;
    return width;
}

const TtfFace::Glyph& TtfFace::GlyphFor(unsigned char c) const {
    Glyph& glyph = glyphs_[c];
    if (glyph.loaded) return glyph;
    // Set before the work, so a character that fails to render is remembered as blank and not
    // tried again.
    glyph.loaded = true;
    if (!font_) {
        glyph.advance = pixelHeight_ / 2;
        return glyph;
    }
    int minX = 0, maxX = 0, minY = 0, maxY = 0;
    if (TTF_GlyphMetrics32(font_, c, &minX, &maxX, &minY, &maxY, &glyph.advance) != 0) glyph.advance = 0;
    // SDL2_ttf starts its surface at the pen, or further left when the glyph
    // reaches back over it (DSEG7's "." lights the previous digit's point).
    glyph.left = std::min(0, minX);
    // White, as only the alpha is kept: one mask then serves text of whatever colour.
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font_, Utf8Of(c).c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return glyph;   // a glyph of zero width, such as the soft hyphen
    glyph.width = surface->w;
    glyph.height = surface->h;
    // Filled with zeros, so a surface that cannot be locked leaves a glyph that draws nothing.
    glyph.coverage.resize(std::size_t(surface->w) * std::size_t(surface->h));
    if (SDL_LockSurface(surface) == 0) {
        for (int y = 0; y < surface->h; ++y) {
            // Surface rows may be padded, hence the pitch; the coverage is packed at exactly the
            // glyph's width.
            const auto* row = static_cast<const std::uint8_t*>(surface->pixels) + std::size_t(y) * std::size_t(surface->pitch);
            for (int x = 0; x < surface->w; ++x) {
                std::uint32_t pixel = 0;
                SDL_memcpy(&pixel, row + std::size_t(x) * 4, 4);
                Uint8 r = 0, g = 0, b = 0, a = 0;
                SDL_GetRGBA(pixel, surface->format, &r, &g, &b, &a);
                glyph.coverage[std::size_t(y) * std::size_t(surface->w) + std::size_t(x)] = a;
            }
        }
        SDL_UnlockSurface(surface);
    }
    SDL_FreeSurface(surface);
    return glyph;
}

void TtfFace::DrawText(PixelBuffer& target, Rect clip, Point origin, std::string_view text, Color color) const {
    // Cutting the clip to the buffer here keeps each pixel access below inside it.
    const int clipLeft = std::max(clip.left, 0);
    const int clipTop = std::max(clip.top, 0);
    const int clipRight = std::min(clip.Right(), target.Width());
    const int clipBottom = std::min(clip.Bottom(), target.Height());
    if (clipLeft >= clipRight || clipTop >= clipBottom) return;
    int pen = origin.x;
    for (char ch : text) {
        const Glyph& glyph = GlyphFor(static_cast<unsigned char>(ch));
        // The offset shifts the drawing, not the pen: at pen 20 with left -2 and advance 9,
        // drawing starts at 18 and the next pen is 29.
        const int left = pen + glyph.left;
        pen += glyph.advance;
        const int x0 = std::max(left, clipLeft);
        const int x1 = std::min(left + glyph.width, clipRight);
        // origin.y is the top of the text cell, not the baseline.
        const int y0 = std::max(origin.y, clipTop);
        const int y1 = std::min(origin.y + glyph.height, clipBottom);
        for (int y = y0; y < y1; ++y) {
            const std::uint8_t* mask = glyph.coverage.data() + std::size_t(y - origin.y) * std::size_t(glyph.width);
            for (int x = x0; x < x1; ++x) {
                const std::uint32_t alpha = mask[x - left];
                if (alpha == 0) continue;
                // Read back for each glyph, so one that overlaps its neighbour blends over it.
                const std::uint32_t dst = target.At(x, y);
                const Color out{Blend(color.r, (dst >> 16) & 0xFF, alpha), Blend(color.g, (dst >> 8) & 0xFF, alpha),
                                Blend(color.b, dst & 0xFF, alpha)};
                target.Set(x, y, out.Xrgb());
            }
        }
    }
}

}  // namespace platform
