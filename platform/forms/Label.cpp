/*
 * Draws one caption over an optional background; each setter stores its value and then asks for a
 * repaint, or for a new layout when it is the docking.
 */
#include "platform/forms/Label.h"

#include <utility>

#include "platform/forms/Form.h"

namespace platform {

Label::Label(Form& form) : Control(form) {}

void Label::SetCaption(std::string caption) {
    const std::string previous = std::exchange(caption_, std::move(caption));
    Invalidate();
    // Setting the same text again repaints but raises no event; the new caption is already stored
    // when the event goes out with the old one.
    if (caption_ != previous) Changed(ControlEvent::Kind::TextChanged, previous);
}

void Label::SetAlignment(TextAlign a) {
    alignment_ = a;
    Invalidate();
}

void Label::SetTransparent(bool t) {
    transparent_ = t;
    Invalidate();
}

void Label::SetBackgroundColor(std::optional<Color> c) {
    color_ = c;
    Invalidate();
}

void Label::SetDockedTop(bool dock) {
    dockTop_ = dock;
    Realign();
}

void Label::Realign() {
    if (!dockTop_) return;
    auto face = OpenFace();
    SetBounds({0, 0, ParentForm().ClientSize().width, face->CellHeight()});
}

void Label::Paint(Painter& p) {
    const Rect area{0, 0, Bounds().width, Bounds().height};
    if (!transparent_) p.FillRect(area, color_.value_or(ParentForm().GetColor()));
    auto face = OpenFace();
    p.AlignedText(*face, area, caption_, EffectiveFont().color, alignment_);
}

}  // namespace platform
