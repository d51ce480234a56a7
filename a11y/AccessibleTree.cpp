/*
 * Answers questions about windows and controls by number, and turns their changes into events that
 * carry the same numbers. A query passes its number through Resolve, which looks the object up
 * afresh among the live ones, so a stale number finds nothing. Numbers are handed out on first
 * need, even by const queries, and withdrawn on the Destroyed events. Changes come in through the
 * observer methods and leave through Emit, with child indexes that have to agree with the order
 * Children gives. Clicks are queued by DoAction and run later from OnIdle, which checks their
 * targets again.
 */
#include "a11y/AccessibleTree.h"

#include <algorithm>
#include <cctype>

#include "platform/forms/Application.h"
#include "platform/forms/Button.h"
#include "platform/forms/Control.h"
#include "platform/forms/DisplayControl.h"
#include "platform/forms/Form.h"
#include "platform/forms/Label.h"
#include "platform/forms/MessageBoxForm.h"
#include "platform/forms/Picture.h"
#include "platform/gfx/Painter.h"

namespace a11y {

namespace {

using platform::Button;
using platform::Control;
using platform::ControlEvent;
using platform::DisplayControl;
using platform::Form;
using platform::FormEvent;
using platform::Label;
using platform::MessageBoxForm;
using platform::Picture;

// The cast matters: std::isspace is undefined for a negative char, which any accented letter may
// be. A string of blanks is emptied by the first erase, and the second then has an empty range.
std::string Trimmed(std::string text) {
    auto blank = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), blank));
    text.erase(std::find_if_not(text.rbegin(), text.rend(), blank).base(), text.end());
    return text;
}

// The newline goes in only once there is text, so empty lines at the start vanish while later ones
// stay: {"", "a", "", "b"} gives "a\n\nb".
std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        if (!text.empty()) text += '\n';
        text += line;
    }
    return text;
}

// Whether a was created before b on their form.
bool IsBefore(const Form& f, const Control& a, const Control& b) {
    // Whichever control the list reaches first decides, so this relies on Controls() keeping
    // creation order. Two controls that are both absent give false.
    for (const Control* c : f.Controls()) {
        if (c == &a) return true;
        if (c == &b) return false;
    }
    return false;
}

// State, on and text keep their defaults; a caller whose kind needs them fills them in before
// emitting.
a11y::Event Make(a11y::Event::Kind kind, Id source, Id child = kApplication, int index = 0) {
    a11y::Event e;
    e.kind = kind;
    e.source = source;
    e.child = child;
    e.index = index;
    return e;
}

bool IsMessageBox(const Form& f) { return dynamic_cast<const MessageBoxForm*>(&f) != nullptr; }

// The text a control shows, for those that show one.
std::optional<std::string> ShownText(const Control& c) {
    // nullopt means the control is of a kind without text, while an empty string is a text that is
    // empty now. HasText and the TextChanged event depend on the difference. A display's text is
    // passed on as it is; a label's loses its accelerator marks.
    if (const auto* d = dynamic_cast<const DisplayControl*>(&c)) return d->Text();
    if (const auto* l = dynamic_cast<const Label*>(&c)) return SpokenCaption(l->Caption());
    return std::nullopt;
}

// Where the controls' client coordinates start on the screen.
platform::Point ClientOrigin(const Form& f) {
    // Scrolling moves the origin back: a form at x 100 with a left frame of 4, scrolled by 30, has
    // its origin at 74, and a control whose left is 50 appears at 124.
    const platform::FrameExtents frame = f.Frame();
    const platform::Point scroll = f.ScrollPosition();
    return {f.Position().x + frame.left - scroll.x, f.Position().y + frame.top - scroll.y};
}

}  // namespace

std::string SpokenCaption(std::string_view caption) { return Trimmed(platform::StripAccelerator(caption)); }

