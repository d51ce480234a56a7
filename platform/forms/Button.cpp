#include "platform/forms/Button.h"

#include <utility>

#include "platform/forms/Application.h"
#include "platform/forms/Form.h"
#include "platform/hostapi/Message.h"

namespace platform {

Button::Button(Form& form) : Control(form) { SetTabStop(true); }

void Button::SetCaption(std::string caption) {
    const std::string previous = std::exchange(caption_, std::move(caption));
    Invalidate();
    if (caption_ != previous) Changed(ControlEvent::Kind::TextChanged, previous);
}

char Button::Accelerator() const { return AcceleratorOf(caption_); }

void Button::SetDefault(bool isDefault) {
    default_ = isDefault;
    Invalidate();
}

void Button::Click() {
    // A copy, so that a handler which replaces OnClick, or destroys the form,
    // does not pull the running function out from under itself.
    NotifyEvent handler = OnClick;
    if (handler) handler(this);
}

bool Button::CanFocus() const { return Visible() && Enabled(); }

void Button::Paint(Painter& p) {
    ButtonLook look;
    look.pressed = pressed_;
    look.focused = Focused() && ParentForm().Active();
    look.isDefault = ParentForm().EmphasisButton() == this;
    look.enabled = Enabled();
    auto face = OpenFace();
    p.PushButton({0, 0, Bounds().width, Bounds().height}, *face, caption_, look);
}

void Button::SetPressed(bool pressed) {
    if (pressed == pressed_) return;
    pressed_ = pressed;
    Invalidate();
}

void Button::MouseDown(Point) {
    if (!Enabled()) return;
    ParentForm().FocusControl(this);
    ParentForm().App()->SetCapture({}, this);
    tracking_ = true;
    SetPressed(true);
}

void Button::MouseMove(Point p) {
    if (tracking_) SetPressed(Bounds().Contains(p));
}

void Button::MouseUp(Point p) {
    if (!tracking_) return;
    tracking_ = false;
    ParentForm().App()->ReleaseCapture({});
    SetPressed(false);
    if (Bounds().Contains(p)) Click();
}

void Button::CancelMode() {
    if (tracking_) {
        tracking_ = false;
        ParentForm().App()->ReleaseCapture({});
    }
    spaceDown_ = false;
    SetPressed(false);
}

void Button::KeyDown(std::uint32_t vk, std::uint8_t modifiers, bool repeat) {
    if (vk != VK_SPACE || (modifiers & kModAlt) || repeat || tracking_) return;
    spaceDown_ = true;
    SetPressed(true);
}

void Button::KeyUp(std::uint32_t vk, std::uint8_t) {
    if (vk != VK_SPACE || !spaceDown_) return;
    spaceDown_ = false;
    SetPressed(false);
    Click();
}

void Button::KeyPress(char& key) {
    KeyPressEvent handler = OnKeyPress;
    if (handler) handler(this, key);
}

void Button::FocusChanged(bool focused) {
    if (!focused && spaceDown_) {
        spaceDown_ = false;
        SetPressed(false);
    }
    Invalidate();
}

}  // namespace platform
