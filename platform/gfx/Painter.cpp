#include "platform/gfx/Painter.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

namespace platform {

namespace {

Rect Deflate(Rect r, int by) { return {r.left + by, r.top + by, r.width - 2 * by, r.height - 2 * by}; }

Rect Offset(Rect r, Point by) { return {r.left + by.x, r.top + by.y, r.width, r.height}; }

// What a caption looks like once its "&" markers are resolved.
struct ParsedCaption {
    std::string text;
    int underlined = -1;  // index into text, or -1
};

ParsedCaption ParseCaption(std::string_view caption) {
    ParsedCaption out;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] != '&') {
            out.text += caption[i];
            continue;
        }
        if (i + 1 >= caption.size()) break;  // a trailing "&" marks nothing and is not drawn
        if (caption[i + 1] == '&') {
            out.text += '&';
            ++i;
            continue;
        }
        if (out.underlined < 0) out.underlined = int(out.text.size());
    }
    return out;
}

struct EdgeColors {
    Color outerTopLeft;
    Color outerBottomRight;
    Color innerTopLeft;
    Color innerBottomRight;
};

// One 2-pixel 3-D edge: each ring is drawn as its top-left pair of lines and
// its bottom-right pair, the bottom-right lines covering the far corners the
// way the classic edges do.
void DrawEdge(Painter& p, Rect r, const EdgeColors& colors) {
    const Rect rings[2] = {r, Deflate(r, 1)};
    for (int ring = 0; ring < 2; ++ring) {
        const Rect q = rings[ring];
        if (q.Empty()) return;
        const Color topLeft = ring == 0 ? colors.outerTopLeft : colors.innerTopLeft;
        const Color bottomRight = ring == 0 ? colors.outerBottomRight : colors.innerBottomRight;
        p.HLine(q.left, q.top, q.width - 1, topLeft);
        p.VLine(q.left, q.top, q.height - 1, topLeft);
        p.HLine(q.left, q.Bottom() - 1, q.width, bottomRight);
        p.VLine(q.Right() - 1, q.top, q.height, bottomRight);
    }
}

Point AlignIn(Rect r, int textWidth, int cellHeight, TextAlign align) {
    return {AlignedLeft(r.left, r.width, textWidth, align), r.top + (r.height - cellHeight) / 2};
}

// The cell a caption's shown text occupies, centred in r.
Rect CaptionCell(const FontFace& font, Rect r, std::string_view shown) {
    const int width = font.TextWidth(shown);
    const Point at = AlignIn(r, width, font.CellHeight(), TextAlign::Center);
    return {at.x, at.y, width, font.CellHeight()};
}

}  // namespace

Painter::Painter(PixelBuffer& target, Rect clip, Point origin)
    : target_(&target), clip_(Intersect(clip, target.Bounds())), origin_(origin) {}

Painter Painter::Sub(Rect area) const {
    Painter sub = ClippedTo(area);
    sub.origin_ = {origin_.x + area.left, origin_.y + area.top};
    return sub;
}

Painter Painter::ClippedTo(Rect r) const {
    Painter inside = *this;
    inside.clip_ = Intersect(clip_, Offset(r, origin_));
    return inside;
}

void Painter::FillRect(Rect r, Color c) {
    const Rect box = Intersect(Offset(r, origin_), clip_);
    if (box.Empty()) return;
    const std::uint32_t xrgb = c.Xrgb();
    for (int y = box.top; y < box.Bottom(); ++y) {
        std::uint32_t* row = target_->Data() + std::size_t(y) * std::size_t(target_->Width());
        std::fill(row + box.left, row + box.Right(), xrgb);
    }
}

void Painter::FrameRect(Rect r, Color c) {
    if (r.Empty()) return;
    HLine(r.left, r.top, r.width, c);
    HLine(r.left, r.Bottom() - 1, r.width, c);
    VLine(r.left, r.top, r.height, c);
    VLine(r.Right() - 1, r.top, r.height, c);
}

