/*
 * Layout settles which bars show, the view left beside them and a position within reach; Press and
 * Paint then work from that stored state, so Layout has to run again whenever the content or
 * client size changes. Both get the thumb from the same ThumbOf, which keeps the clickable zones
 * in line with what is drawn. A press changes only the position; moving the controls and
 * repainting are left to the caller.
 */
#include "platform/forms/ScrollBars.h"

#include <algorithm>

namespace platform {

void ScrollBars::Layout(Size content, Size client, bool horzAllowed, bool vertAllowed) {
    content_ = content;
    client_ = client;
    horz_ = vert_ = false;
    // Each bar takes room from the other direction, so decide twice.
    for (int pass = 0; pass < 2; ++pass) {
        // With a 100 x 100 client and 110 x 90 content, the first pass shows only the horizontal
        // bar; the second finds 90 > 100 - 16 and adds the vertical one.
        vert_ = vertAllowed && content.height > client.height - (horz_ ? kThickness : 0);
        horz_ = horzAllowed && content.width > client.width - (vert_ ? kThickness : 0);
    }
    view_ = {std::max(0, client.width - (vert_ ? kThickness : 0)),
             std::max(0, client.height - (horz_ ? kThickness : 0))};
    Clamp();
}

// A hidden bar puts its direction back to 0, so controls are not left shifted with no way to
// return.
void ScrollBars::Clamp() {
    pos_.x = horz_ ? std::clamp(pos_.x, 0, std::max(0, content_.width - view_.width)) : 0;
    pos_.y = vert_ ? std::clamp(pos_.y, 0, std::max(0, content_.height - view_.height)) : 0;
}

namespace {

// Where a press lands along a bar: -1 the back arrow, +1 the forward arrow,
// -2 / +2 the track before / after the thumb.
int Part(int along, int length, int thumbStart, int thumbLength) {
    // The arrows are tested first, so on a bar too short for both the back arrow wins.
    if (along < ScrollBars::kThickness) return -1;
    if (along >= length - ScrollBars::kThickness) return 1;
    if (along < thumbStart) return -2;
    if (along >= thumbStart + thumbLength) return 2;
    return 0;
}

struct Thumb {
    int start;
    int length;
};

// Bar and view 132, content 264: the track is 100, the thumb 50, and at the last position, 132, it
// starts at 66 and ends at 116, where the forward arrow begins.
Thumb ThumbOf(int barLength, int pos, int view, int content) {
    const int track = std::max(0, barLength - 2 * ScrollBars::kThickness);
    constexpr int kMinThumb = 8;
    // The lower bound is capped at the track because std::clamp needs its bounds in order.
    const int length = content > 0 ? std::clamp(track * view / content, std::min(kMinThumb, track), track) : track;
    // At least 1, to avoid dividing by zero when everything fits.
    const int range = std::max(1, content - view);
    return {ScrollBars::kThickness + (track - length) * pos / range, length};
}

}  // namespace

bool ScrollBars::Press(Point p) {
    auto scroll = [](int part, int page) {
        return part == -1 ? -kLine : part == 1 ? kLine : part == -2 ? -page : part == 2 ? page : 0;
    };
    // Both bars start at 0 in the client, so p.x or p.y is already the distance along the bar. A
    // press on the thumb moves nothing but still counts as taken.
    if (horz_ && HorzBar().Contains(p)) {
        const Thumb t = ThumbOf(HorzBar().width, pos_.x, view_.width, content_.width);
        pos_.x += scroll(Part(p.x, HorzBar().width, t.start, t.length), view_.width);
        Clamp();
        return true;
    }
    if (vert_ && VertBar().Contains(p)) {
        const Thumb t = ThumbOf(VertBar().height, pos_.y, view_.height, content_.height);
        pos_.y += scroll(Part(p.y, VertBar().height, t.start, t.length), view_.height);
        Clamp();
        return true;
    }
    // The corner between two bars belongs to neither and to no control.
    return (horz_ || vert_) && !Rect{0, 0, view_.width, view_.height}.Contains(p) &&
           Rect{0, 0, client_.width, client_.height}.Contains(p);
}

void ScrollBars::PaintBar(Painter& p, Rect bar, bool horizontal, int pos, int view, int content) const {
    p.FillRect(bar, SystemColors::k3DLight);
    const int length = horizontal ? bar.width : bar.height;
    auto box = [&](int start, int size) {
        return horizontal ? Rect{bar.left + start, bar.top, size, bar.height}
                          : Rect{bar.left, bar.top + start, bar.width, size};
    };
    for (const Rect& r : {box(0, kThickness), box(length - kThickness, kThickness)}) {
        p.FillRect(r, SystemColors::kBtnFace);
        p.RaisedEdge(r);
    }
    // The arrows: small solid triangles pointing out of the bar.
    for (int i = 0; i < 4; ++i) {
        const int c = kThickness / 2;
        if (horizontal) {
            p.VLine(bar.left + 6 + i, bar.top + c - i, 2 * i + 1, SystemColors::kBtnText);
            p.VLine(bar.Right() - 7 - i, bar.top + c - i, 2 * i + 1, SystemColors::kBtnText);
        } else {
            p.HLine(bar.left + c - i, bar.top + 6 + i, 2 * i + 1, SystemColors::kBtnText);
            p.HLine(bar.left + c - i, bar.Bottom() - 7 - i, 2 * i + 1, SystemColors::kBtnText);
        }
    }
    const Thumb t = ThumbOf(length, pos, view, content);
    // A bar with no room between its arrows gets no thumb.
    if (t.length > 0) {
        const Rect thumb = box(t.start, t.length);
        p.FillRect(thumb, SystemColors::kBtnFace);
        p.RaisedEdge(thumb);
    }
}

void ScrollBars::Paint(Painter& p) const {
    if (horz_) PaintBar(p, HorzBar(), true, pos_.x, view_.width, content_.width);
    if (vert_) PaintBar(p, VertBar(), false, pos_.y, view_.height, content_.height);
    if (horz_ && vert_) p.FillRect({view_.width, view_.height, kThickness, kThickness}, SystemColors::kBtnFace);
}

}  // namespace platform
