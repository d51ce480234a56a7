/*
 * Turns a parsed layout into a form with controls, bound handlers and a host window. Build runs
 * the steps in a fixed order: enrol, copy the properties, make the controls through a table keyed
 * by kind, bind fields and handlers by name, scale, then allocate the pixels and open the window.
 * A name or kind that does not match what the form class registered throws a reading error and
 * ends the building. The builder writes the form's private members directly and holds no state but
 * the reference to it.
 */
#include "platform/forms/FormBuilder.h"

#include <cassert>
#include <type_traits>
#include <variant>

#include "base/EchoedText.h"
#include "platform/forms/Application.h"
#include "platform/forms/Button.h"
#include "platform/forms/DisplayControl.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormScrolling.h"
#include "platform/hostapi/Host.h"
#include "platform/forms/Label.h"
#include "platform/forms/Picture.h"
#include "platform/gfx/PlatformErrors.h"
#include "platform/gfx/Scaling.h"
#include "platform/layout/ReadError.h"
#include "platform/layout/Resources.h"
#include "platform/layout/WindowLimits.h"

namespace platform {

// The make functions below are not friends of Form, so they reach its private AddControl through
// here.
template <class T>
T& FormBuilder::NewControl() {
    return form_.AddControl<T>();
}

template <class Event>
Event FormBuilder::FindHandler(const std::string& name, const ControlLayout* where) const {
    // An empty name means the layout asks for no handler, so an empty event is returned and no
    // error raised.
    if (name.empty()) return {};
    auto it = form_.handlers_.find(name);
    const int line = where ? where->line : 0;
    const std::string what = "handler '" + name + "' for '" + (where ? where->name : form_.Name()) + "'";
    if (it == form_.handlers_.end()) ReadError(line, "unknown " + what);
    if (auto* h = std::get_if<Event>(&it->second)) return *h;
    // Reached when the name is registered with the other signature. Asking for a KeyPressEvent and
    // finding a NotifyEvent gives "is not a key-press handler"; the opposite case gives "is a
    // key-press handler".
    ReadError(line, what + (std::is_same_v<Event, KeyPressEvent> ? " is not" : " is") + " a key-press handler");
}

const std::string& FormBuilder::Source() const { return form_.source_; }

void FormBuilder::ReadError(int line, const std::string& what) const { ThrowReadError(form_.source_, line, what); }

namespace {

// --- the kinds of control ------------------------------------------------------

Control& MakeButton(FormBuilder& b, const ControlLayout& l) {
    auto& button = b.NewControl<Button>();
    button.SetCaption(l.caption);
    button.SetCancel(l.cancel);
    button.SetDefault(l.isDefault);
    button.OnClick = b.FindHandler<NotifyEvent>(l.onClick, &l);
    button.OnKeyPress = b.FindHandler<KeyPressEvent>(l.onKeyPress, &l);
    return button;
}

Control& MakeLabel(FormBuilder& b, const ControlLayout& l) {
    auto& label = b.NewControl<Label>();
    label.SetCaption(l.caption);
    label.SetAlignment(l.alignment);
    label.SetTransparent(l.transparent);
    label.SetBackgroundColor(l.color);
    return label;
}

Control& MakePicture(FormBuilder& b, const ControlLayout& l) {
    auto& picture = b.NewControl<Picture>();
    // A layout may leave the picture out; the control then stays without a bitmap.
    if (l.picture.empty()) return picture;
    const std::string what = "(picture of '" + base::Echoed(l.name) + "' in " + b.Source() +
                             (l.line > 0 ? " line " + std::to_string(l.line) : std::string()) + ")";
    auto bytes = FindResource(l.picture);
    if (!bytes) throw EResourceError("Resource " + base::Echoed(l.picture) + " not found " + what);
    try {
        picture.SetBitmap(DecodeBitmap(*bytes));
    } catch (const EResourceError& e) {
        // The decoder knows nothing of the layout, so its error is thrown anew with the resource
        // and the place in front of its own message.
        throw EResourceError("Resource " + base::Echoed(l.picture) + " " + what +
                             " is not a bitmap this program shows: " + e.Message());
    }
    return picture;
}

Control& MakeDisplay(FormBuilder& b, const ControlLayout& l) {
    auto& display = b.NewControl<DisplayControl>();
    display.SetText(l.caption);
    display.SetAlignment(l.alignment);
    display.SetMaxLength(l.maxLength);
    display.SetReadOnly(l.readOnly);
    display.SetSunkenBorder(l.sunkenBorder);
    // Without a colour in the layout the display keeps its own default.
    if (l.color) display.SetBackgroundColor(*l.color);
    return display;
}

struct ControlKindEntry {
    ControlKind kind;
    // Makes the control with what is particular to its kind.
    Control& (*make)(FormBuilder&, const ControlLayout&);
    // Whether it takes click and key-press handlers.
    bool takesHandlers;
};

// A new kind of control needs a make function and a row here; without the row EntryFor asserts, or
// in a build without assertions hands back the button's entry.
constexpr ControlKindEntry kControlKinds[] = {
    {ControlKind::Button, &MakeButton, true},
    {ControlKind::Label, &MakeLabel, false},
    {ControlKind::Picture, &MakePicture, false},
    {ControlKind::Display, &MakeDisplay, false},
};

const ControlKindEntry& EntryFor(ControlKind kind) {
    for (const ControlKindEntry& e : kControlKinds)
        if (e.kind == kind) return e;
    assert(false && "every kind of control has its entry");
    return kControlKinds[0];
}

}  // namespace

// --- the form --------------------------------------------------------------------

NotifyEvent FormBuilder::Build(const FormLayout& layout) {
    assert(form_.handle_ == kNoWindow && "a form is built once");
    Form& f = form_;
    // Set before anything can fail, since ReadError, and Load when memory runs out, take the
    // resource name from here.
    f.source_ = layout.source;
    const int ppi = f.App()->Screen().PixelsPerInch();

    // Name and title.  Dialog boxes take no part in the naming.
    f.Enrol(layout.name);
    // Follows Enrol, because a missing caption falls back to the form's name, which Enrol may have
    // made unique.
    f.title_ = layout.caption.value_or(f.Name());

    // Properties.
    f.position_ = layout.position;
    f.client_ = layout.clientSize;
    f.scrolling_->Configure(layout.border == BorderStyle::Sizeable && layout.autoScroll, layout.horzScrollBarVisible);
    f.color_ = layout.color;
    f.font_ = FontFromLayout(layout.font, ppi);
    f.keyPreview_ = layout.keyPreview;

    for (const ControlLayout& c : layout.controls) BuildControl(c);
    // Needs the controls to exist, as the fields are looked up among them by name.
    BindFields();
    // Looked up before the window is opened, so a layout naming an unknown creation handler fails
    // without a window having been made.
    const NotifyEvent onCreate = FindHandler<NotifyEvent>(layout.onCreate, nullptr);

    // Scaling may change the client size, so the labels, the pixel buffer, the dirty area and the
    // host window all come after it.
    ApplyDensityScaling(layout);
    f.RealignLabels();
    f.pixels_.Resize(f.client_.width, f.client_.height, f.color_);
    f.dirty_ = f.pixels_.Bounds();
    f.WantPaint();
    OpenWindow(layout);
    return onCreate;
}

void FormBuilder::BuildControl(const ControlLayout& l) {
    const ControlKindEntry& kind = EntryFor(l.kind);
    Control& control = kind.make(*this, l);
    // The make functions of these kinds do not look at the handler names, so without these two
    // checks a handler given to a label would be silently dropped.
    if (!kind.takesHandlers && !l.onClick.empty()) ReadError(l.line, "'" + l.name + "' takes no click handler");
    if (!kind.takesHandlers && !l.onKeyPress.empty()) ReadError(l.line, "'" + l.name + "' takes no key-press handler");
    control.SetName(l.name);
    control.SetAccessibleName(l.accessibleName);
    control.SetBounds(l.bounds);
    control.SetTabOrder(l.tabOrder);
    control.SetTabStop(l.tabStop);
    control.SetVisible(l.visible);
    control.SetEnabled(l.enabled);
    if (l.font) control.SetFont(FontFromLayout(*l.font, form_.App()->Screen().PixelsPerInch()));
    // Docking follows the bounds, which it replaces.
    if (l.alignTop) {
        // Docking exists for labels alone; on other kinds the setting has no effect.
        if (auto* label = dynamic_cast<Label*>(&control)) label->SetDockedTop(true);
    }
}

void FormBuilder::BindFields() const {
    for (const Form::FieldBinding& f : form_.fields_) {
        Control* c = form_.FindControl(f.name);
        if (!c) ReadError(0, "no control '" + f.name + "'");
        // The assignment tries a dynamic_cast to the field's type; on a mismatch it returns false
        // and leaves the field as it was.
        if (!f.assign(c)) ReadError(0, "control '" + f.name + "' is not of the kind the form expects");
    }
}

// The density scaling at load: the form font follows the screen density
// first; then, if "0" in that font is not as high as it was at design time,
// everything but the form font scales by the measured / design height.
void FormBuilder::ApplyDensityScaling(const FormLayout& l) {
    Application& app = *form_.App();
    const int d = app.Screen().PixelsPerInch();
    Font& font = form_.font_;
    // A layout without a design density skips this step. A font height of 16 designed at 96 pixels
    // per inch becomes 24 on a screen of 144.
    if (l.designPixelsPerInch > 0 && d != l.designPixelsPerInch)
        font.height = MulDiv(font.height, d, l.designPixelsPerInch);
    CheckFontHeight(font.height, "the form's font");
    // Measured with the form font as just adjusted, so the comparison is against what the screen
    // will really show.
    const int t = l.designTextHeight > 0 ? app.Fonts().Open(font.Request())->CellHeight() : 0;
    const bool scales = l.designTextHeight > 0 && t != l.designTextHeight;
    // When nothing scales, 1/1 is passed, so the sizes as written in the layout are still checked
    // against the limits.
    CheckScaledWithinLimits(scales ? t : 1, scales ? l.designTextHeight : 1);
    // With a design height of 13 and a measured 16, a client width of 200 becomes 246.
    if (scales) form_.ScaleControlsAndClient(t, l.designTextHeight);
}

// Before anything of that size is allocated: what the window and its fonts
// would become when scaled by m/d.
void FormBuilder::CheckScaledWithinLimits(int m, int d) const {
    const Size now = form_.client_;
    const Size client = m == d ? now : Size{MulDiv(now.width, m, d), MulDiv(now.height, m, d)};
    if (client.width > kMaxWindowSide || client.height > kMaxWindowSide || client.width < 0 || client.height < 0)
        ReadError(0, "the window would be " + std::to_string(client.width) + " x " + std::to_string(client.height) +
                         " pixels, more than " + std::to_string(kMaxWindowSide) + " a side");
    for (const Control* c : form_.controls_) {
        // Controls without a font of their own are skipped; the form's font was checked before
        // this call.
        if (!c->HasOwnFont()) continue;
        Font f = c->EffectiveFont();
        // Works on a copy; the control's real font changes later, in ScaleControlsAndClient, once
        // the limits are known to hold.
        if (m != d) f.ScalePoints(m, d);
        CheckFontHeight(f.height, "the font of '" + base::Echoed(c->Name()) + "'");
    }
}

void FormBuilder::CheckFontHeight(int height, const std::string& whose) const {
    if (height > kMaxFontHeight || height < 0)
        ReadError(0, whose + " would be " + std::to_string(height) + " pixels high, more than " +
                         std::to_string(kMaxFontHeight));
}

void FormBuilder::OpenWindow(const FormLayout& l) {
    Form& f = form_;
    Form* main = f.App()->MainForm();
    HostWindowOptions options;
    options.title = f.title_;
    options.outerPosition = f.position_;
    options.clientSize = f.client_;
    options.role = f.role_;
    // A window set through SetTransientFor wins. Otherwise the main form is used, and none when
    // this form is the main one or there is no main form yet.
    options.transientFor = f.transientFor_.value_or((main && main != &f) ? main->Handle() : kNoWindow);
    options.resizable = l.border == BorderStyle::Sizeable;
    options.systemMenu = l.systemMenu;
    options.minimizeBox = l.minimizeBox;
    options.maximizeBox = l.maximizeBox;
    f.OpenHostWindow(options);
}

}  // namespace platform