// The letter is lowered, so an accelerator 'D' becomes "<Alt>d". A caption without an accelerator,
// or with a blank as one, gives an empty binding.
std::string AcceleratorBinding(std::string_view caption) {
    const char letter = platform::AcceleratorOf(caption);
    if (letter == '\0' || std::isspace(static_cast<unsigned char>(letter))) return {};
    return std::string("<Alt>") + char(std::tolower(static_cast<unsigned char>(letter)));
}

// The application is used again in the destructor, so it must outlive the tree.
AccessibleTree::AccessibleTree(platform::Application& app, std::string applicationName)
    : app_(&app), applicationName_(std::move(applicationName)) {
    app_->SetObserver(this);
    // Windows already active when the tree starts are announced: their
    // focus is news from now on.
    if (Form* active = app_->ActiveForm()) announcedActive_.push_back(active->Handle());
}

// An observer that has replaced this one in the meantime is left in place.
AccessibleTree::~AccessibleTree() {
    if (app_->Observer() == this) app_->SetObserver(nullptr);
}

// --- objects and their numbers -------------------------------------------------

Id AccessibleTree::IdOf(const Form& f) const {
    // try_emplace leaves a known handle's number alone, and nextId_ advances only when an entry
    // was really added. The maps are mutable because a const query may be the first to meet an
    // object.
    auto [it, added] = formIds_.try_emplace(f.Handle(), nextId_);
    if (added) entries_[nextId_++] = Entry{f.Handle(), nullptr, false};
    return it->second;
}

// The key is the control's address, which a later control may be given again. The Destroyed event
// therefore has to erase it, or the newcomer would inherit the old number.
Id AccessibleTree::IdOf(const Control& c) const {
    auto [it, added] = controlIds_.try_emplace(&c, nextId_);
    if (added) entries_[nextId_++] = Entry{c.ParentForm().Handle(), &c, false};
    return it->second;
}

// The text shares its window's handle, so it needs a map of its own beside formIds_ to get a
// second number.
Id AccessibleTree::MessageTextId(const Form& f) const {
    auto [it, added] = textIds_.try_emplace(f.Handle(), nextId_);
    if (added) entries_[nextId_++] = Entry{f.Handle(), nullptr, true};
    return it->second;
}

// Entries hold only a handle and an address, and both are checked against the live objects here.
// Query methods should start from this instead of reading entries_ themselves.
std::optional<AccessibleTree::Object> AccessibleTree::Resolve(Id id) const {
    // The application resolves to an object without a form, so callers must deal with kApplication
    // before they use the form pointer.
    if (id == kApplication) return Object{};
    const auto it = entries_.find(id);
    if (it == entries_.end()) return std::nullopt;
    Form* form = app_->FindForm(it->second.form);
    // A window on its way out is already treated as gone, although its entry stays until the
    // Destroyed event.
    if (!form || form->Destroying()) return std::nullopt;
    if (it->second.messageText) return IsMessageBox(*form) ? std::optional(Object{form, nullptr, true}) : std::nullopt;
    if (!it->second.control) return Object{form, nullptr, false};
    // Only a control still in its form's list is dereferenced.
    const auto& controls = form->Controls();
    const auto c = std::find(controls.begin(), controls.end(), it->second.control);
    if (c == controls.end() || (*c)->Destroying()) return std::nullopt;
    return Object{form, *c, false};
}

// Destroyed windows and controls lose their numbers for good.
void AccessibleTree::Forget(const Form& f) {
    // One pass drops the window, its controls and its message text, since all their entries carry
    // the same handle. The control's address is read from the entry, so controlIds_ is cleaned
    // before the entry goes. Numbers still in pendingActions_ may stay there: they no longer
    // resolve and are skipped.
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->second.form == f.Handle()) {
            if (it->second.control) controlIds_.erase(it->second.control);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    formIds_.erase(f.Handle());
    textIds_.erase(f.Handle());
    std::erase(announcedActive_, f.Handle());
}

