#pragma once
// The error message box: the stop icon, the text (one line per "\n") and an
// OK button, which is both the default and the Cancel button, so Enter,
// Escape, Space and a click all close it.

#include <string>
#include <string_view>
#include <vector>

#include "platform/forms/Form.h"

namespace platform {

class MessageBoxForm : public Form {
public:
    // `transientFor` kNoWindow: an unowned box.
    MessageBoxForm(Component& owner, std::string_view caption, std::string_view text, WindowHandle transientFor);

    const std::vector<std::string>& Lines() const { return lines_; }

protected:
    void PaintClient(Painter& p) override;

private:
    void OkClick(Component*);

    std::vector<std::string> lines_;
    Point textOrigin_;
    Point iconOrigin_;
    int iconSize_ = 0;
    int lineHeight_ = 0;
};

}  // namespace platform
