/*
 * Gathers the changed parts of a form into one dirty rectangle, repaints that area when asked, and
 * routes delivered messages to controls, scrolling or the application. Invalidating merely grows
 * dirty_; PaintPending consumes it, so several changes between two paints cost one pass. Controls
 * keep unscrolled coordinates while the surface and mouse positions are scrolled ones, so painting
 * and mouse handling both convert by scroll_.Position().
 */
#include "platform/Form.h"

#include <algorithm>

#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/MessageText.h"

// Painting what changed, and the dispatch of the messages the application
// delivers to a form.

namespace platform {

// --- painting --------------------------------------------------------------

void Form::InvalidateRect(Rect r) {
    if (handle_ == kNoWindow) return;
    // A single rectangle in surface pixels: two changes in opposite corners also repaint what lies
    // between them.
    dirty_ = Union(dirty_, Intersect(r, pixels_.Bounds()));
}

void Form::Invalidate() { InvalidateRect(pixels_.Bounds()); }

void Form::InvalidateControlArea(Rect r) {
    // From control to surface coordinates: scrolled down by 30, an area at top 100 is marked at
    // top 70.
    const Point at = scroll_.Position();
    InvalidateRect({r.left - at.x, r.top - at.y, r.width, r.height});
}

void Form::PaintPending() {
    if (!visible_ || Destroying()) return;
    const Point before = scroll_.Position();
    UpdateScrolling();
    // A moved position shifts every control on the surface, so the old dirty area no longer
    // suffices. This has to precede the reading of dirty_ below.
    if (scroll_.Position() != before) Invalidate();
    const Rect area = Intersect(dirty_, pixels_.Bounds());
    // Cleared before anything paints, so an invalidation made during painting is kept for the next
    // pass instead of being wiped.
    dirty_ = {};
    if (area.Empty()) return;
    Painter p(pixels_, area);
    p.FillRect(pixels_.Bounds(), color_);
    PaintClient(p);
    const Point at = scroll_.Position();
    const Painter view = p.Sub({0, 0, scroll_.View().width, scroll_.View().height});
    // Every button asks which one carries the emphasis, and nothing changes
    // it while painting: it is found once, not once per button.
    paintEmphasis_ = EmphasisButton();
    // Labels and pictures live on the form's surface, behind every windowed control.
    for (bool graphic : {true, false}) {
        for (Control* c : controls_) {
            if (!c->Visible() || c->IsGraphic() != graphic) continue;
            const Rect r = c->Bounds();
            Painter sub = view.Sub({r.left - at.x, r.top - at.y, r.width, r.height});
            if (!sub.Clip().Empty()) c->Paint(sub);
        }
    }
    // The cached answer holds for this pass alone; kept longer, it would go stale once focus or
    // buttons change.
    paintEmphasis_.reset();
    scroll_.Paint(p);
    App()->GetHost().Present(handle_, pixels_);
}

// --- messages --------------------------------------------------------------

void Form::CancelCapture() {
    // The capture belongs to the application, so it may be held by a control of another form,
    // which is left alone.
    if (Control* c = App()->Capture(); c && &c->ParentForm() == this) c->CancelMode();
}

// Searches in the reverse of the painting order, windowed controls first and the last in the list
// first, so the topmost control wins. Disabled controls are returned too and so shield what lies
// beneath them; the caller checks Enabled.
Control* Form::ControlAt(Point p) const {
    for (bool graphic : {false, true}) {
        for (auto it = controls_.rbegin(); it != controls_.rend(); ++it) {
            Control* c = *it;
            if (c->Visible() && c->IsGraphic() == graphic && c->Bounds().Contains(p)) return c;
        }
    }
    return nullptr;
}

void Form::MouseMessage(const Message& m) {
    const Point client = MouseParamsOf(m).client;
    UpdateScrolling();
    const Point at = scroll_.Position();
    const Point p{client.x + at.x, client.y + at.y};  // in the controls' coordinates
    Application& app = *App();
    if (Control* captured = app.Capture()) {
        // While a control holds the capture, the other forms ignore the mouse, and the capturing
        // form passes on moves and left releases whatever lies under the pointer.
        if (&captured->ParentForm() != this) return;
        if (m.code == WM_MOUSEMOVE)
            captured->MouseMove(p);
        else if (m.code == WM_LBUTTONUP)
            captured->MouseUp(p);
        return;
    }
    if (m.code == WM_MBUTTONDOWN && OnEditCommand) {
        // Called through a copy, so the callable stays alive even if the handler replaces
        // OnEditCommand.
        const std::function<void(EditCommand)> handler = OnEditCommand;
        handler(EditCommand::PasteSelection);
        return;
    }
    if (m.code != WM_LBUTTONDOWN) return;
    // A press in an inactive window activates it first, as a window manager does.
    if (!active_) app.ActivateForm({}, *this);
    // Takes the unscrolled client point, as the scroll bars stay put while the content moves.
    if (scroll_.Press(client)) {
        if (scroll_.Position() != at) Invalidate();
        return;
    }
    Control* hit = ControlAt(p);
    if (hit && hit->Enabled()) hit->MouseDown(p);
}

void Form::Dispatch(const Message& m) {
    switch (m.code) {
        case WM_ACTIVATE:
            if (m.wParam != 0)
                App()->FormActivated({}, *this);
            else
                App()->FormDeactivated({}, *this);
            break;
        case WM_CLOSE: Close(); break;
        // Marks the surface only; the drawing waits for PaintPending.
        case WM_PAINT: Invalidate(); break;
        case WM_SIZE: {
            const Point s = PointFromParam(m.lParam);
            ResizeClient({s.x, s.y}, false);
            break;
        }
        case WM_CANCELMODE: CancelCapture(); break;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (activeControl_) {
                const KeyParams key = KeyParamsOf(m);
                activeControl_->KeyDown(key.virtualKey, key.modifiers, key.repeat);
            }
            break;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            if (activeControl_) activeControl_->KeyUp(KeyParamsOf(m).virtualKey, KeyParamsOf(m).modifiers);
            break;
        case WM_CHAR: {
            char key = CharOf(m);
            if ((keyPreview_ || !activeControl_) && OnKeyPress) {
                // The form sees the character first with keyPreview_ set or no active control.
                // activeControl_ is tested again afterwards, as the handler may change it, and a
                // character of 0 goes no further.
                KeyPressEvent preview = OnKeyPress;
                preview(this, key);
            }
            if (key != 0 && activeControl_) activeControl_->KeyPress(key);
            break;
        }
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP: MouseMessage(m); break;
        default: break;
    }
}

}  // namespace platform