bool AccessibleTree::Exists(Id id) const { return Resolve(id).has_value(); }

// Visibility is not asked for: a hidden window has an object too, though Children(kApplication)
// leaves it out.
std::optional<Id> AccessibleTree::WindowObject(platform::WindowHandle window) const {
    Form* form = app_->FindForm(window);
    if (!form || form->Destroying()) return std::nullopt;
    return IdOf(*form);
}

platform::WindowHandle AccessibleTree::WindowOf(Id id) const {
    const auto object = Resolve(id);
    return object && object->form ? object->form->Handle() : platform::kNoWindow;
}

// Keeps the order of Forms(), which makes a window's place here its index under the application.
std::vector<Form*> AccessibleTree::VisibleForms() const {
    std::vector<Form*> forms;
    for (Form* f : app_->Forms())
        if (f->Visible() && !f->Destroying()) forms.push_back(f);
    return forms;
}

// Controls in tab order; those outside it (labels, pictures) first, as created.
std::vector<Id> AccessibleTree::FormChildren(const Form& f) const {
    std::vector<Control*> controls;
    for (Control* c : f.Controls())
        if (c->Visible() && !c->Destroying()) controls.push_back(c);
    // The sort must be stable, so that controls with equal tab order stay in creation order. The
    // VisibleChanged event computes its index by the same rule; change both together.
    std::stable_sort(controls.begin(), controls.end(),
                     [](const Control* a, const Control* b) { return a->TabOrder() < b->TabOrder(); });
    std::vector<Id> ids;
    // The text comes before the controls, which is why VisibleChanged starts counting at 1 in a
    // message box.
    if (IsMessageBox(f)) ids.push_back(MessageTextId(f));
    for (const Control* c : controls) ids.push_back(IdOf(*c));
    return ids;
}

// A hidden window or control still has a parent, though that parent does not list it among its
// children.
std::optional<Id> AccessibleTree::Parent(Id id) const {
    const auto o = Resolve(id);
    if (!o || id == kApplication) return std::nullopt;
    if (o->control || o->messageText) return IdOf(*o->form);
    return kApplication;
}

std::vector<Id> AccessibleTree::Children(Id id) const {
    const auto o = Resolve(id);
    if (!o) return {};
    if (id == kApplication) {
        std::vector<Id> ids;
        for (const Form* f : VisibleForms()) ids.push_back(IdOf(*f));
        return ids;
    }
    // Controls and message texts are leaves; this is also what ends the recursion of ChildAtPoint.
    if (o->control || o->messageText) return {};
    return FormChildren(*o->form);
}

// The sibling list is rebuilt for each call, so the index fits the present moment. A hidden object
// has a parent but is not among the siblings, and gets -1 as well.
int AccessibleTree::IndexInParent(Id id) const {
    const std::optional<Id> parent = Parent(id);
    if (!parent) return -1;
    const std::vector<Id> siblings = Children(*parent);
    const auto it = std::find(siblings.begin(), siblings.end(), id);
    return it == siblings.end() ? -1 : int(it - siblings.begin());
}

// --- what an object is ---------------------------------------------------------

Role AccessibleTree::RoleOf(Id id) const {
    // A number that finds nothing also answers Application; a caller that must tell the two apart
    // asks Exists.
    const auto o = Resolve(id);
    if (!o || id == kApplication) return Role::Application;
    if (o->messageText) return Role::Label;
    if (const Control* c = o->control) {
        if (dynamic_cast<const Button*>(c)) return Role::PushButton;
        if (dynamic_cast<const Picture*>(c)) return Role::Image;
        if (dynamic_cast<const DisplayControl*>(c)) return Role::Text;
        // Labels end up here, and so does any control class not tested above.
        return Role::Label;
    }
    // Asked before the window's own role, so a message box is an Alert whatever that role says.
    if (IsMessageBox(*o->form)) return Role::Alert;
    return o->form->Role() == platform::WindowRole::Dialog ? Role::Dialog : Role::Frame;
}

