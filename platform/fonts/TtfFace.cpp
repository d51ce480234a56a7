#include "platform/fonts/TtfFace.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <optional>
#include <utility>

#include "base/BoundedFile.h"
#include "base/MappedFile.h"

namespace platform {

namespace {

// At 72 dots per inch a point is a pixel, so a size in points is the em in pixels.
constexpr unsigned kPixelDpi = 72;

// FreeType's 26.6 fixed point to whole pixels.
int Floor26(FT_Pos x) { return int((x & -64) / 64); }
int Ceil26(FT_Pos x) { return Floor26(x + 63); }

// The Unicode map glyphs are looked up in: the 32-bit one when the font has
// it, else the first 16-bit one.
void ChooseCharmap(FT_Face face) {
    FT_CharMap found = nullptr;
    for (int i = 0; i < face->num_charmaps && !found; ++i) {
        const FT_CharMap map = face->charmaps[i];
        if (map->platform_id == 3 && map->encoding_id == 10) found = map;
    }
    for (int i = 0; i < face->num_charmaps && !found; ++i) {
        const FT_CharMap map = face->charmaps[i];
        if ((map->platform_id == 3 && (map->encoding_id == 1 || map->encoding_id == 0)) ||
            (map->platform_id == 2 && map->encoding_id == 1) || map->platform_id == 0)
            found = map;
    }
    if (found) FT_Set_Charmap(face, found);
}

bool SetSize(FT_Face face, int pixelHeight, int widthPercent) {
    if (FT_IS_SCALABLE(face)) {
        // A narrower horizontal density condenses the glyphs.
        const unsigned horizontalDpi = std::max(1u, unsigned((int(kPixelDpi) * widthPercent + 50) / 100));
        return FT_Set_Char_Size(face, 0, FT_F26Dot6(pixelHeight) * 64, horizontalDpi, kPixelDpi) == 0;
    }
    // A bitmap font has only the sizes it was drawn in; the height picks one
    // by its number, the last when there are fewer.
    if (face->num_fixed_sizes <= 0) return false;
    return FT_Select_Size(face, std::clamp(pixelHeight, 0, face->num_fixed_sizes - 1)) == 0;
}

// FreeType reads the font from a mapping of the file the reading rule
// opened: no second open by name, which could meet something else put there
// in between, and no system call for each part a glyph needs.
FT_Error OpenFace(FT_Library library, const base::MappedFile& mapped, int index, FT_Face* face) {
    return FT_New_Memory_Face(library, mapped.Data(), FT_Long(mapped.Size()), index, face);
}

}  // namespace

std::shared_ptr<TtfFace> TtfFace::Open(std::shared_ptr<TtfLibrary> library, const std::string& file, int index,
                                       int pixelHeight, int widthPercent, std::string resolvedFamily) {
    FT_Face face = nullptr;
    base::MappedFile mapped;
    std::string problem;
    if (library->FreeType() && !file.empty()) {
        base::OpenedFile opened = base::OpenedFile::Open(file, kMaxFileBytes);
        if (opened.Status() == base::FileStatus::Missing) {
            problem = file + ": no such file";
        } else if (opened.Status() != base::FileStatus::Read) {
            problem = opened.Error();
        } else if (mapped = base::MappedFile::Map(std::move(opened), file); !mapped.Error().empty()) {
            problem = mapped.Error();
        } else if (OpenFace(library->FreeType(), mapped, index, &face) != 0) {
            face = nullptr;
            problem = file + ": not a font FreeType reads";
        } else {
            ChooseCharmap(face);
            if (!SetSize(face, std::max(1, pixelHeight), widthPercent)) {
                FT_Done_Face(face);
                face = nullptr;
                problem = file + ": no face of a size to draw";
            }
        }
    }
    if (!face) resolvedFamily.clear();
    std::shared_ptr<TtfFace> result(new TtfFace(std::move(library), face, pixelHeight, std::move(resolvedFamily)));
    result->problem_ = std::move(problem);
    if (face) result->file_ = std::move(mapped);
    return result;
}

TtfFace::TtfFace(std::shared_ptr<TtfLibrary> library, FT_Face face, int pixelHeight, std::string resolvedFamily)
    : library_(std::move(library)),
      face_(face),
      pixelHeight_(std::max(1, pixelHeight)),
      resolvedFamily_(std::move(resolvedFamily)) {
    if (!face_) return;
    // The cell reaches from the ascender to the descender, each rounded up
    // to whole pixels on its own side.
    if (FT_IS_SCALABLE(face_)) {
        const FT_Fixed scale = face_->size->metrics.y_scale;
        ascent_ = Ceil26(FT_MulFix(face_->ascender, scale));
        cellHeight_ = Ceil26(FT_MulFix(face_->ascender - face_->descender, scale));
    } else {
        ascent_ = Ceil26(face_->size->metrics.ascender);
        cellHeight_ = Ceil26(face_->size->metrics.height);
    }
}

TtfFace::~TtfFace() {
    if (face_) FT_Done_Face(face_);
}

int TtfFace::CellHeight() const { return face_ ? cellHeight_ : pixelHeight_; }

int TtfFace::Ascent() const { return face_ ? ascent_ : pixelHeight_; }

void TtfFace::Prepare(std::string_view text) const {
    for (char c : text) GlyphFor(static_cast<unsigned char>(c));
}

int TtfFace::TextWidth(std::string_view text) const {
    return CoverageTextWidth(text, [this](unsigned char c) -> const Glyph& { return GlyphFor(c); });
}

const TtfFace::Glyph& TtfFace::GlyphFor(unsigned char c) const {
    Glyph& glyph = glyphs_[c];
    if (glyph.loaded) return glyph;
    glyph.loaded = true;
    if (!face_) {
        glyph.advance = pixelHeight_ / 2;
        return glyph;
    }
    // Latin-1 bytes are the first 256 code points.
    const FT_UInt index = FT_Get_Char_Index(face_, c);
    if (FT_Load_Glyph(face_, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_NORMAL) != 0) return glyph;
    const FT_GlyphSlot slot = face_->glyph;
    // Where the bitmap will lie, which FreeType works out on loading; older
    // versions leave it to the outline's metrics.
    int left = slot->bitmap_left;
    int top = slot->bitmap_top;
    int width = int(slot->bitmap.width);
    int rows = int(slot->bitmap.rows);
    if (left == 0 && top == 0 && width == 0 && rows == 0) {
        const FT_Glyph_Metrics& m = slot->metrics;
        left = Floor26(m.horiBearingX);
        top = Floor26(m.horiBearingY);
        width = Ceil26(m.horiBearingX + m.width) - left;
        rows = Ceil26(m.height);
    }
    glyph.advance = Ceil26(slot->metrics.horiAdvance);
    // The mask starts at the pen, or further left when the glyph reaches
    // back over it (DSEG7's "." lights the previous digit's point), and ends
    // at the advance or the glyph's right edge; it covers the cell and any
    // part of the glyph above or below it.
    const int maskLeft = std::min(0, left);
    const int maskRight = std::max({0, left + width, Floor26(slot->metrics.horiAdvance)});
    const int maskTop = std::min(0, ascent_ - top);
    const int maskBottom = std::max(cellHeight_, ascent_ - top + rows);
    glyph.left = maskLeft;
    if (maskRight == maskLeft) return glyph;  // a glyph of zero width, such as the soft hyphen
    glyph.width = maskRight - maskLeft;
    glyph.height = maskBottom - maskTop;
    glyph.coverage.assign(std::size_t(glyph.width) * std::size_t(glyph.height), 0);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) {
        glyph.width = glyph.height = 0;
        glyph.coverage.clear();
        return glyph;
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    const int x0 = slot->bitmap_left - maskLeft;
    const int y0 = ascent_ - slot->bitmap_top - maskTop;
    for (int y = 0; y < int(bitmap.rows); ++y) {
        if (y0 + y < 0 || y0 + y >= glyph.height) continue;
        const unsigned char* row = bitmap.buffer + std::ptrdiff_t(y) * bitmap.pitch;
        std::uint8_t* out = glyph.coverage.data() + std::size_t(y0 + y) * std::size_t(glyph.width);
        for (int x = 0; x < int(bitmap.width); ++x) {
            if (x0 + x < 0 || x0 + x >= glyph.width) continue;
            std::uint8_t value = 0;
            if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
                value = row[x];
            else if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO)
                value = (row[x / 8] & (0x80 >> (x % 8))) ? 255 : 0;
            out[x0 + x] = value;
        }
    }
    glyph.FindRuns();
    return glyph;
}

void TtfFace::DrawText(PixelBuffer& target, Rect clip, Point origin, std::string_view text, Color color) const {
    DrawCoverageText(target, clip, origin, text, color, [this](unsigned char c) -> const Glyph& { return GlyphFor(c); });
}

}  // namespace platform
