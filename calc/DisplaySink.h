#pragma once
// Where a key operation shows its text: the display control of the window
// whose button or key started it.  The operations never see the window.

#include <string_view>

namespace calc {

class DisplaySink {
public:
    virtual ~DisplaySink() = default;
    // Replaces the whole shown text with text (at most ten characters).
    virtual void Show(std::string_view text) = 0;
};

}  // namespace calc