std::string AccessibleTree::Name(Id id) const {
    const auto o = Resolve(id);
    if (!o) return {};
    if (id == kApplication) return applicationName_;
    // The static_cast holds because Resolve sets messageText only for a form that passed
    // IsMessageBox.
    if (o->messageText) return Joined(static_cast<const MessageBoxForm*>(o->form)->Lines());
    const Control* c = o->control;
    if (!c) return o->form->Title();
    // A name given explicitly wins over the caption or shown text. The NameChanged event relies on
    // this order.
    if (!c->AccessibleName().empty()) return c->AccessibleName();
    if (const auto* b = dynamic_cast<const Button*>(c)) return SpokenCaption(b->Caption());
    return ShownText(*c).value_or(std::string());
}

// No control has one.  A screen reader speaks a description after the name
// on every focus, and a caption that the name corrects ("0N / OFF" is
// "ON / OFF") would be spoken as its letters; the description change of the
// focused control is also how an announcement reaches readers that speak
// nothing else about objects without the focus.
std::string AccessibleTree::Description(Id) const { return {}; }

StateSet AccessibleTree::States(Id id) const {
    StateSet s;
    const auto o = Resolve(id);
    if (!o || id == kApplication) return s;
    const Form& f = *o->form;
    const bool formShown = f.Visible();
    // A window and a message box's text share these states, taken from the window; Active and
    // Modal belong to the window alone.
    if (!o->control) {
        s.Set(State::Enabled, f.Enabled());
        s.Set(State::Sensitive, f.Enabled());
        s.Set(State::Visible, formShown);
        s.Set(State::Showing, formShown);
        if (!o->messageText) {
            s.Set(State::Active, f.Active());
            s.Set(State::Modal, IsMessageBox(f));
        }
        return s;
    }
    const Control& c = *o->control;
    s.Set(State::Enabled, c.Enabled());
    // Enabled is the control's own setting, Sensitive whether it can react now: an enabled button
    // in a disabled window is Enabled but not Sensitive.
    s.Set(State::Sensitive, c.Enabled() && f.Enabled());
    s.Set(State::Visible, c.Visible());
    s.Set(State::Showing, c.Visible() && formShown);
    if (const auto* b = dynamic_cast<const Button*>(&c)) {
        s.Set(State::Focusable, b->CanFocus());
        s.Set(State::Default, f.EmphasisButton() == b);
    }
    if (const auto* d = dynamic_cast<const DisplayControl*>(&c)) {
        s.Set(State::Focusable, d->CanFocus());
        s.Set(State::SingleLine);
        s.Set(State::ReadOnly, d->ReadOnly());
    }
    // A window remembers its focused control while inactive, so the window must be active too.
    // Otherwise several windows could each report a focused control.
    s.Set(State::Focused, c.Focused() && f.Active());
    return s;
}

// --- actions -------------------------------------------------------------------

std::vector<ActionInfo> AccessibleTree::Actions(Id id) const {
    const auto o = Resolve(id);
    if (!o || !o->control) return {};
    if (const auto* b = dynamic_cast<const Button*>(o->control))
        return {ActionInfo{"click", "Clicks the button", AcceleratorBinding(b->Caption())}};
    return {};
}

// True means queued, not clicked. Index 0 is the one action Actions lists for a button, and the
// conditions tested here can change before the idle turn, so RunPendingActions tests again.
bool AccessibleTree::DoAction(Id id, int index) {
    const auto o = Resolve(id);
    if (!o || !o->control || index != 0) return false;
    const auto* b = dynamic_cast<const Button*>(o->control);
    if (!b || !b->Visible() || !b->Enabled() || !o->form->Visible() || !o->form->Enabled()) return false;
    pendingActions_.push_back(id);
    return true;
}

