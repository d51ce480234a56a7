#pragma once
// The software painter: classic-look primitives drawn into a form's pixel
// buffer.  Coordinates are the form's client coordinates shifted by the
// painter's origin (a control paints at 0,0 of its own rectangle); every
// operation is clipped to the painter's clip rectangle.

#include <string_view>

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Colors.h"
#include "platform/gfx/FontEngine.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/PixelBuffer.h"

namespace platform {

struct ButtonLook {
    bool pressed = false;    // drawn pushed in (mouse held on it, or Space held)
    bool focused = false;    // dotted focus rectangle around the caption
    bool isDefault = false;  // the black default-button frame
    bool enabled = true;
};

class Painter {
public:
    Painter(PixelBuffer& target, Rect clip, Point origin = {});
    // A painter for a child area: origin moved by area's top-left, clip narrowed to area.
    Painter Sub(Rect area) const;

    void FillRect(Rect r, Color c);
    void FrameRect(Rect r, Color c);  // 1-pixel outline inside r
    void HLine(int x, int y, int length, Color c);
    void VLine(int x, int y, int length, Color c);
    void SunkenEdge(Rect r);       // the 2-pixel client edge of a display
    void RaisedEdge(Rect r);       // the 2-pixel edge of a button face
    void DottedFocusRect(Rect r);  // every other pixel, inverted

    int TextWidth(const FontFace& font, std::string_view text) const;
    void Text(const FontFace& font, Point topLeft, std::string_view text, Color c);
    // One line of text aligned horizontally in r and centred vertically.
    void AlignedText(const FontFace& font, Rect r, std::string_view text, Color c, TextAlign align);
    // A caption with "&" marking the accelerator: "&" not drawn, the next letter
    // underlined ("&&" draws one "&").  Centred in r.
    void Caption(const FontFace& font, Rect r, std::string_view caption, Color c);
    // The rectangle Caption() draws its text in (for the focus rectangle).
    Rect CaptionBounds(const FontFace& font, Rect r, std::string_view caption) const;

    void PushButton(Rect r, const FontFace& font, std::string_view caption, const ButtonLook& look);
    void DrawBitmap(const Bitmap& bmp, Point topLeft);
    void StopIcon(Point topLeft, int size = 32);  // the error icon, 32 x 32 at the classic density

    Rect Clip() const { return clip_; }
    Point Origin() const { return origin_; }

private:
    // The same painter, its clip narrowed to r (in this painter's coordinates).
    Painter ClippedTo(Rect r) const;

    PixelBuffer* target_;
    Rect clip_;     // in buffer coordinates
    Point origin_;  // buffer position of this painter's (0,0)
};

// Strips "&" markers: "C&E" -> "CE", "&&" -> "&".
std::string StripAccelerator(std::string_view caption);
// The accelerator letter: the character after the first single "&" that is
// not the last character; 0 when none.
char AcceleratorOf(std::string_view caption);

}  // namespace platform
