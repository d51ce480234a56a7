#include "platform/forms/DisplayControl.h"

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

void DisplayControl::Paint(Painter& p) {
    if (!prepared_ && !shownCharacters_.empty()) {
        prepared_ = true;
        // The job may run after the display is gone: it holds only the
        // application (which runs it) and what to ask the font engine.
        if (Application* app = ParentForm().App()) {
            app->WhenIdle([app, request = EffectiveFont().Request(), characters = shownCharacters_] {
                app->Fonts().Open(request)->Prepare(characters);
            });
        }
    }
    const Rect area{0, 0, Bounds().width, Bounds().height};
    p.FillRect(area, color_);
    const int edge = sunken_ ? 2 : 0;
    if (sunken_) p.SunkenEdge(area);
    const Rect inner{edge + kMargin, edge + kMargin, area.width - 2 * (edge + kMargin),
                     area.height - 2 * (edge + kMargin)};
    if (inner.Empty() || text_.empty()) return;
    auto face = OpenFace();
    // One line from the top, like an edit control, not centred vertically.
    Painter text = p.Sub(inner);
    const int width = text.TextWidth(*face, text_);
    text.Text(*face, {AlignedLeft(0, inner.width, width, alignment_), 0}, text_, EffectiveFont().color);
}

}  // namespace platform