void Painter::HLine(int x, int y, int length, Color c) { FillRect({x, y, length, 1}, c); }

void Painter::VLine(int x, int y, int length, Color c) { FillRect({x, y, 1, length}, c); }

void Painter::SunkenEdge(Rect r) {
    DrawEdge(
        *this, r,
        {SystemColors::kBtnShadow, SystemColors::kBtnHighlight, SystemColors::k3DDkShadow, SystemColors::k3DLight});
}

void Painter::RaisedEdge(Rect r) {
    DrawEdge(
        *this, r,
        {SystemColors::kBtnHighlight, SystemColors::k3DDkShadow, SystemColors::k3DLight, SystemColors::kBtnShadow});
}

void Painter::DottedFocusRect(Rect r) {
    if (r.Empty()) return;
    // Dots sit where (x + y) counted from the rectangle's corner is even, so
    // all four corners are dotted.  Every outline pixel is visited once:
    // inverting twice would erase a dot of a one-pixel-wide rectangle.
    auto invert = [this, r](int x, int y) {
        if (((x - r.left) + (y - r.top)) % 2 != 0) return;
        const Point at{x + origin_.x, y + origin_.y};
        if (!clip_.Contains(at)) return;
        target_->Set(at.x, at.y, target_->At(at.x, at.y) ^ 0x00FFFFFFu);
    };
    for (int x = r.left; x < r.Right(); ++x) invert(x, r.top);
    if (r.height > 1)
        for (int x = r.left; x < r.Right(); ++x) invert(x, r.Bottom() - 1);
    for (int y = r.top + 1; y < r.Bottom() - 1; ++y) {
        invert(r.left, y);
        if (r.width > 1) invert(r.Right() - 1, y);
    }
}

int Painter::TextWidth(const FontFace& font, std::string_view text) const { return font.TextWidth(text); }

void Painter::Text(const FontFace& font, Point topLeft, std::string_view text, Color c) {
    if (clip_.Empty() || text.empty()) return;
    font.DrawText(*target_, clip_, {topLeft.x + origin_.x, topLeft.y + origin_.y}, text, c);
}

void Painter::AlignedText(const FontFace& font, Rect r, std::string_view text, Color c, TextAlign align) {
    const Point at = AlignIn(r, font.TextWidth(text), font.CellHeight(), align);
    ClippedTo(r).Text(font, at, text, c);
}

void Painter::Caption(const FontFace& font, Rect r, std::string_view caption, Color c) {
    const ParsedCaption parsed = ParseCaption(caption);
    const Rect cell = CaptionCell(font, r, parsed.text);
    Painter inside = ClippedTo(r);
    inside.Text(font, {cell.left, cell.top}, parsed.text, c);
    if (parsed.underlined < 0) return;
    const std::string_view text = parsed.text;
    const int start = font.TextWidth(text.substr(0, std::size_t(parsed.underlined)));
    const int width = font.TextWidth(text.substr(std::size_t(parsed.underlined), 1));
    // One pixel below the baseline, as wide as the letter's advance.
    inside.HLine(cell.left + start, cell.top + font.Ascent() + 1, width, c);
}

Rect Painter::CaptionBounds(const FontFace& font, Rect r, std::string_view caption) const {
    return CaptionCell(font, r, StripAccelerator(caption));
}

