/*
 * Holds a form's geometry in client coordinates and passes changes on to the host window once
 * there is one. The size setters and scaling all end in ResizeClient, which keeps client_, the
 * pixel surface and the host in step. Outer sizes are derived from the client size and the host's
 * frame. The scroll queries lay the bars out again first, so their answers fit the present
 * controls and size.
 */
#include "platform/forms/Form.h"

#include <algorithm>
#include <utility>

#include "platform/forms/Application.h"
#include "platform/forms/FormScrolling.h"
#include "platform/hostapi/Host.h"
#include "platform/forms/Label.h"
#include "platform/gfx/Scaling.h"

// A form's size and position, its frame, its scaling, and the scrolling of a
// sizeable form whose controls do not fit (see FormScrolling).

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

// tellHost is false for a size the host itself reported, which must not be sent back to it.
void Form::ResizeClient(Size client, bool tellHost) {
    client.width = std::max(client.width, 0);
    client.height = std::max(client.height, 0);
    // An equal client_ is not enough to stop here: without a handle the size is stored but pixels_
    // is not resized, so the same size must get through again later.
    if (client == client_ && pixels_.Width() == client.width && pixels_.Height() == client.height) return;
    client_ = client;
    // Makes the next PaintPending lay the scroll bars out again, and repaint everything if that
    // moves the view.
    relayout_ = true;
    WantPaint();
    if (handle_ != kNoWindow) {
        ResizePixels();
        RealignLabels();
        Invalidate();
    }
    if (tellHost && hostWindow_) App()->GetHost().SetClientSize(handle_, client_);
}

// In memory the host shows without a copy, where it has such memory.
void Form::ResizePixels() {
    // Null without a host window; the surface is then resized with no host memory to use.
    std::unique_ptr<PixelMemory> memory = hostWindow_ ? App()->GetHost().WindowMemory(handle_, client_) : nullptr;
    pixels_.Resize(client_.width, client_.height, color_, std::move(memory));
}

FrameExtents Form::Frame() const {
    // Without a host window the frame counts as zero, so outer and client sizes are equal.
    if (!hostWindow_) return {};
    Host& host = const_cast<Form*>(this)->App()->GetHost();
    const FrameExtents frame = host.Frame(handle_);
    // A frame no screen can have is none: the window keeps its own size.
    const ScreenInfo screen = host.Screen();
    return FrameFitsScreen(frame, screen.width, screen.height) ? frame : FrameExtents{};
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
    // With borders of 4 on each side, an outer width of 300 asks for a client width of 292. A
    // width smaller than the frame goes negative here and becomes 0 in ResizeClient.
    SetClientSize({width - f.left - f.right, client_.height});
}

void Form::SetOuterHeight(int height) {
    const FrameExtents f = Frame();
    SetClientSize({client_.width, height - f.top - f.bottom});
}

// The furthest right and bottom edges of the visible controls, in unscrolled coordinates. Hidden
// controls do not count, so hiding one can make a scroll bar unnecessary.
Size Form::ContentExtent() const {
    Size s;
    for (const Control* c : controls_) {
        if (!c->Visible()) continue;
        s.width = std::max(s.width, c->Bounds().Right());
        s.height = std::max(s.height, c->Bounds().Bottom());
    }
    return s;
}

bool Form::UpdateScrolling() const { return scrolling_->Update(ContentExtent(), client_); }

bool Form::HorzScrollBarShown() const {
    UpdateScrolling();
    return scrolling_->Horizontal();
}

bool Form::VertScrollBarShown() const {
    UpdateScrolling();
    return scrolling_->Vertical();
}

Point Form::ScrollPosition() const {
    UpdateScrolling();
    return scrolling_->Position();
}

// --- scaling ---------------------------------------------------------------------

void Form::ScaleControlsAndClient(int m, int d) {
    // Scales by m / d: with 3 and 2, a client width of 200 becomes 300. Only fonts that controls
    // own are scaled here; the form's own font is left to ScaleBy.
    for (Control* c : controls_) {
        c->SetBounds(ScaleRect(c->Bounds(), m, d));
        if (c->HasOwnFont()) {
            // Changed as a copy and set again, so that the control learns of the new font through
            // SetFont.
            Font f = c->EffectiveFont();
            f.ScalePoints(m, d);
            c->SetFont(f);
        }
    }
    ResizeClient({MulDiv(client_.width, m, d), MulDiv(client_.height, m, d)}, true);
}

void Form::ScaleBy(int m, int d) {
    ScaleControlsAndClient(m, d);
    Font f = font_;
    f.ScalePoints(m, d);
    SetFont(f);
}

void Form::RealignLabels() {
    for (Control* c : controls_)
        if (auto* lab = dynamic_cast<Label*>(c)) lab->Realign();
}

}  // namespace platform
