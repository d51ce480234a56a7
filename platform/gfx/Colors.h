#pragma once
// The classic system colours and the horizontal text alignment: what the
// painter draws with and what a layout may name, so that neither has to
// include the other.

#include "platform/gfx/Geometry.h"

namespace platform {

struct SystemColors {
    static constexpr Color kBtnFace{192, 192, 192};
    static constexpr Color kBtnHighlight{255, 255, 255};
    static constexpr Color kBtnShadow{128, 128, 128};
    static constexpr Color k3DDkShadow{0, 0, 0};
    static constexpr Color k3DLight{223, 223, 223};
    static constexpr Color kWindow{255, 255, 255};
    static constexpr Color kWindowText{0, 0, 0};
    static constexpr Color kBtnText{0, 0, 0};
    static constexpr Color kGrayText{128, 128, 128};
};

enum class TextAlign { Left, Center, Right };

// Where text `textWidth` wide starts when aligned in the span from `left`,
// `width` wide (centred text rounds toward the left; it may start before
// `left` when it does not fit).
inline int AlignedLeft(int left, int width, int textWidth, TextAlign align) {
    if (align == TextAlign::Center) return left + (width - textWidth) / 2;
    if (align == TextAlign::Right) return left + width - textWidth;
    return left;
}

}  // namespace platform
