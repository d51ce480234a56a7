#include "platform/forms/Form.h"

#include <algorithm>
#include <utility>

#include "platform/forms/Application.h"
#include "platform/forms/Button.h"
#include "platform/forms/FormScrolling.h"
#include "platform/hostapi/Host.h"

// Painting what changed, and the dispatch of the messages the application
// delivers to a form.

namespace platform {

// --- painting --------------------------------------------------------------

void Form::InvalidateRect(Rect r) {
    if (handle_ == kNoWindow) return;
    dirty_ = Union(dirty_, Intersect(r, pixels_.Bounds()));
    if (!dirty_.Empty()) WantPaint();
}

void Form::WantPaint() {
    if (paintWanted_ || handle_ == kNoWindow) return;
    if (Application* app = App()) {
        paintWanted_ = true;
        app->WantPaint({}, handle_);
    }
}

void Form::Invalidate() { InvalidateRect(pixels_.Bounds()); }

// A control that moved, showed, hid or went may change how far the controls
// reach, also where it is outside the client area.
void Form::InvalidateControlArea(Rect r) {
    relayout_ = true;
    WantPaint();
    InvalidateRect(scrolling_->ToClient(r));
}

// Whether the part of `area` the controls show (`view`'s clip) is all of it,
// and all inside one opaque control.
bool Form::CoveredByOpaqueControl(const Painter& view, Rect area) const {
    for (const Control* c : controls_) {
        if (!c->Visible() || !c->Opaque()) continue;
        if (view.Sub(scrolling_->ToClient(c->Bounds())).Clip() == area) return true;
    }
    return false;
}

// A hidden form keeps what it has to paint, and asks again when it shows.
void Form::PaintPending() {
    paintWanted_ = false;
    if (!visible_ || Destroying()) return;
    if (std::exchange(relayout_, false) && UpdateScrolling()) Invalidate();
    const Rect area = Intersect(dirty_, pixels_.Bounds());
    dirty_ = {};
    if (area.Empty()) return;
    Painter p(pixels_, area);
    const Painter view = p.Sub(scrolling_->View());
    // A key repaints the display alone, which covers what it repaints: the
    // form's colour under it would be painted over at once.
    if (!CoveredByOpaqueControl(view, area)) p.FillRect(pixels_.Bounds(), color_);
    PaintClient(p);
    // Every button asks which one carries the emphasis, and nothing changes
    // it while painting: it is found once, not once per button.
    paintEmphasis_ = EmphasisButton();
    // Labels and pictures live on the form's surface, behind every windowed control.
    for (bool graphic : {true, false}) {
        for (Control* c : controls_) {
            if (!c->Visible() || c->IsGraphic() != graphic) continue;
            Painter sub = view.Sub(scrolling_->ToClient(c->Bounds()));
            if (!sub.Clip().Empty()) c->Paint(sub);
        }
    }
    paintEmphasis_.reset();
    scrolling_->Paint(p);
    Application* app = App();
    app->GetHost().Present(handle_, pixels_, area);
    // The first frame made most of the glyphs the window shows, and the job
    // its display asked for while painting, which runs first, makes the
    // rest: what the font files gave for them need not stay in memory.
    if (!std::exchange(presented_, true)) app->WhenIdle([app] { app->Fonts().LetGoOfFiles(); });
}

// --- messages --------------------------------------------------------------

void Form::CancelCapture() {
    if (Control* c = App()->Capture(); c && &c->ParentForm() == this) c->CancelMode();
}

Control* Form::ControlAt(Point p) const {
    for (bool graphic : {false, true}) {
        for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
            Control* c = *it;
            if (c->Visible() && c->IsGraphic() == graphic && c->Bounds().Contains(p)) return c;
        }
    }
    return nullptr;
}

void Form::Receive(const MouseMessage& m) {
    if (m.button == MouseButton::Middle) {
        // Not while the left button holds the mouse, and it moves no focus.
        if (m.action == MouseAction::Press && OnEditCommand && !App()->Capture()) {
            const std::function<void(EditCommand)> handler = OnEditCommand;
            handler(EditCommand::PasteSelection);
        }
        return;
    }
    UpdateScrolling();
    const Point at = scrolling_->Position();
    const Point p = scrolling_->ToControls(m.client);
    Application& app = *App();
    if (Control* captured = app.Capture()) {
        if (&captured->ParentForm() != this) return;
        if (m.action == MouseAction::Move)
            captured->MouseMove(p);
        else if (m.action == MouseAction::Release)
            captured->MouseUp(p);
        return;
    }
    if (m.action != MouseAction::Press) return;
    // A press in an inactive window activates it first, as a window manager does.
    if (!active_) app.ActivateForm({}, *this);
    if (scrolling_->Press(m.client)) {
        if (scrolling_->Position() != at) Invalidate();
        return;
    }
    Control* hit = ControlAt(p);
    if (hit && hit->Enabled()) hit->MouseDown(p);
}

void Form::Receive(const KeyMessage& m) {
    if (!activeControl_) return;
    if (m.down)
        activeControl_->KeyDown(m.virtualKey, m.modifiers, m.repeat);
    else
        activeControl_->KeyUp(m.virtualKey, m.modifiers);
}

// The form's own handler sees the character first when it previews the
// keys or no control has the focus; it may change or consume it.
void Form::Receive(const CharMessage& m) {
    if (m.system) return;
    char key = m.character;
    if ((keyPreview_ || !activeControl_) && OnKeyPress) {
        KeyPressEvent preview = OnKeyPress;
        preview(this, key);
    }
    if (key != 0 && activeControl_) activeControl_->KeyPress(key);
}

void Form::Receive(const WindowMessage& m) {
    switch (m.event) {
        case WindowEvent::Activated: App()->FormActivated({}, *this); break;
        case WindowEvent::Deactivated: App()->FormDeactivated({}, *this); break;
        case WindowEvent::CloseRequested: Close(); break;
        case WindowEvent::Resized: ResizeClient(m.client, false); break;
        case WindowEvent::CancelMode: CancelCapture(); break;
    }
}

void Form::Receive(const PaintMessage&) { Invalidate(); }

void Form::Dispatch(const FormMessage& m) {
    std::visit([this](const auto& typed) { Receive(typed); }, m);
}

}  // namespace platform
