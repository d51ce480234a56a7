/*
 * Turns a parsed layout into a finished form. Load calls Build, which copies the layout's values
 * into the form's members, makes the controls, sets the bound fields, scales everything to the
 * screen and opens the host window; Load then runs the creation handler that Build hands back.
 * Handler and field names are resolved against handlers_ and fields_ during the build, so a form
 * class has to register them before it calls Load. A layout that doesn't fit ends the build with
 * an exception. ScaleBy uses the same scaling step on request.
 */
#include "platform/Form.h"

#include <cassert>
#include <new>
#include <type_traits>

#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/DisplayControl.h"
#include "platform/Label.h"
#include "platform/Picture.h"
#include "platform/gfx/PlatformErrors.h"
#include "platform/gfx/Scaling.h"
#include "platform/layout/EchoedText.h"
#include "platform/layout/ReadError.h"
#include "platform/layout/Resources.h"
#include "platform/layout/WindowLimits.h"

// A form built from its layout: properties, controls, handlers bound by name,
// and the density scaling that follows, checked against the window limits
// before anything of that size exists.

namespace platform {

// --- building ------------------------------------------------------------

void Form::RegisterHandler(const std::string& name, NotifyEvent handler) { handlers_[name] = std::move(handler); }

// Both overloads write to one map, so registering a name again replaces its handler, even one of
// the other kind. The variant remembers which kind it holds, and FindHandler checks that.
void Form::RegisterHandler(const std::string& name, KeyPressEvent handler) { handlers_[name] = std::move(handler); }

void Form::ReadError(int line, const std::string& what) const { ThrowReadError(source_, line, what); }

// The handler `name` registered for `where` (null: the form itself), which
// must be of the kind `Event`; none for an empty name.
template <class Event>
Event Form::FindHandler(const std::string& name, const ControlLayout* where) const {
    // An empty event tests as false, which is how Load knows that there is no creation handler to
    // run.
    if (name.empty()) return {};
    auto it = handlers_.find(name);
    const int line = where ? where->line : 0;
    const std::string what = "handler '" + name + "' for '" + (where ? where->name : Name()) + "'";
    if (it == handlers_.end()) ReadError(line, "unknown " + what);
    // A handler of the other kind gives null here and falls through to the error, whose wording
    // follows what was asked for: a click name bound to a key-press handler reads "is a key-press
    // handler", the reverse "is not".
    if (auto* h = std::get_if<Event>(&it->second)) return *h;
    ReadError(line, what + (std::is_same_v<Event, KeyPressEvent> ? " is not" : " is") + " a key-press handler");
}

void Form::LoadFromResource(std::string_view resourceName) { Load(LoadFormLayout(resourceName)); }

// Only the build stands inside the try block. The creation handler runs after it, so running out
// of memory in the handler is not reported as a failure to build the window.
void Form::Load(const FormLayout& layout) {
    NotifyEvent onCreate;
    try {
        onCreate = Build(layout);
    } catch (const std::bad_alloc&) {
        ReadError(0, "not enough memory to build the window");
    }
    if (onCreate) App()->Guarded([&] { onCreate(this); });
}

NotifyEvent Form::Build(const FormLayout& layout) {
    // RegisterForm below gives the form its handle, so a second build stops here when asserts are
    // on.
    assert(handle_ == kNoWindow && "a form is built once");
    Application& app = *App();
    // Set before anything can fail, because the error messages quote it.
    source_ = layout.source;
    const int ppi = app.Screen().PixelsPerInch();

    // Name and title.  Dialog boxes take no part in the naming.
    if (role_ != WindowRole::Dialog) SetName(app.UniqueFormName({}, layout.name));
    handle_ = app.RegisterForm({}, *this);
    // The fallback needs the name settled above. A caption that is present but empty is kept as an
    // empty title.
    title_ = layout.caption.value_or(Name());

    // Properties.
    position_ = layout.position;
    // Still the design size; ApplyDensityScaling may replace it.
    client_ = layout.clientSize;
    border_ = layout.border;
    systemMenu_ = layout.systemMenu;
    minimizeBox_ = layout.minimizeBox;
    maximizeBox_ = layout.maximizeBox;
    horzScrollBar_ = layout.horzScrollBarVisible;
    autoScroll_ = layout.autoScroll;
    color_ = layout.color;
    font_ = FontFromLayout(layout.font, ppi);
    keyPreview_ = layout.keyPreview;
    if (role_ != WindowRole::Dialog && app.MainForm() == this) role_ = WindowRole::Main;

    for (const ControlLayout& c : layout.controls) BuildControl(c);
    // Fields are bound after all controls exist, so the order of the BindField calls is free. A
    // name without a control, or a control of another class, ends the load instead of leaving the
    // pointer unset.
    for (const FieldBinding& f : fields_) {
        Control* c = FindControl(f.name);
        if (!c) ReadError(0, "no control '" + f.name + "'");
        if (!f.assign(c)) ReadError(0, "control '" + f.name + "' is not of the kind the form expects");
    }
    // Looked up before the window opens, so an unknown creation handler fails the load with no
    // window made.
    const NotifyEvent onCreate = FindHandler<NotifyEvent>(layout.onCreate, nullptr);

    // Scaling comes first because it settles client_ and checks it against the limits; the labels
    // and the pixel buffer then work with the final size.
    ApplyDensityScaling(layout);
    RealignLabels();
    pixels_.Resize(client_.width, client_.height, color_);
    // The whole buffer counts as changed, so the first paint covers all of it.
    dirty_ = pixels_.Bounds();

    HostWindowOptions options;
    options.title = title_;
    options.outerPosition = position_;
    options.clientSize = client_;
    options.role = role_;
    Form* main = app.MainForm();
    // A window set by SetTransientFor wins, even when it is kNoWindow. Otherwise the main form is
    // used, except for the main form itself, which gets none.
    options.transientFor = transientFor_.value_or((main && main != this) ? main->Handle() : kNoWindow);
    options.resizable = border_ == BorderStyle::Sizeable;
    options.systemMenu = systemMenu_;
    options.minimizeBox = minimizeBox_;
    options.maximizeBox = maximizeBox_;
    app.GetHost().CreateWindow(handle_, options);
    hostWindow_ = true;
    if (!app.Icon().Empty()) app.GetHost().SetIcon(handle_, app.Icon());
    app.FormWindowCreated({}, *this);
    return onCreate;
}

// The switch sets what is particular to the kind, and the code after it what all kinds share.
void Form::BuildControl(const ControlLayout& l) {
    Control* control = nullptr;
    const int ppi = App()->Screen().PixelsPerInch();
    switch (l.kind) {
        case ControlKind::Button: {
            auto& b = CreateFor<Button>(*this);
            b.SetCaption(l.caption);
            b.SetCancel(l.cancel);
            b.SetDefault(l.isDefault);
            b.OnClick = FindHandler<NotifyEvent>(l.onClick, &l);
            b.OnKeyPress = FindHandler<KeyPressEvent>(l.onKeyPress, &l);
            control = &b;
            break;
        }
        case ControlKind::Label: {
            auto& lab = CreateFor<Label>(*this);
            lab.SetCaption(l.caption);
            lab.SetAlignment(l.alignment);
            lab.SetTransparent(l.transparent);
            lab.SetBackgroundColor(l.color);
            control = &lab;
            break;
        }
        case ControlKind::Picture: {
            auto& pic = CreateFor<Picture>(*this);
            // A picture without a resource name is allowed and simply gets no bitmap.
            if (!l.picture.empty()) {
                const std::string what = "(picture of '" + Echoed(l.name) + "' in " + source_ +
                                         (l.line > 0 ? " line " + std::to_string(l.line) : std::string()) + ")";
                auto bytes = FindResource(l.picture);
                if (!bytes) throw EResourceError("Resource " + Echoed(l.picture) + " not found " + what);
                // The decoder sees only bytes, so its error is thrown again as the same type with
                // the resource, control and layout added.
                try {
                    pic.SetBitmap(DecodeBitmap(*bytes));
                } catch (const EResourceError& e) {
                    throw EResourceError("Resource " + Echoed(l.picture) + " " + what +
                                         " is not a bitmap this program shows: " + e.Message());
                }
            }
            control = &pic;
            break;
        }
        case ControlKind::Display: {
            auto& d = CreateFor<DisplayControl>(*this);
            d.SetText(l.caption);
            d.SetAlignment(l.alignment);
            d.SetMaxLength(l.maxLength);
            d.SetReadOnly(l.readOnly);
            d.SetSunkenBorder(l.sunkenBorder);
            if (l.color) d.SetBackgroundColor(*l.color);
            control = &d;
            break;
        }
    }
    // A handler on a kind that can't call it is refused rather than ignored. The test follows the
    // switch, so a missing picture is reported first.
    if (!l.onClick.empty() && l.kind != ControlKind::Button)
        ReadError(l.line, "'" + l.name + "' takes no click handler");
    if (!l.onKeyPress.empty() && l.kind != ControlKind::Button)
        ReadError(l.line, "'" + l.name + "' takes no key-press handler");
    control->SetName(l.name);
    control->SetAccessibleName(l.accessibleName);
    control->SetBounds(l.bounds);
    control->SetTabOrder(l.tabOrder);
    control->SetTabStop(l.tabStop);
    control->SetVisible(l.visible);
    control->SetEnabled(l.enabled);
    if (l.font) control->SetFont(FontFromLayout(*l.font, ppi));
    // Added only once it is set up, so a control whose setup throws never enters controls_.
    controls_.push_back(control);
    // Docking follows SetBounds. On a control that isn't a label, alignTop has no effect and
    // raises no error.
    if (l.alignTop) {
        if (auto* lab = dynamic_cast<Label*>(control)) lab->SetDockedTop(true);
    }
}

// The density scaling at load: the form font follows the screen density
// first; then, if "0" in that font is not as high as it was at design time,
// everything but the form font scales by the measured / design height.
void Form::ApplyDensityScaling(const FormLayout& l) {
    // For example, a font 16 high designed at 96 pixels per inch becomes 16 * 120 / 96 = 20 on a
    // screen of 120. A design density of 0 leaves the height alone.
    const int d = App()->Screen().PixelsPerInch();
    if (l.designPixelsPerInch > 0 && d != l.designPixelsPerInch)
        font_.height = MulDiv(font_.height, d, l.designPixelsPerInch);
    // Checked before the font is opened to be measured.
    CheckFontHeight(font_.height, "the form's font");
    const int t = l.designTextHeight > 0 ? App()->Fonts().Open(font_.Request())->CellHeight() : 0;
    const bool scales = l.designTextHeight > 0 && t != l.designTextHeight;
    // Without scaling the ratio is 1/1, so the layout's own sizes are still checked.
    CheckScaledWithinLimits(scales ? t : 1, scales ? l.designTextHeight : 1);
    if (scales) ScaleControlsAndClient(t, l.designTextHeight);
}

// Before anything of that size is allocated: what the window and its fonts
// would become when scaled by m/d.
void Form::CheckScaledWithinLimits(int m, int d) const {
    const Size client = m == d ? client_ : Size{MulDiv(client_.width, m, d), MulDiv(client_.height, m, d)};
    if (client.width > kMaxWindowSide || client.height > kMaxWindowSide || client.width < 0 || client.height < 0)
        ReadError(0, "the window would be " + std::to_string(client.width) + " x " + std::to_string(client.height) +
                         " pixels, more than " + std::to_string(kMaxWindowSide) + " a side");
    // Controls without a font of their own are skipped, as the form font has been checked already.
    // The scaling works on a copy and leaves the control as it was.
    for (const Control* c : controls_) {
        if (!c->HasOwnFont()) continue;
        Font f = c->EffectiveFont();
        if (m != d) f.ScalePoints(m, d);
        CheckFontHeight(f.height, "the font of '" + Echoed(c->Name()) + "'");
    }
}

void Form::CheckFontHeight(int height, const std::string& whose) const {
    if (height > kMaxFontHeight || height < 0)
        ReadError(0, whose + " would be " + std::to_string(height) + " pixels high, more than " +
                         std::to_string(kMaxFontHeight));
}

// Scales from the present bounds and fonts, not from the layout, so successive calls build on one
// another. With m = 5 and d = 4, a client of 400 x 200 becomes 500 x 250.
void Form::ScaleControlsAndClient(int m, int d) {
    for (Control* c : controls_) {
        c->SetBounds(ScaleRect(c->Bounds(), m, d));
        if (c->HasOwnFont()) {
            Font f = c->EffectiveFont();
            f.ScalePoints(m, d);
            c->SetFont(f);
        }
    }
    ResizeClient({MulDiv(client_.width, m, d), MulDiv(client_.height, m, d)}, true);
}

// Unlike the scaling at load, this includes the form font, since no screen density has adjusted it
// beforehand.
void Form::ScaleBy(int m, int d) {
    ScaleControlsAndClient(m, d);
    Font f = font_;
    f.ScalePoints(m, d);
    SetFont(f);
}

}  // namespace platform
