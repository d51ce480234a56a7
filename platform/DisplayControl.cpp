#include "platform/DisplayControl.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/Application.h"
#include "platform/Form.h"

namespace platform {

DisplayControl::DisplayControl(Form& form) : Control(form) {}

void DisplayControl::SetText(std::string text) {
    if (text == text_) return;
    // The old text is kept in a local because the notification below passes it as a view.
    const std::string previous = std::exchange(text_, std::move(text));
    Invalidate();
    if (text_ != previous) Changed(ControlEvent::Kind::TextChanged, previous);
}

void DisplayControl::SetAlignment(TextAlign a) {
    alignment_ = a;
    Invalidate();
}

void DisplayControl::SetBackgroundColor(Color c) {
    color_ = c;
    Invalidate();
}

void DisplayControl::SetSunkenBorder(bool s) {
    sunken_ = s;
    Invalidate();
}

namespace {

// Every character a number, its sign, exponent and either decimal symbol
// are written with.
constexpr std::string_view kNumberCharacters = "0123456789.,-+E";

int WidestOf(const FontFace& face, std::string_view characters) {
    int widest = 0;
    for (std::size_t i = 0; i < characters.size(); ++i) widest = std::max(widest, face.TextWidth(characters.substr(i, 1)));
    return widest;
}

}  // namespace

std::shared_ptr<const FontFace> DisplayControl::FittedFace(int width) const {
    std::shared_ptr<const FontFace> face = OpenFace();
    if (maxLength_ <= 0 || width <= 0) return face;
    const auto needs = [this](const FontFace& f) { return maxLength_ * WidestOf(f, kNumberCharacters); };
    const int wanted = needs(*face);
    if (wanted <= width) return face;
    // Widths grow about in step with the size: start where they would just
    // fit, and go down from there past the rounding.
    FontRequest request = EffectiveFont().Request();
    FontEngine& fonts = ParentForm().App()->Fonts();
    for (int height = std::max(1, request.pixelHeight * width / wanted); height >= 1; --height) {
        request.pixelHeight = height;
        face = fonts.Open(request);
        if (needs(*face) <= width) break;
    }
    return face;
}

void DisplayControl::Paint(Painter& p) {
    const Rect area{0, 0, Bounds().width, Bounds().height};
    p.FillRect(area, color_);
    const int edge = sunken_ ? 2 : 0;
    if (sunken_) p.SunkenEdge(area);
    const Rect inner{edge + kMargin, edge + kMargin, area.width - 2 * (edge + kMargin),
                     area.height - 2 * (edge + kMargin)};
    if (inner.Empty() || text_.empty()) return;
    const auto face = FittedFace(inner.width);
    // One line from the top, like an edit control, not centred vertically.
    Painter text = p.Sub(inner);
    const int width = text.TextWidth(*face, text_);
    // A text too long for the display loses its end, never its start: cut
    // at the start, a number reads as another number.
    const int left = std::max(0, AlignedLeft(0, inner.width, width, alignment_));
    text.Text(*face, {left, 0}, text_, EffectiveFont().color);
}

}  // namespace platform
