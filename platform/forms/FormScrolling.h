#pragma once
// The scrolling of a form whose controls do not fit its client area: which
// scroll bars show, where the view starts over the controls, what a press on
// a bar does, and the bars' painting.  Only a sizeable form with automatic
// scrolling scrolls; a form that does not shows no bar and never moves.

#include "platform/forms/ScrollBars.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Painter.h"

namespace platform {

class FormScrolling {
public:
    // Whether the form scrolls at all, and whether it may scroll sideways too.
    void Configure(bool scrolls, bool horizontal) {
        scrolls_ = scrolls;
        horizontal_ = horizontal;
    }

    // Lays the bars out for the controls' extent and the client area; true
    // when that moved the view (it stays within what can be reached).
    bool Update(Size content, Size client);

    bool Horizontal() const { return bars_.Horizontal(); }
    bool Vertical() const { return bars_.Vertical(); }
    // The top-left of the view, in the controls' coordinates.
    Point Position() const { return bars_.Position(); }
    // The part of the client area the controls show in.
    Rect View() const { return {0, 0, bars_.View().width, bars_.View().height}; }

    Point ToControls(Point client) const { return {client.x + Position().x, client.y + Position().y}; }
    Rect ToClient(Rect controls) const {
        return {controls.left - Position().x, controls.top - Position().y, controls.width, controls.height};
    }

    // A press at a client point: true when it was on a bar, which may have moved the view.
    bool Press(Point client) { return bars_.Press(client); }
    void Paint(Painter& p) const { bars_.Paint(p); }

private:
    ScrollBars bars_;
    bool scrolls_ = false;
    bool horizontal_ = false;
};

}  // namespace platform
