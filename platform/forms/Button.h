#pragma once
// A push button.  A mouse press focuses it and captures the mouse; the click
// runs when the button is released over it.  Space pressed and released on
// the focused button clicks it too.  Clicks made by other keys go through
// Click(), which never moves the focus.

#include <string>

#include "platform/forms/Control.h"

namespace platform {

class Button : public Control {
public:
    explicit Button(Form& form);

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);
    // The accelerator letter of the caption ("&C" -> 'C'), 0 when none.
    char Accelerator() const;

    bool Cancel() const { return cancel_; }  // Escape clicks it
    void SetCancel(bool cancel) { cancel_ = cancel; }
    bool Default() const { return default_; }  // Enter clicks it while no button has the focus
    void SetDefault(bool isDefault);
    bool Pressed() const { return pressed_; }  // drawn pushed in

    NotifyEvent OnClick;
    KeyPressEvent OnKeyPress;

    // Runs the click handler.
    void Click();

    bool CanFocus() const override;
    void Paint(Painter& p) override;
    void MouseDown(Point p) override;
    void MouseMove(Point p) override;
    void MouseUp(Point p) override;
    void CancelMode() override;
    void KeyDown(std::uint32_t vk, std::uint8_t modifiers, bool repeat) override;
    void KeyUp(std::uint32_t vk, std::uint8_t modifiers) override;
    void KeyPress(char& key) override;
    void FocusChanged(bool focused) override;

private:
    void SetPressed(bool pressed);

    std::string caption_;
    bool cancel_ = false;
    bool default_ = false;
    bool pressed_ = false;
    bool tracking_ = false;  // the mouse was pressed on it and is still held
    bool spaceDown_ = false;
};

}  // namespace platform
