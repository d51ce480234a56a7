#include "platform/fonts/GdiFace.h"

#include <algorithm>

namespace platform {

namespace {

// A big-endian number from the font's own tables.
bool ReadTable(HDC dc, const char (&tag)[5], DWORD offset, std::uint8_t* into, DWORD size) {
    const DWORD name = DWORD(std::uint8_t(tag[0])) | DWORD(std::uint8_t(tag[1])) << 8 |
                       DWORD(std::uint8_t(tag[2])) << 16 | DWORD(std::uint8_t(tag[3])) << 24;
    return GetFontData(dc, name, offset, into, size) == size;
}

int Signed16(const std::uint8_t* p) { return std::int16_t(std::uint16_t(p[0] << 8 | p[1])); }

// FreeType's fixed-point steps, so that a cell is as high here as the
// FreeType engine makes it on Linux, pixel for pixel (GDI rounds the
// ascent and descent each on its own, often a pixel less in all).
long long DivFix(long long a, long long b) { return (a * 65536 + b / 2) / b; }
long long MulFix(long long a, long long b) {
    const long long product = a * b;
    return product >= 0 ? (product + 0x8000) >> 16 : -((-product + 0x8000) >> 16);
}
int Ceil26(long long x) { return int((x + 63) >> 6); }

}  // namespace

GdiFace::GdiFace(HDC dc, HFONT font, std::string resolvedFamily, int pixelHeight)
    : dc_(dc), font_(font), family_(std::move(resolvedFamily)) {
    const HGDIOBJ old = SelectObject(dc_, font_);
    // The cell reaches from the ascender to the descender of the font's
    // horizontal header, each rounded up to whole pixels on its own side.
    std::uint8_t hhea[8] = {}, head[20] = {};
    TEXTMETRICW metrics{};
    if (ReadTable(dc_, "hhea", 0, hhea, sizeof hhea) && ReadTable(dc_, "head", 0, head, sizeof head) &&
        GetTextMetricsW(dc_, &metrics)) {
        const int unitsPerEm = std::uint16_t(head[18] << 8 | head[19]);
        const int ascender = Signed16(hhea + 4);
        const int descender = Signed16(hhea + 6);
        if (unitsPerEm > 0 && pixelHeight > 0) {
            const long long scale = DivFix(static_cast<long long>(pixelHeight) * 64, unitsPerEm);
            ascent_ = Ceil26(MulFix(ascender, scale));
            cellHeight_ = Ceil26(MulFix(ascender - descender, scale));
        } else {
            ascent_ = metrics.tmAscent;
            cellHeight_ = metrics.tmHeight;
        }
    } else if (GetTextMetricsW(dc_, &metrics)) {
        ascent_ = metrics.tmAscent;
        cellHeight_ = metrics.tmHeight;
    }
    SelectObject(dc_, old);
}

GdiFace::~GdiFace() { DeleteObject(font_); }

int GdiFace::TextWidth(std::string_view text) const {
    return CoverageTextWidth(text, [this](unsigned char c) -> const Glyph& { return GlyphFor(c); });
}

const GdiFace::Glyph& GdiFace::GlyphFor(unsigned char c) const {
    Glyph& glyph = glyphs_[c];
    if (glyph.loaded) return glyph;
    glyph.loaded = true;
    const HGDIOBJ old = SelectObject(dc_, font_);
    // No transformation: the identity matrix.
    const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    GLYPHMETRICS metrics{};
    // Latin-1 bytes are the first 256 code points.
    const wchar_t ch = wchar_t(c);
    const DWORD size = GetGlyphOutlineW(dc_, ch, GGO_GRAY8_BITMAP, &metrics, 0, nullptr, &identity);
    if (size == GDI_ERROR) {
        SelectObject(dc_, old);
        return glyph;
    }
    glyph.advance = metrics.gmCellIncX;
    if (size > 0) {
        std::vector<std::uint8_t> bits(size);
        GetGlyphOutlineW(dc_, ch, GGO_GRAY8_BITMAP, &metrics, size, bits.data(), &identity);
        // Rows of 65 levels (0..64), each padded to four bytes.
        const int width = int(metrics.gmBlackBoxX);
        const int height = int(metrics.gmBlackBoxY);
        const std::size_t pitch = (std::size_t(width) + 3) & ~std::size_t(3);
        glyph.left = metrics.gmptGlyphOrigin.x;
        glyph.top = ascent_ - metrics.gmptGlyphOrigin.y;
        glyph.width = width;
        glyph.height = height;
        glyph.coverage.resize(std::size_t(width) * std::size_t(height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const unsigned level = std::min<unsigned>(bits[std::size_t(y) * pitch + std::size_t(x)], 64);
                glyph.coverage[std::size_t(y) * std::size_t(width) + std::size_t(x)] =
                    std::uint8_t((level * 255 + 32) / 64);
            }
        glyph.FindRuns();
    }
    SelectObject(dc_, old);
    return glyph;
}

void GdiFace::DrawText(PixelBuffer& target, Rect clip, Point origin, std::string_view text, Color color) const {
    DrawCoverageText(target, clip, origin, text, color, [this](unsigned char c) -> const Glyph& { return GlyphFor(c); });
}

}  // namespace platform
