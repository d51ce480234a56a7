#pragma once
// A one-line text display: the rich-text edit control used read-only.  It
// draws its text aligned in its own font and colours, optionally inside a
// sunken border; disabled, it takes neither the focus nor the mouse.

#include <memory>
#include <optional>
#include <string>

#include "platform/forms/Control.h"
#include "platform/gfx/FontEngine.h"

namespace platform {

class DisplayControl : public Control {
public:
    explicit DisplayControl(Form& form);

    const std::string& Text() const { return text_; }
    // Replacing the text with the same text changes nothing.
    void SetText(std::string text);

    TextAlign Alignment() const { return alignment_; }
    void SetAlignment(TextAlign a);
    int MaxLength() const { return maxLength_; }  // 0: unlimited
    void SetMaxLength(int n) { maxLength_ = n; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool r) { readOnly_ = r; }
    Color BackgroundColor() const { return color_; }
    void SetBackgroundColor(Color c);
    bool SunkenBorder() const { return sunken_; }
    void SetSunkenBorder(bool s);

    // The characters the display may come to show: their glyphs are made
    // once it is first painted, in an idle turn after that frame, so that
    // the first key that shows one does not wait for its glyph (nor for its
    // font, when the display starts empty).
    void SetShownCharacters(std::string characters) { shownCharacters_ = std::move(characters); }

    void Paint(Painter& p) override;
    bool Opaque() const override { return true; }

    // Inside the border, the text keeps this far from the edges.
    static constexpr int kMargin = 1;

    // The face the text is drawn in, for a text area `width` pixels wide: the
    // font's own, or, when MaxLength() of its widest characters a number is
    // written with would not fit (a face standing in for a missing one is
    // often wider), the largest smaller size at which they do.
    std::shared_ptr<const FontFace> FittedFace(int width) const;

private:
    std::string text_;
    TextAlign alignment_ = TextAlign::Left;
    int maxLength_ = 0;
    bool readOnly_ = false;
    bool sunken_ = false;
    Color color_ = SystemColors::kWindow;
    std::string shownCharacters_;
    bool prepared_ = false;
    struct Fit {
        FontRequest own;
        int length = 0;
        int width = 0;
        FontRequest fitted;
    };
    mutable std::optional<Fit> fit_;
};

}  // namespace platform
