#pragma once
// Something calc-keys can press keys on and read the shown text back from:
// the bare calculator core today, a real calculator window later.

#include <string_view>

#include "tools/KeyNames.h"

namespace tools {

class KeyTarget {
public:
    virtual ~KeyTarget() = default;
    // Runs the key's operation; its conversion and overflow errors escape.
    virtual void Press(Key key) = 0;
    // The text the calculator's display control shows now.
    virtual std::string_view ShownText() const = 0;
};

}  // namespace tools