void AccessibleTree::RunPendingActions() {
    // Taken one at a time: a click may run a modal loop, whose idle turns
    // run the ones after it.
    while (!pendingActions_.empty()) {
        const Id id = pendingActions_.front();
        // Removed before the click runs; otherwise an idle turn inside a modal loop would find the
        // same number in front and click again.
        pendingActions_.pop_front();
        // An earlier click may have closed this button's window, so the number is resolved anew
        // and a vanished target is passed over.
        const auto o = Resolve(id);
        if (!o || !o->control) continue;
        auto* b = dynamic_cast<Button*>(o->control);
        if (!b || !b->Visible() || !b->Enabled() || !o->form->Enabled()) continue;
        // The loop touches neither b nor o after this call, as the click may destroy the button
        // and its window.
        app_->Perform([b] { b->Click(); });
    }
}

// A hidden window is refused, not opened: Show is reached only when the window is already visible.
bool AccessibleTree::GrabFocus(Id id) {
    const auto o = Resolve(id);
    if (!o || !o->control || !o->control->CanFocus() || !o->form->Visible() || !o->form->Enabled()) return false;
    o->form->Show();
    return o->form->FocusControl(o->control);
}

// --- geometry and text ---------------------------------------------------------

std::optional<platform::Rect> AccessibleTree::Extents(Id id) const {
    const auto o = Resolve(id);
    if (!o || id == kApplication) return std::nullopt;
    const Form& f = *o->form;
    if (!o->control) {
        // A window is measured with its frame, while a message text gets the client area and a
        // control its bounds within it.
        if (!o->messageText) return platform::Rect{f.Position().x, f.Position().y, f.OuterWidth(), f.OuterHeight()};
        const platform::Point origin = ClientOrigin(f);
        return platform::Rect{origin.x, origin.y, f.ClientSize().width, f.ClientSize().height};
    }
    const platform::Point origin = ClientOrigin(f);
    const platform::Rect b = o->control->Bounds();
    return platform::Rect{origin.x + b.left, origin.y + b.top, b.width, b.height};
}

// Controls with windows of their own are in front of the graphic ones
// (labels, pictures) drawn on the form, and those in front of a message
// box's text, which spans its client area.
std::optional<Id> AccessibleTree::ChildAtPoint(Id id, platform::Point p) const {
    std::optional<Id> best;
    // One more than the highest layer, so the first child that holds the point is taken. After
    // that only a strictly lower layer replaces it: a button (0) beats a label (1) under it, and
    // between equals the earlier child stays.
    int bestLayer = 3;
    for (Id child : Children(id)) {
        const auto r = Extents(child);
        const auto o = Resolve(child);
        if (!r || !o || !r->Contains(p)) continue;
        const int layer = o->messageText ? 2 : (o->control && o->control->IsGraphic()) ? 1 : 0;
        if (layer < bestLayer) {
            best = child;
            bestLayer = layer;
        }
    }
    if (best) {
        // From the application this goes on from the window to its control; where no control holds
        // the point, the window itself is the answer.
        if (const auto deeper = ChildAtPoint(*best, p)) return deeper;
    }
    return best;
}

bool AccessibleTree::HasText(Id id) const {
    const auto o = Resolve(id);
    if (!o || id == kApplication) return false;
    // Whether there is a text does not depend on its content: an empty display still counts.
    if (o->messageText) return true;
    return o->control && ShownText(*o->control).has_value();
}

std::string AccessibleTree::Text(Id id) const {
    const auto o = Resolve(id);
    if (!o) return {};
    if (o->messageText) return Name(id);
    return o->control ? ShownText(*o->control).value_or(std::string()) : std::string();
}

// --- events --------------------------------------------------------------------

void AccessibleTree::Emit(Event e) {
    // Without a listener the event is dropped, not kept; RepeatActivation is how a late listener
    // catches up on activation and focus.
    if (listener_) listener_(e);
}

