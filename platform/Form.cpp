#include "platform/Form.h"

#include <algorithm>
#include <cassert>
#include <new>
#include <type_traits>

#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/DisplayControl.h"
#include "platform/Label.h"
#include "platform/layout/EchoedText.h"
#include "platform/Picture.h"
#include "platform/gfx/PlatformErrors.h"
#include "platform/layout/Resources.h"
#include "platform/gfx/Scaling.h"
#include "platform/layout/WindowLimits.h"

namespace platform {

namespace {

Rect Union(Rect a, Rect b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    const int left = std::min(a.left, b.left);
    const int top = std::min(a.top, b.top);
    return {left, top, std::max(a.Right(), b.Right()) - left, std::max(a.Bottom(), b.Bottom()) - top};
}

}  // namespace

Form::Form(Component& owner) : Component(&owner) {
    assert(owner.App() && "a form belongs to an application");
}

Form::~Form() {
    // Only a form that never finished building gets here without being
    // taken out of service first; its class is gone, so no handler runs.
    inDestructor_ = true;
    Form::PrepareDestroy();
    // Frees the controls while the form's own members still exist, since each control points back
    // to its form. Left to the base destructor, they would outlive those members.
    DestroyComponents();
}

void Form::PrepareDestroy() {
    if (Destroying()) return;
    // Children retire first, so OnDestroy finds the controls out of service but still in memory.
    Component::PrepareDestroy();
    if (OnDestroy && !inDestructor_) {
        // A copy, because the handler may replace OnDestroy while it runs.
        NotifyEvent handler = OnDestroy;
        App()->Guarded([&] { handler(this); });
    }
    Retire();
}

// Takes the form out of the application: hidden, its handle dead, its name free.
void Form::Retire() {
    if (retired_) return;
    retired_ = true;
    Application* app = App();
    if (visible_) Hide();
    if (handle_ != kNoWindow) {
        if (hostWindow_) app->GetHost().DestroyWindow(handle_);
        app->UnregisterForm(*this);
    }
}

// --- building ------------------------------------------------------------

void Form::RegisterHandler(const std::string& name, NotifyEvent handler) { handlers_[name] = std::move(handler); }

void Form::RegisterHandler(const std::string& name, KeyPressEvent handler) { handlers_[name] = std::move(handler); }

void Form::ReadError(int line, const std::string& what) const {
    std::string where = "Error reading " + source_;
    if (line > 0) where += " line " + std::to_string(line);
    throw EReadError(where + ": " + what);
}

// The handler `name` registered for `where` (null: the form itself), which
// must be of the kind `Event`; none for an empty name.
template <class Event>
Event Form::FindHandler(const std::string& name, const ControlLayout* where) const {
    if (name.empty()) return {};
    auto it = handlers_.find(name);
    const int line = where ? where->line : 0;
    const std::string what = "handler '" + name + "' for '" + (where ? where->name : Name()) + "'";
    if (it == handlers_.end()) ReadError(line, "unknown " + what);
    if (auto* h = std::get_if<Event>(&it->second)) return *h;
    ReadError(line, what + (std::is_same_v<Event, KeyPressEvent> ? " is not" : " is") + " a key-press handler");
}

void Form::LoadFromResource(std::string_view resourceName) { Load(LoadFormLayout(resourceName)); }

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
    assert(handle_ == kNoWindow && "a form is built once");
    Application& app = *App();
    source_ = layout.source;
    const int ppi = app.Screen().PixelsPerInch();

    // Name and title.  Dialog boxes take no part in the naming.
    if (role_ != WindowRole::Dialog) SetName(app.UniqueFormName(layout.name));
    handle_ = app.RegisterForm(*this);
    title_ = layout.caption.value_or(Name());

    // Properties.
    position_ = layout.position;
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
    for (const FieldBinding& f : fields_) {
        Control* c = FindControl(f.name);
        if (!c) ReadError(0, "no control '" + f.name + "'");
        if (!f.assign(c)) ReadError(0, "control '" + f.name + "' is not of the kind the form expects");
    }
    const NotifyEvent onCreate = FindHandler<NotifyEvent>(layout.onCreate, nullptr);

    ApplyDensityScaling(layout);
    RealignLabels();
    pixels_.Resize(client_.width, client_.height, color_);
    dirty_ = pixels_.Bounds();

