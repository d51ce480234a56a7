#pragma once
// A line of text drawn on the form's surface.  Docked to the top it spans the
// client width and is as high as its text.

#include <string>

#include "platform/forms/Control.h"

namespace platform {

class Label : public Control {
public:
    explicit Label(Form& form);

    const std::string& Caption() const { return caption_; }
    void SetCaption(std::string caption);
    TextAlign Alignment() const { return alignment_; }
    void SetAlignment(TextAlign a);
    bool Transparent() const { return transparent_; }
    void SetTransparent(bool t);
    std::optional<Color> BackgroundColor() const { return color_; }
    void SetBackgroundColor(std::optional<Color> c);
    bool DockedTop() const { return dockTop_; }
    void SetDockedTop(bool dock);

    // Re-applies the docking after the client area or the font changed.
    void Realign();

    bool IsGraphic() const override { return true; }
    void Paint(Painter& p) override;

private:
    std::string caption_;
    TextAlign alignment_ = TextAlign::Left;
    bool transparent_ = false;
    bool dockTop_ = false;
    std::optional<Color> color_;
};

}  // namespace platform
