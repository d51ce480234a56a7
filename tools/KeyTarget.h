#pragma once
// Something calc-keys can press keys on and read the shown text back from.

#include <optional>
#include <string>
#include <string_view>

#include "calc/Keys.h"

namespace tools {

class KeyTarget {
public:
    virtual ~KeyTarget() = default;
    // Runs the key's operation; returns the text of the error box it raised, if any.
    virtual std::optional<std::string> Press(calc::Key key) = 0;
    // The text the calculator's display control shows now.
    virtual std::string_view ShownText() const = 0;
    // Whether the window is still shown (closing mode hides it on Enter).
    virtual bool Shown() const = 0;
};

}  // namespace tools