    HostWindowOptions options;
    options.title = title_;
    options.outerPosition = position_;
    options.clientSize = client_;
    options.role = role_;
    Form* main = app.MainForm();
    options.transientFor = transientFor_.value_or((main && main != this) ? main->Handle() : kNoWindow);
    options.resizable = border_ == BorderStyle::Sizeable;
    options.systemMenu = systemMenu_;
    options.minimizeBox = minimizeBox_;
    options.maximizeBox = maximizeBox_;
    app.GetHost().CreateWindow(handle_, options);
    hostWindow_ = true;
    if (!app.Icon().Empty()) app.GetHost().SetIcon(handle_, app.Icon());
    app.FormWindowCreated(*this);
    return onCreate;
}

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
            if (!l.picture.empty()) {
                const std::string what = "(picture of '" + Echoed(l.name) + "' in " + source_ +
                                         (l.line > 0 ? " line " + std::to_string(l.line) : std::string()) + ")";
                auto bytes = FindResource(l.picture);
                if (!bytes) throw EResourceError("Resource " + Echoed(l.picture) + " not found " + what);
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
    if (!l.onClick.empty() && l.kind != ControlKind::Button)
        ReadError(l.line, "'" + l.name + "' takes no click handler");
    if (!l.onKeyPress.empty() && l.kind != ControlKind::Button)
        ReadError(l.line, "'" + l.name + "' takes no key-press handler");
    control->SetName(l.name);
    control->SetBounds(l.bounds);
    control->SetTabOrder(l.tabOrder);
    control->SetTabStop(l.tabStop);
    control->SetVisible(l.visible);
    control->SetEnabled(l.enabled);
    if (l.font) control->SetFont(FontFromLayout(*l.font, ppi));
    controls_.push_back(control);
    if (l.alignTop) {
        if (auto* lab = dynamic_cast<Label*>(control)) lab->SetDockedTop(true);
    }
}

