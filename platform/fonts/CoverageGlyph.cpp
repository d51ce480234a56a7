/*
 * Splits a glyph's coverage mask into runs and draws those runs, clipped, into a pixel buffer.
 * FindRuns must have run on the current mask before Draw, which visits the runs and nothing else.
 * One CoverageDrawing serves a whole text in one colour and carries its blend cache from glyph to
 * glyph.
 */
#include "platform/fonts/CoverageGlyph.h"

#include <algorithm>

namespace platform {

namespace {

// No blend gives it: an XRGB pixel's top byte is zero.
constexpr std::uint32_t kNotBlended = 0xFFFFFFFFu;

// Adding 127 rounds to nearest: 200 over 100 at alpha 64 is (31900 + 127) / 255 = 125. Alpha 0
// returns dst and 255 returns src exactly.
std::uint8_t Blend(std::uint32_t src, std::uint32_t dst, std::uint32_t alpha) {
    return std::uint8_t((src * alpha + dst * (255 - alpha) + 127) / 255);
}

}  // namespace

// A row of 0, 90, 255, 255, 40 gives three runs: column 1 partial, columns 2 to 3 solid, column 4
// partial. Runs never span rows.
void CoverageGlyph::FindRuns() {
    runs.clear();
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = coverage.data() + std::size_t(y) * std::size_t(width);
        for (int x = 0; x < width;) {
            if (row[x] == 0) {
                ++x;
                continue;
            }
            const bool solid = row[x] == 255;
            int end = x + 1;
            while (end < width && row[end] != 0 && (row[end] == 255) == solid) ++end;
            runs.push_back({y, x, end - x, solid});
            x = end;
        }
    }
}

// The clip is cut to the target here, which keeps the unchecked row writes in Draw inside the
// buffer.
CoverageDrawing::CoverageDrawing(PixelBuffer& t, Rect clip, Color c)
    : target(&t),
      color(c),
      solid(c.Xrgb()),
      clipLeft(std::max(clip.left, 0)),
      clipTop(std::max(clip.top, 0)),
      clipRight(std::min(clip.Right(), t.Width())),
      clipBottom(std::min(clip.Bottom(), t.Height())) {
    std::fill(std::begin(onBackground), std::end(onBackground), kNotBlended);
}

void CoverageDrawing::Draw(const CoverageGlyph& glyph, int pen, int textTop) {
    const int left = pen + glyph.left;
    const int top = textTop + glyph.top;
    const int x0 = std::max(left, clipLeft);
    const int x1 = std::min(left + glyph.width, clipRight);
    const int y0 = std::max(top, clipTop);
    const int y1 = std::min(top + glyph.height, clipBottom);
    if (x0 >= x1 || y0 >= y1) return;
    for (const CoverageGlyph::Run& run : glyph.runs) {
        const int y = top + run.row;
        if (y < y0) continue;
        // Runs are ordered by row, so all later ones lie below the clip too.
        if (y >= y1) break;
        const int from = std::max(left + run.start, x0);
        const int to = std::min(left + run.start + run.length, x1);
        if (from >= to) continue;
        std::uint32_t* row = target->Data() + std::size_t(y) * std::size_t(target->Width());
        if (run.solid) {
            std::fill(row + from, row + to, solid);
            continue;
        }
        const std::uint8_t* mask = glyph.coverage.data() + std::size_t(run.row) * std::size_t(glyph.width);
        for (int x = from; x < to; ++x) {
            const std::uint32_t alpha = mask[x - left];
            const std::uint32_t dst = row[x];
            if (!backgroundKnown) {
                // The first partly covered pixel supplies the assumed background. A poor guess
                // costs speed, not correctness, as pixels of another colour are blended afresh.
                background = dst;
                backgroundKnown = true;
            }
            const bool kept = dst == background;
            if (kept && onBackground[alpha] != kNotBlended) {
                row[x] = onBackground[alpha];
                continue;
            }
            const Color out{Blend(color.r, (dst >> 16) & 0xFF, alpha), Blend(color.g, (dst >> 8) & 0xFF, alpha),
                            Blend(color.b, dst & 0xFF, alpha)};
            row[x] = out.Xrgb();
            // Stored only for the assumed background, since a slot is indexed by coverage alone.
            if (kept) onBackground[alpha] = row[x];
        }
    }
}

}  // namespace platform
