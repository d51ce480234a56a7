#include "platform/forms/Control.h"

#include "platform/forms/Application.h"
#include "platform/forms/Form.h"

namespace platform {

Control::Control(Form& form) : Component(&form), form_(&form) {}

Control::~Control() { Control::PrepareDestroy(); }

void Control::PrepareDestroy() {
    if (Destroying()) return;
    Component::PrepareDestroy();
    if (Application* app = form_->App()) app->Notify(ControlEvent{ControlEvent::Kind::Destroyed, *this});
    form_->ControlRetired(*this);
}

void Control::SetBounds(Rect r) {
    if (r == bounds_) return;
    Invalidate();
    bounds_ = r;
    Invalidate();
}

void Control::SetVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    form_->InvalidateControlArea(bounds_);
    if (!visible_) form_->ControlLostAbility(*this);
    Changed(ControlEvent::Kind::VisibleChanged);
}

void Control::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    Invalidate();
    if (!enabled_) form_->ControlLostAbility(*this);
    Changed(ControlEvent::Kind::EnabledChanged);
}

const Font& Control::EffectiveFont() const { return font_ ? *font_ : form_->GetFont(); }

std::shared_ptr<const FontFace> Control::OpenFace() const {
    return form_->App()->Fonts().Open(EffectiveFont().Request());
}

void Control::SetFont(const Font& font) {
    font_ = font;
    Invalidate();
}

bool Control::CanFocus() const { return false; }

void Control::Changed(ControlEvent::Kind kind, std::string_view previous) {
    if (Application* app = form_->App()) app->Notify(ControlEvent{kind, *this, previous});
}

bool Control::Focused() const { return form_->ActiveControl() == this; }

void Control::Invalidate() {
    if (visible_) form_->InvalidateControlArea(bounds_);
}

}  // namespace platform
