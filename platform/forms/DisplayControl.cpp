#include "platform/forms/DisplayControl.h"

#include <algorithm>
#include <string_view>
#include <utility>

#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/gfx/FontEngine.h"

namespace platform {

DisplayControl::DisplayControl(Form& form) : Control(form) {}

void DisplayControl::SetText(std::string text) {
    if (text == text_) return;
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

// The request for `length` characters to fit `width` pixels.
FontRequest Fitted(FontEngine& fonts, FontRequest request, int length, int width) {
    if (length <= 0 || width <= 0) return request;
    const auto needs = [length](const FontFace& f) { return length * WidestOf(f, kNumberCharacters); };
    const int wanted = needs(*fonts.Open(request));
    if (wanted <= width) return request;
    // Widths grow about in step with the size: start where they would just
    // fit, and go down from there past the rounding.
    for (int height = std::max(1, request.pixelHeight * width / wanted); height > 1; --height) {
        request.pixelHeight = height;
        if (needs(*fonts.Open(request)) <= width) return request;
    }
    request.pixelHeight = 1;
    return request;
}

}  // namespace

std::shared_ptr<const FontFace> DisplayControl::FittedFace(int width) const {
    FontEngine& fonts = ParentForm().App()->Fonts();
    const FontRequest own = EffectiveFont().Request();
    // Worked out again only when the font, the length or the room changed:
    // a repaint of the display is on every key's path.
    if (!fit_ || fit_->own != own || fit_->length != maxLength_ || fit_->width != width)
        fit_ = Fit{own, maxLength_, width, Fitted(fonts, own, maxLength_, width)};
    return fonts.Open(fit_->fitted);
}

void DisplayControl::Paint(Painter& p) {
    const Rect area{0, 0, Bounds().width, Bounds().height};
    const int edge = sunken_ ? 2 : 0;
    const Rect inner{edge + kMargin, edge + kMargin, area.width - 2 * (edge + kMargin),
                     area.height - 2 * (edge + kMargin)};
    if (!prepared_ && !shownCharacters_.empty()) {
        prepared_ = true;
        // The job may run after the display is gone: it holds only the
        // application (which runs it) and what to ask the font engine.
        if (Application* app = ParentForm().App()) {
            app->WhenIdle([app, request = EffectiveFont().Request(), length = maxLength_, width = inner.width,
                           characters = shownCharacters_] {
                FontEngine& fonts = app->Fonts();
                fonts.Open(Fitted(fonts, request, length, width))->Prepare(characters);
            });
        }
    }
    p.FillRect(area, color_);
    if (sunken_) p.SunkenEdge(area);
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