void Painter::PushButton(Rect r, const FontFace& font, std::string_view caption, const ButtonLook& look) {
    if (r.Empty()) return;
    FillRect(r, SystemColors::kBtnFace);
    Rect edge = r;
    if (look.isDefault) {
        FrameRect(r, SystemColors::k3DDkShadow);
        edge = Deflate(r, 1);
    }
    if (look.pressed) {
        DrawEdge(
            *this, edge,
            {SystemColors::k3DDkShadow, SystemColors::kBtnHighlight, SystemColors::kBtnShadow, SystemColors::k3DLight});
    } else {
        RaisedEdge(edge);
    }
    // The caption is centred inside the 2-pixel edge of the whole button, so
    // it stays put when the default frame comes and goes; pressing shifts it
    // down and right.  The face inside the edges clips it.
    const Rect face = Deflate(edge, 2);
    const Point shift = look.pressed ? Point{1, 1} : Point{0, 0};
    const Rect textArea = Offset(Deflate(r, 2), shift);
    Painter inFace = ClippedTo(face);
    if (look.enabled) {
        inFace.Caption(font, textArea, caption, SystemColors::kBtnText);
    } else {
        inFace.Caption(font, Offset(textArea, {1, 1}), caption, SystemColors::kBtnHighlight);
        inFace.Caption(font, textArea, caption, SystemColors::kGrayText);
    }
    if (look.focused) {
        const Rect text = CaptionBounds(font, textArea, caption);
        DottedFocusRect(Intersect(Deflate(text, -1), face));
    }
}

void Painter::DrawBitmap(const Bitmap& bmp, Point topLeft) {
    if (bmp.Empty() || bmp.pixels.size() < std::size_t(bmp.width) * std::size_t(bmp.height)) return;
    const Rect placed{topLeft.x + origin_.x, topLeft.y + origin_.y, bmp.width, bmp.height};
    const Rect box = Intersect(placed, clip_);
    if (box.Empty()) return;
    for (int y = box.top; y < box.Bottom(); ++y) {
        const std::uint32_t* src = bmp.pixels.data() + std::size_t(y - placed.top) * std::size_t(bmp.width) +
                                   std::size_t(box.left - placed.left);
        std::uint32_t* dst = target_->Data() + std::size_t(y) * std::size_t(target_->Width()) + std::size_t(box.left);
        std::copy(src, src + box.width, dst);
    }
}

void Painter::StopIcon(Point topLeft, int size) {
    // Drawn in doubled coordinates of the 32-pixel design, times the size, so
    // that pixel centres are whole numbers at every size: a pixel (x, y) has
    // its centre at (2x + 1, 2y + 1) * 32 / size.  The disc is centred on
    // design pixel corner (15, 15) with a shadow disc two pixels down and
    // right; pixels outside both are left alone, so the icon sits on any
    // background.
    constexpr int kDesign = 32;
    if (size <= 0) return;
    const std::int64_t s = size;
    const std::int64_t radius = 2 * 14 * s;  // doubled radius of the disc
    const std::int64_t rim = 2 * 13 * s;     // inside this the disc is plain red
    constexpr Color kRed{255, 0, 0};
    constexpr Color kRim{128, 0, 0};
    constexpr Color kShadow{128, 128, 128};
    constexpr Color kCross{255, 255, 255};
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const std::int64_t dx = (2 * x + 1) * std::int64_t(kDesign) - 30 * s;
            const std::int64_t dy = (2 * y + 1) * std::int64_t(kDesign) - 30 * s;
            const std::int64_t d2 = dx * dx + dy * dy;
            const std::int64_t sx = dx - 4 * s;
            const std::int64_t sy = dy - 4 * s;
            std::optional<Color> c;
            if (sx * sx + sy * sy <= radius * radius) c = kShadow;
            if (d2 <= radius * radius) c = d2 > rim * rim ? kRim : kRed;
            // The cross: both diagonals, three pixels thick, reaching 7 pixels from the centre.
            const bool onDiagonal = std::abs(dx - dy) <= 2 * s || std::abs(dx + dy) <= 2 * s;
            if (onDiagonal && std::abs(dx) <= 15 * s && std::abs(dy) <= 15 * s) c = kCross;
            if (c) FillRect({topLeft.x + x, topLeft.y + y, 1, 1}, *c);
        }
    }
}

std::string StripAccelerator(std::string_view caption) { return ParseCaption(caption).text; }

char AcceleratorOf(std::string_view caption) {
    const ParsedCaption parsed = ParseCaption(caption);
    return parsed.underlined < 0 ? '\0' : parsed.text[std::size_t(parsed.underlined)];
}

}  // namespace platform
