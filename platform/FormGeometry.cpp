/*
 * Stores a form's title, outer position and client size, and passes changes to the host once a
 * host window exists. Both client and outer size setters end in ResizeClient, which updates the
 * pixel buffer and the labels. Outer sizes are not stored but derived from the client size and the
 * host's frame. The scroll queries lay scroll_ out again before reading it, so they reflect the
 * current controls and size.
 */
#include "platform/Form.h"

#include <algorithm>
#include <utility>

#include "platform/Application.h"
#include "platform/Label.h"

// A form's size and position, its frame, and the scrolling of a sizeable
// form whose controls do not fit.

namespace platform {

// --- identity and geometry ---------------------------------------------------

void Form::SetTitle(std::string title) {
    if (title == title_) return;
    const std::string previous = std::exchange(title_, std::move(title));
    if (hostWindow_) App()->GetHost().SetTitle(handle_, title_);
    App()->Notify(FormEvent{FormEvent::Kind::TitleChanged, *this});
}

void Form::SetPosition(Point outerTopLeft) {
    position_ = outerTopLeft;
    if (hostWindow_) App()->GetHost().SetOuterPosition(handle_, position_);
}

void Form::SetClientSize(Size client) { ResizeClient(client, true); }

void Form::ResizeClient(Size client, bool tellHost) {
    client.width = std::max(client.width, 0);
    client.height = std::max(client.height, 0);
    // The buffer is compared too, because a size set while handle_ is kNoWindow is stored without
    // resizing pixels_; repeating that size later must still get through.
    if (client == client_ && pixels_.Width() == client.width && pixels_.Height() == client.height) return;
    client_ = client;
    if (handle_ != kNoWindow) {
        pixels_.Resize(client_.width, client_.height, color_);
        RealignLabels();
        Invalidate();
    }
    if (tellHost && hostWindow_) App()->GetHost().SetClientSize(handle_, client_);
}

FrameExtents Form::Frame() const {
    // Without a host window the extents are zero, so outer and client sizes coincide.
    if (!hostWindow_) return {};
    return const_cast<Form*>(this)->App()->GetHost().Frame(handle_);
}

int Form::OuterWidth() const {
    const FrameExtents f = Frame();
    return client_.width + f.left + f.right;
}

int Form::OuterHeight() const {
    const FrameExtents f = Frame();
    return client_.height + f.top + f.bottom;
}

void Form::SetOuterWidth(int width) {
    const FrameExtents f = Frame();
    // With 4-pixel borders, an outer width of 300 gives a client width of 292; a width below 8
    // goes negative and is clamped to 0 in ResizeClient.
    SetClientSize({width - f.left - f.right, client_.height});
}

void Form::SetOuterHeight(int height) {
    const FrameExtents f = Frame();
    SetClientSize({client_.width, height - f.top - f.bottom});
}

Size Form::ContentExtent() const {
    Size s;
    for (const Control* c : controls_) {
        if (!c->Visible()) continue;
        s.width = std::max(s.width, c->Bounds().Right());
        s.height = std::max(s.height, c->Bounds().Bottom());
    }
    return s;
}

void Form::UpdateScrolling() const {
    const bool scrolls = border_ == BorderStyle::Sizeable && autoScroll_;
    // horzScrollBar_ can veto only the horizontal bar; the vertical one depends on scrolls alone.
    scroll_.Layout(ContentExtent(), client_, scrolls && horzScrollBar_, scrolls);
}

bool Form::HorzScrollBarShown() const {
    UpdateScrolling();
    return scroll_.Horizontal();
}

bool Form::VertScrollBarShown() const {
    UpdateScrolling();
    return scroll_.Vertical();
}

Point Form::ScrollPosition() const {
    UpdateScrolling();
    return scroll_.Position();
}

void Form::RealignLabels() {
    for (Control* c : controls_)
        if (auto* lab = dynamic_cast<Label*>(c)) lab->Realign();
}

}  // namespace platform