void AccessibleTree::EmitState(Id source, State state, bool on) {
    Event e = Make(Event::Kind::StateChanged, source);
    e.state = state;
    e.on = on;
    Emit(std::move(e));
}

// Sends the same events in the same order as the Activated case. The loop walks announcedActive_
// itself, so the listener must not activate or close windows while it is being told.
void AccessibleTree::RepeatActivation() {
    for (const platform::WindowHandle handle : announcedActive_) {
        const Form* f = app_->FindForm(handle);
        if (!f || f->Destroying()) continue;
        const Id id = IdOf(*f);
        Emit(Make(Event::Kind::WindowActivated, id));
        EmitState(id, State::Active, true);
        if (const Control* c = f->ActiveControl()) EmitState(IdOf(*c), State::Focused, true);
    }
}

bool AccessibleTree::Announced(const Form& f) const {
    return std::find(announcedActive_.begin(), announcedActive_.end(), f.Handle()) != announcedActive_.end();
}

// Unlike OnControlEvent, this does not return early without a listener: announcedActive_ and the
// numbers must stay right for one that comes later.
void AccessibleTree::OnFormEvent(const FormEvent& e) {
    const Form& f = e.form;
    const Id id = IdOf(f);
    switch (e.kind) {
        case FormEvent::Kind::Shown: {
            const std::vector<Form*> forms = VisibleForms();
            // The place in the list Children(kApplication) is built from, so a listener can insert
            // the child where a query would find it.
            const int index = int(std::find(forms.begin(), forms.end(), &f) - forms.begin());
            Emit(Make(Event::Kind::ChildAdded, kApplication, id, index));
            EmitState(id, State::Visible, true);
            EmitState(id, State::Showing, true);
            Emit(Make(Event::Kind::WindowCreated, id));
            break;
        }
        case FormEvent::Kind::Hidden: {
            // Where it stood among the visible windows before it went.
            int index = 0;
            // The window may no longer count as visible, so VisibleForms cannot place it; the
            // visible ones ahead of it are counted instead. With A visible, B hidden and C just
            // gone, C's index is 1.
            for (const Form* other : app_->Forms()) {
                if (other == &f) break;
                if (other->Visible()) ++index;
            }
            EmitState(id, State::Showing, false);
            EmitState(id, State::Visible, false);
            Emit(Make(Event::Kind::ChildRemoved, kApplication, id, index));
            break;
        }
        case FormEvent::Kind::Activated:
            // A window is announced once per activation; one recorded by the constructor is not
            // announced again here.
            if (Announced(f)) break;
            announcedActive_.push_back(f.Handle());
            Emit(Make(Event::Kind::WindowActivated, id));
            EmitState(id, State::Active, true);
            if (const Control* c = f.ActiveControl()) EmitState(IdOf(*c), State::Focused, true);
            break;
        case FormEvent::Kind::Deactivated:
            if (!Announced(f)) break;
            // Mirrors Activated in reverse: focus goes first, then the active state, then the
            // window. A window never announced is left silently.
            std::erase(announcedActive_, f.Handle());
            if (const Control* c = f.ActiveControl()) EmitState(IdOf(*c), State::Focused, false);
            EmitState(id, State::Active, false);
            Emit(Make(Event::Kind::WindowDeactivated, id));
            break;
        case FormEvent::Kind::TitleChanged: Emit(Make(Event::Kind::NameChanged, id)); break;
        case FormEvent::Kind::EnabledChanged:
            EmitState(id, State::Enabled, f.Enabled());
            EmitState(id, State::Sensitive, f.Enabled());
            break;
        case FormEvent::Kind::Destroyed:
            Emit(Make(Event::Kind::WindowDestroyed, id));
            // Must follow the event, so that the number is still known while the listener hears of
            // it.
            Forget(f);
            break;
    }
}

