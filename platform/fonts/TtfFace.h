#pragma once
// One opened font at one pixel height, rendered with FreeType.  Glyphs are
// rendered one at a time and kept as coverage masks, so measuring and
// drawing use the same integer advances: no kerning, no ligatures, the way
// the classic desktop set text.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "base/MappedFile.h"
#include "platform/fonts/CoverageGlyph.h"
#include "platform/fonts/TtfLibrary.h"
#include "platform/gfx/FontEngine.h"

namespace platform {

class TtfFace final : public FontFace {
public:
    // The face at index `index` of `file`, its em `pixelHeight` pixels high
    // and its glyphs drawn at `widthPercent` of their width.  The file is
    // opened by the rule for files others control (a font file named by a
    // cache or a configuration may be anything) and mapped, its parts read
    // as the glyphs need them.  When it cannot be opened the face draws nothing and
    // measures as a plain block of the requested height, so text layout still
    // works; Loaded() says so and Problem() why.
    static std::shared_ptr<TtfFace> Open(std::shared_ptr<TtfLibrary> library, const std::string& file, int index,
                                         int pixelHeight, int widthPercent, std::string resolvedFamily);

    // The largest font file opened: the biggest faces with every script of a
    // family are some tens of megabytes.
    static constexpr std::size_t kMaxFileBytes = 64 * 1024 * 1024;
    ~TtfFace() override;
    TtfFace(const TtfFace&) = delete;
    TtfFace& operator=(const TtfFace&) = delete;

    bool Loaded() const { return face_ != nullptr; }
    // For a face that did not load from a file it was given: the file and why.
    const std::string& Problem() const { return problem_; }
    int CellHeight() const override;
    int Ascent() const override;
    int TextWidth(std::string_view text) const override;
    void Prepare(std::string_view text) const override;
    // The font file's pages read so far leave memory (see MappedFile).
    void LetGoOfFile() const { file_.LetGoOfPages(); }
    void DrawText(PixelBuffer& target, Rect clip, Point origin, std::string_view text, Color color) const override;
    std::string ResolvedFamily() const override { return resolvedFamily_; }

private:
    TtfFace(std::shared_ptr<TtfLibrary> library, FT_Face face, int pixelHeight, std::string resolvedFamily);

    using Glyph = CoverageGlyph;
    const Glyph& GlyphFor(unsigned char c) const;

    std::shared_ptr<TtfLibrary> library_;  // declared first: outlives face_
    base::MappedFile file_;                // what face_ reads; outlives it
    FT_Face face_;
    int pixelHeight_;
    int ascent_ = 0;
    int cellHeight_ = 0;
    std::string resolvedFamily_;
    std::string problem_;
    mutable std::array<Glyph, 256> glyphs_;
};

}  // namespace platform