// The density scaling at load: the form font follows the screen density
// first; then, if "0" in that font is not as high as it was at design time,
// everything but the form font scales by the measured / design height.
void Form::ApplyDensityScaling(const FormLayout& l) {
    const int d = App()->Screen().PixelsPerInch();
    if (l.designPixelsPerInch > 0 && d != l.designPixelsPerInch)
        font_.height = MulDiv(font_.height, d, l.designPixelsPerInch);
    CheckFontHeight(font_.height, "the form's font");
    const int t = l.designTextHeight > 0 ? App()->Fonts().Open(font_.Request())->CellHeight() : 0;
    const bool scales = l.designTextHeight > 0 && t != l.designTextHeight;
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

void Form::ScaleBy(int m, int d) {
    ScaleControlsAndClient(m, d);
    Font f = font_;
    f.ScalePoints(m, d);
    SetFont(f);
}

// --- identity and geometry ---------------------------------------------------

void Form::SetTitle(std::string title) {
    title_ = std::move(title);
    if (hostWindow_) App()->GetHost().SetTitle(handle_, title_);
}

void Form::SetPosition(Point outerTopLeft) {
    position_ = outerTopLeft;
    if (hostWindow_) App()->GetHost().SetOuterPosition(handle_, position_);
}

void Form::SetClientSize(Size client) { ResizeClient(client, true); }

void Form::ResizeClient(Size client, bool tellHost) {
    client.width = std::max(client.width, 0);
    client.height = std::max(client.height, 0);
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

// --- appearance ----------------------------------------------------------

void Form::SetColor(Color c) {
    color_ = c;
    Invalidate();
}

void Form::SetFont(const Font& f) {
    font_ = f;
    RealignLabels();
    Invalidate();
}

// --- state ---------------------------------------------------------------------

void Form::Show() {
    if (handle_ == kNoWindow || Destroying()) return;
    Application& app = *App();
    if (!visible_) {
        visible_ = true;
        app.GetHost().Show(handle_);
        Invalidate();
    }
    app.ActivateForm(*this);
}

void Form::Hide() {
    if (!visible_) return;
    visible_ = false;
    Application& app = *App();
    CancelCapture();
    app.GetHost().Hide(handle_);
    app.FormHidden(*this);
}

void Form::Close() {
    if (modal_) {
        if (modalResult_ == 0) modalResult_ = kModalCancel;
        return;
    }
    Application& app = *App();
    if (app.MainForm() == this) {
        app.Terminate();
        return;
    }
    Hide();
}

void Form::SetEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (!enabled_) CancelCapture();
}

// The first activation focuses the first tab stop; later ones find the
// control that had the focus last still holding it.
void Form::Activated() {
    active_ = true;
    if (!activeControl_ || !activeControl_->CanFocus()) {
        if (Control* first = NextInFocusOrder(nullptr, true, true)) FocusControl(first);
    }
    if (activeControl_) activeControl_->Invalidate();
}

void Form::Deactivated() {
    active_ = false;
    if (activeControl_) activeControl_->Invalidate();
}

// --- controls and focus ----------------------------------------------------

Control* Form::FindControl(std::string_view name) const {
    for (Control* c : controls_)
        if (SameNameNoCase(c->Name(), name)) return c;
    return nullptr;
}

bool Form::FocusControl(Control* c) {
    if (c == activeControl_) return c != nullptr;
    if (c && !c->CanFocus()) return false;
    Button* emphasisBefore = EmphasisButton();
    Control* old = activeControl_;
    activeControl_ = c;
    if (old) old->FocusChanged(false);
    if (c) c->FocusChanged(true);
    if (emphasisBefore) emphasisBefore->Invalidate();
    if (Button* now = EmphasisButton()) now->Invalidate();
    return true;
}

std::vector<Control*> Form::FocusOrder() const {
    std::vector<Control*> order;
    for (Control* c : controls_)
        if (c->TabOrder() >= 0) order.push_back(c);
    std::stable_sort(order.begin(), order.end(),
                     [](const Control* a, const Control* b) { return a->TabOrder() < b->TabOrder(); });
    return order;
}

Control* Form::NextInFocusOrder(Control* from, bool forward, bool tabStopsOnly) const {
    const std::vector<Control*> order = FocusOrder();
    const int n = int(order.size());
    if (n == 0) return nullptr;
    auto it = std::find(order.begin(), order.end(), from);
    int start = it == order.end() ? (forward ? -1 : n) : int(it - order.begin());
    for (int step = 1; step <= n; ++step) {
        const int i = ((start + (forward ? step : -step)) % n + n) % n;
        Control* c = order[std::size_t(i)];
        if (c->CanFocus() && (!tabStopsOnly || c->TabStop())) return c;
    }
    return nullptr;
}

Button* Form::EmphasisButton() const {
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
    if (app && app->Capture() == &c) app->ReleaseCapture();
    // Controls go newest first, so the search starts from the end.
    const auto it = std::find(controls_.rbegin(), controls_.rend(), &c);
    if (it != controls_.rend()) controls_.erase(std::next(it).base());
    InvalidateControlArea(c.Bounds());
}

// A focused control that is hidden or disabled passes the focus on.
void Form::ControlLostAbility(Control& c) {
    Application* app = App();
    if (app && app->Capture() == &c) c.CancelMode();
    if (activeControl_ != &c) return;
    Control* next = NextInFocusOrder(&c, true, false);
    FocusControl(next == &c ? nullptr : next);
    if (activeControl_ == &c) {
        activeControl_ = nullptr;
        c.FocusChanged(false);
    }
}

// --- painting --------------------------------------------------------------

void Form::InvalidateRect(Rect r) {
    if (handle_ == kNoWindow) return;
    dirty_ = Union(dirty_, Intersect(r, pixels_.Bounds()));
}

void Form::Invalidate() { InvalidateRect(pixels_.Bounds()); }

void Form::InvalidateControlArea(Rect r) {
    const Point at = scroll_.Position();
    InvalidateRect({r.left - at.x, r.top - at.y, r.width, r.height});
}

void Form::PaintPending() {
    if (!visible_ || Destroying()) return;
    const Point before = scroll_.Position();
    UpdateScrolling();
    if (scroll_.Position() != before) Invalidate();
    const Rect area = Intersect(dirty_, pixels_.Bounds());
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
    paintEmphasis_.reset();
    scroll_.Paint(p);
    App()->GetHost().Present(handle_, pixels_);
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

void Form::MouseMessage(const Message& m) {
    const Point client = PointFromParam(m.lParam);
    UpdateScrolling();
    const Point at = scroll_.Position();
    const Point p{client.x + at.x, client.y + at.y};   // in the controls' coordinates
    Application& app = *App();
    if (Control* captured = app.Capture()) {
        if (&captured->ParentForm() != this) return;
        if (m.code == WM_MOUSEMOVE) captured->MouseMove(p);
        else if (m.code == WM_LBUTTONUP) captured->MouseUp(p);
        return;
    }
    if (m.code != WM_LBUTTONDOWN) return;
    // A press in an inactive window activates it first, as a window manager does.
    if (!active_) app.ActivateForm(*this);
    if (scroll_.Press(client)) {
        if (scroll_.Position() != at) Invalidate();
        return;
    }
    Control* hit = ControlAt(p);
    if (hit && hit->Enabled()) hit->MouseDown(p);
}

void Form::HandleMessage(const Message& m) {
    switch (m.code) {
        case WM_ACTIVATE:
            if (m.wParam != 0) App()->FormActivated(*this);
            else App()->FormDeactivated(*this);
            break;
        case WM_CLOSE:
            Close();
            break;
        case WM_PAINT:
            Invalidate();
            break;
        case WM_SIZE: {
            const Point s = PointFromParam(m.lParam);
            ResizeClient({s.x, s.y}, false);
            break;
        }
        case WM_CANCELMODE:
            CancelCapture();
            break;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (activeControl_) activeControl_->KeyDown(std::uint32_t(m.wParam), m.modifiers, m.repeat);
            break;
        case WM_KEYUP:
        case WM_SYSKEYUP:
            if (activeControl_) activeControl_->KeyUp(std::uint32_t(m.wParam), m.modifiers);
            break;
        case WM_CHAR: {
            char key = char(m.wParam);
            if ((keyPreview_ || !activeControl_) && OnKeyPress) {
                KeyPressEvent preview = OnKeyPress;
                preview(this, key);
            }
            if (key != 0 && activeControl_) activeControl_->KeyPress(key);
            break;
        }
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
            MouseMessage(m);
            break;
        default:
            break;
    }
}

}  // namespace platform
