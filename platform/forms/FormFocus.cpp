/*
 * Keeps activeControl_, the control with the focus, and tells those concerned when it changes.
 * FocusControl is the full path: it switches the pointer, tells both controls, repaints the
 * emphasized buttons and then notifies the application. FocusOrder builds the sorted list that
 * NextInFocusOrder walks, and both Activated and ControlLostAbility take their next control from
 * that walk.
 */
#include "platform/forms/Form.h"

#include <algorithm>

#include "base/CaseBlind.h"
#include "platform/forms/Application.h"
#include "platform/forms/Button.h"

// Which control has the focus, the order it moves in, and the buttons
// Enter and Escape click.

namespace platform {

// The first activation focuses the first tab stop; later ones find the
// control that had the focus last still holding it.
void Form::Activated(Badge<Application>) {
    active_ = true;
    if (!activeControl_ || !activeControl_->CanFocus()) {
        if (Control* first = NextInFocusOrder(nullptr, true, true)) FocusControl(first);
    }
    if (activeControl_) activeControl_->Invalidate();
}

void Form::Deactivated(Badge<Application>) {
    active_ = false;
    if (activeControl_) activeControl_->Invalidate();
}

// --- controls and focus ----------------------------------------------------

Control* Form::FindControl(std::string_view name) const {
    for (Control* c : controls_)
        if (base::SameNameNoCase(c->Name(), name)) return c;
    return nullptr;
}

bool Form::FocusControl(Control* c) {
    // Focusing the holder again succeeds without any notification; clearing a focus that nobody
    // has returns false.
    if (c == activeControl_) return c != nullptr;
    if (c && !c->CanFocus()) return false;
    // Read before activeControl_ changes, because EmphasisButton looks at the focus first;
    // afterwards the button that loses the emphasis could not be found and repainted.
    Button* emphasisBefore = EmphasisButton();
    Control* old = activeControl_;
    activeControl_ = c;
    if (old) old->FocusChanged(false);
    if (c) c->FocusChanged(true);
    if (emphasisBefore) emphasisBefore->Invalidate();
    if (Button* now = EmphasisButton()) now->Invalidate();
    Application* app = App();
    if (old) app->Notify(ControlEvent{ControlEvent::Kind::FocusLost, *old});
    if (c) app->Notify(ControlEvent{ControlEvent::Kind::FocusGained, *c});
    return true;
}

std::vector<Control*> Form::FocusOrder() const {
    std::vector<Control*> order;
    for (Control* c : controls_)
        if (c->TabOrder() >= 0) order.push_back(c);
    // Stable, so controls with equal tab orders keep their order in controls_: A=1, B=0, C=1 gives
    // B, A, C.
    std::stable_sort(order.begin(), order.end(),
                     [](const Control* a, const Control* b) { return a->TabOrder() < b->TabOrder(); });
    return order;
}

Control* Form::NextInFocusOrder(Control* from, bool forward, bool tabStopsOnly) const {
    const std::vector<Control*> order = FocusOrder();
    const int n = int(order.size());
    if (n == 0) return nullptr;
    auto it = std::find(order.begin(), order.end(), from);
    // A null or unlisted start lies just outside the list, so the first step lands on index 0
    // going forward and on n - 1 going backward.
    int start = it == order.end() ? (forward ? -1 : n) : int(it - order.begin());
    for (int step = 1; step <= n; ++step) {
        // The second addition of n makes a negative remainder usable: with n = 3, one step back
        // from 0 gives -1, then 2. A listed start is itself tried last, at step n, so the result
        // can be `from`.
        const int i = ((start + (forward ? step : -step)) % n + n) % n;
        Control* c = order[std::size_t(i)];
        if (c->CanFocus() && (!tabStopsOnly || c->TabStop())) return c;
    }
    return nullptr;
}

Button* Form::EmphasisButton() const {
    // Set only while the form paints; it may hold a null button, which is an answer too and ends
    // the search.
    if (paintEmphasis_) return *paintEmphasis_;
    if (auto* b = dynamic_cast<Button*>(activeControl_)) return b;
    for (Control* c : controls_)
        if (auto* b = dynamic_cast<Button*>(c); b && b->Default() && b->CanFocus()) return b;
    return nullptr;
}

Button* Form::CancelButton() const {
    for (Control* c : controls_)
        if (auto* b = dynamic_cast<Button*>(c); b && b->Cancel() && b->Visible() && b->Enabled()) return b;
    return nullptr;
}

void Form::ControlRetired(Control& c) {
    if (activeControl_ == &c) activeControl_ = nullptr;
    Application* app = App();
    if (app) app->ControlRetired({}, c);
    // Controls go newest first, so the search starts from the end.
    const auto it = std::find(controls_.rbegin(), controls_.rend(), &c);
    // The base of a reverse iterator is the element after the one it refers to, so one more step
    // is needed to erase c itself.
    if (it != controls_.rend()) controls_.erase(std::next(it).base());
    InvalidateControlArea(c.Bounds());
}

// A focused control that is hidden or disabled passes the focus on.
void Form::ControlLostAbility(Control& c) {
    Application* app = App();
    // Done before the focus test, since a control can hold the mouse without having the focus.
    if (app && app->Capture() == &c) c.CancelMode();
    if (activeControl_ != &c) return;
    Control* next = NextInFocusOrder(&c, true, false);
    // The walk can come all the way round to c; the focus is then cleared instead of being left
    // where it is.
    FocusControl(next == &c ? nullptr : next);
    if (activeControl_ == &c) {
        activeControl_ = nullptr;
        c.FocusChanged(false);
        if (app) app->Notify(ControlEvent{ControlEvent::Kind::FocusLost, c});
    }
}

}  // namespace platform