void AccessibleTree::OnControlEvent(const ControlEvent& e) {
    const Control& c = e.control;
    const Form& f = c.ParentForm();
    if (e.kind == ControlEvent::Kind::Destroyed) {
        // Done before the listener test below, because the maps must be cleaned even when nobody
        // listens. find is used, not IdOf, so a control that was never asked about gets no number
        // as it dies.
        if (const auto it = controlIds_.find(&c); it != controlIds_.end()) {
            entries_.erase(it->second);
            controlIds_.erase(it);
        }
        return;
    }
    // A window being built has no name that is final yet (a layout's
    // accessible name comes after the caption), and nobody has seen it.
    // With nobody listening a control's change is told to no one, and
    // nothing here is kept for later: a key costs nothing more.
    if (!f.HasWindow() || !listener_) return;
    const Id id = IdOf(c);
    switch (e.kind) {
        case ControlEvent::Kind::FocusGained:
        case ControlEvent::Kind::FocusLost:
            // Focus inside a window that is not (yet) the announced active
            // one is told when that window's activation is.
            if (Announced(f)) EmitState(id, State::Focused, e.kind == ControlEvent::Kind::FocusGained);
            break;
        case ControlEvent::Kind::TextChanged:
            // The whole text is replaced: a display going from "12" to "123" sends TextRemoved
            // "12", TextInserted "123" and, in a visible window, Announcement "123". An empty side
            // sends nothing. A button has no shown text and gets only the name change.
            if (ShownText(c)) {
                Event removed = Make(Event::Kind::TextRemoved, id);
                removed.text = std::string(e.previous);
                if (!removed.text.empty()) Emit(std::move(removed));
                Event inserted = Make(Event::Kind::TextInserted, id);
                inserted.text = Text(id);
                // Passed as a copy, since the announcement below still needs the text.
                if (!inserted.text.empty()) Emit(inserted);
                // A display's new value is what the user waits to hear.
                if (!inserted.text.empty() && f.Visible() && dynamic_cast<const DisplayControl*>(&c)) {
                    Event news = Make(Event::Kind::Announcement, id);
                    news.text = std::move(inserted.text);
                    if (const Control* focus = f.ActiveControl(); focus && Announced(f)) news.child = IdOf(*focus);
                    Emit(std::move(news));
                }
            }
            // With an explicit accessible name, Name does not follow the caption, so nothing has
            // changed for the listener.
            if (c.AccessibleName().empty()) Emit(Make(Event::Kind::NameChanged, id));
            break;
        case ControlEvent::Kind::VisibleChanged: {
            // Where it stands among its form's children, or stood before it went.
            int index = IsMessageBox(f) ? 1 : 0;
            for (const Control* other : f.Controls()) {
                // The control itself is skipped, so showing and hiding give the same index. In a
                // message box with two visible buttons before it, that is 1 + 2 = 3.
                if (other == &c || !other->Visible()) continue;
                const bool before =
                    other->TabOrder() < c.TabOrder() || (other->TabOrder() == c.TabOrder() && IsBefore(f, *other, c));
                if (before) ++index;
            }
            EmitState(id, State::Visible, c.Visible());
            EmitState(id, State::Showing, c.Visible() && f.Visible());
            // In a hidden window only the states are told; its children can be read once the
            // window is shown.
            if (f.Visible())
                Emit(Make(c.Visible() ? Event::Kind::ChildAdded : Event::Kind::ChildRemoved, IdOf(f), id, index));
            break;
        }
        case ControlEvent::Kind::EnabledChanged:
            EmitState(id, State::Enabled, c.Enabled());
            EmitState(id, State::Sensitive, c.Enabled() && f.Enabled());
            break;
        case ControlEvent::Kind::Destroyed: break;
    }
}

void AccessibleTree::OnIdle() {
    // Comes first so that an action queued by this work is run in the same turn.
    if (idleWork_) idleWork_();
    RunPendingActions();
}

}  // namespace a11y
