#pragma once
// What a form's layout resource says, as read from its TOML text.  Reading
// checks everything it can without knowing the form class (kinds, property
// names and types, duplicate names); binding handlers by name happens when a
// form is built from it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/Colors.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Geometry.h"

namespace platform {

enum class ControlKind { Button, Label, Picture, Display };
enum class BorderStyle { Single, Sizeable };

struct FontLayout {
    std::string family;
    int pixelHeight = 13;  // character height at design density
    bool bold = false;
    Color color{0, 0, 0};
    friend bool operator==(const FontLayout&, const FontLayout&) = default;
};

// The font a layout's font becomes on a screen of the given density.
inline Font FontFromLayout(const FontLayout& f, int pixelsPerInch) {
    return {f.family, f.pixelHeight, f.bold, f.color, pixelsPerInch};
}

struct ControlLayout {
    std::string name;
    ControlKind kind = ControlKind::Button;
    Rect bounds;          // client pixels at design size
    std::string caption;  // button caption, label text, display text
    int tabOrder = -1;    // -1: not in the focus order
    bool tabStop = false;
    bool visible = true;
    bool enabled = true;
    bool cancel = false;  // Escape clicks it
    bool isDefault = false;
    std::string onClick;  // handler names, bound when the form is built
    std::string onKeyPress;
    std::optional<FontLayout> font;  // own font; otherwise the form's
    std::optional<Color> color;      // background
    TextAlign alignment = TextAlign::Left;
    int maxLength = 0;  // display: 0 = unlimited
    bool readOnly = false;
    bool alignTop = false;  // label docked to the top edge
    bool transparent = false;
    bool sunkenBorder = false;
    std::string picture;         // resource name of a bitmap
    std::string accessibleName;  // empty: the caption says it
    int line = 0;                // source line, for messages
};

struct FormLayout {
    std::string source;                  // resource name, for messages
    std::string name;                    // component name ("Calculator", "Form1")
    std::optional<std::string> caption;  // none: the title shows the name
    Point position;                      // outer left/top, screen pixels
    Size clientSize;
    BorderStyle border = BorderStyle::Single;
    bool systemMenu = true;
    bool minimizeBox = true;
    bool maximizeBox = true;
    Color color = SystemColors::kBtnFace;
    FontLayout font;
    bool keyPreview = false;
    int designPixelsPerInch = 96;
    int designTextHeight = 0;  // height of "0" in the form font at design time
    bool horzScrollBarVisible = true;
    bool autoScroll = true;
    std::string onCreate;
    std::vector<ControlLayout> controls;  // creation order
};

// Raise platform::EResourceError (missing resource) or platform::EReadError
// (malformed text, unknown property or kind, wrong type) with a message that
// names the resource, and where known the line and the property.
FormLayout ParseFormLayout(std::string_view tomlText, std::string_view sourceName);
FormLayout LoadFormLayout(std::string_view resourceName);

}  // namespace platform
