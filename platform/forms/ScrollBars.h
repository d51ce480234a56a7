#pragma once
// The scroll bars of a sizeable form: shown where the client area is smaller
// than the controls need, they shift the view over the controls.  Clicking
// an arrow moves by a line, clicking the track by a page.

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Painter.h"

namespace platform {

class ScrollBars {
public:
    static constexpr int kThickness = 16;
    static constexpr int kLine = 8;

    // Decides which bars show for this content and client, and keeps the
    // position inside what can be reached.
    void Layout(Size content, Size client, bool horzAllowed, bool vertAllowed);

    bool Horizontal() const { return horz_; }
    bool Vertical() const { return vert_; }
    Point Position() const { return pos_; }
    // The part of the client area the controls show in.
    Size View() const { return view_; }

    // A press at a client point: true when it was on a bar (the position may have changed).
    bool Press(Point p);
    void Paint(Painter& p) const;

private:
    Rect HorzBar() const { return {0, client_.height - kThickness, view_.width, kThickness}; }
    Rect VertBar() const { return {client_.width - kThickness, 0, kThickness, view_.height}; }
    void Clamp();
    void PaintBar(Painter& p, Rect bar, bool horizontal, int pos, int view, int content) const;

    Size content_;
    Size client_;
    Size view_;
    Point pos_;
    bool horz_ = false;
    bool vert_ = false;
};

}  // namespace platform
