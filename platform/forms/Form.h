#pragma once
// A top-level window built from a layout resource.  A form class registers
// its handlers (and, if it likes, its control fields) by name, then calls
// Load(); the layout's names are looked up while the form is built, so a
// layout naming a handler the class lacks is a reading error, not a crash.
//
//   class TTest : public platform::Form {
//   public:
//       explicit TTest(platform::Component& owner) : Form(owner) {
//           RegisterHandler("OkClick", &TTest::OkClick);
//           BindField("Ok", Ok);
//           LoadFromResource("test.toml");
//       }
//       platform::Button* Ok = nullptr;
//       void OkClick(platform::Component* sender);
//   };

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/forms/Badge.h"
#include "platform/forms/Component.h"
#include "platform/forms/Control.h"
#include "platform/forms/EditCommands.h"
#include "platform/forms/FormMessage.h"
#include "platform/forms/ModalResult.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/PixelBuffer.h"
#include "platform/hostapi/Message.h"

namespace platform {

class Application;
class Button;
class FormBuilder;
class FormScrolling;
class MessageLoop;
struct FormLayout;
struct FrameExtents;
struct HostWindowOptions;
enum class WindowRole;  // Main, Owned or Dialog (platform/hostapi/Host.h)

class Form : public Component {
public:
    explicit Form(Component& owner);
    ~Form() override;

    // --- building -------------------------------------------------------
    void RegisterHandler(const std::string& name, NotifyEvent handler);
    void RegisterHandler(const std::string& name, KeyPressEvent handler);
    template <class T>
    void RegisterHandler(const std::string& name, void (T::*method)(Component*)) {
        T* self = static_cast<T*>(this);
        RegisterHandler(name, NotifyEvent([self, method](Component* s) { (self->*method)(s); }));
    }
    template <class T>
    void RegisterHandler(const std::string& name, void (T::*method)(Component*, char&)) {
        T* self = static_cast<T*>(this);
        RegisterHandler(name, KeyPressEvent([self, method](Component* s, char& k) { (self->*method)(s, k); }));
    }
    // Sets `field` to the control of that name (and kind) when the form is built.
    template <class T>
    void BindField(const std::string& name, T*& field) {
        fields_.push_back({name, [&field](Control* c) {
                               T* typed = dynamic_cast<T*>(c);
                               if (typed) field = typed;
                               return typed != nullptr;
                           }});
    }

    // Builds the form, hidden (see FormBuilder): name and title, properties,
    // controls, handlers, the density scaling, the host window; then the
    // creation handler runs, inside a guard of its own (an error is reported
    // and creation goes on).
    void Load(const FormLayout& layout);
    void LoadFromResource(std::string_view resourceName);

    // --- identity -------------------------------------------------------
    WindowHandle Handle() const { return handle_; }
    WindowRole Role() const { return role_; }
    // Whether the host window has been made (Load makes it).
    bool HasWindow() const { return hostWindow_; }
    const std::string& Title() const { return title_; }
    void SetTitle(std::string title);
    const std::string& Source() const { return source_; }

    // --- geometry -------------------------------------------------------
    Point Position() const { return position_; }  // outer top-left, screen pixels
    void SetPosition(Point outerTopLeft);
    Size ClientSize() const { return client_; }
    void SetClientSize(Size client);
    FrameExtents Frame() const;
    int OuterWidth() const;
    int OuterHeight() const;
    void SetOuterWidth(int width);
    void SetOuterHeight(int height);
    // The extent the controls need: the right and bottom edges of the visible ones.
    Size ContentExtent() const;
    // Sizeable forms show scroll bars where the client is smaller than the
    // controls; the view then starts at ScrollPosition() of the controls' area.
    bool HorzScrollBarShown() const;
    bool VertScrollBarShown() const;
    Point ScrollPosition() const;

    // The scale-by operation: controls (own fonts included) and client area
    // by M/D, then the form font; the position stays.
    void ScaleBy(int m, int d);

    // --- appearance -----------------------------------------------------
    Color GetColor() const { return color_; }
    void SetColor(Color c);
    const Font& GetFont() const { return font_; }
    void SetFont(const Font& f);

    // --- state ----------------------------------------------------------
    bool Visible() const { return visible_; }
    void Show();  // visible, in front, active
    void Hide();
    // The close request: a modal form ends its loop, the main form posts the
    // quit message, any other form hides.
    void Close();
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool Active() const { return active_; }
    bool KeyPreview() const { return keyPreview_; }
    void SetKeyPreview(bool p) { keyPreview_ = p; }

    // --- controls and focus ---------------------------------------------
    const std::vector<Control*>& Controls() const { return controls_; }
    Control* FindControl(std::string_view name) const;  // names compared without case
    Control* ActiveControl() const { return activeControl_; }
    // Moves the focus; false when the control cannot take it.
    bool FocusControl(Control* c);
    // Controls with a tab order, ascending (creation order among equals).
    std::vector<Control*> FocusOrder() const;
    // The next control after `from` that can take the focus (the first when
    // `from` is not in the order), wrapping; null when there is none.
    Control* NextInFocusOrder(Control* from, bool forward, bool tabStopsOnly) const;
    // The button Enter clicks and the default-button emphasis marks: the
    // focused button, or while no button has the focus the Default one.
    Button* EmphasisButton() const;
    Button* CancelButton() const;

    // The form's own key-press handler; sees characters first when KeyPreview is on.
    KeyPressEvent OnKeyPress;
    // Copy and paste by the desktop's keys and middle button (EditCommands.h),
    // whichever control has the focus; unset, those keys are ordinary keys.
    std::function<void(EditCommand)> OnEditCommand;
    // Runs when the form is destroyed, after the forms it owns are gone.
    NotifyEvent OnDestroy;

    // --- modal ----------------------------------------------------------
    // None while a modal form runs; what ends it otherwise.  The close box gives Cancel.
    platform::ModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(platform::ModalResult r) { modalResult_ = r; }

    // --- painting -------------------------------------------------------
    void InvalidateRect(Rect r);
    void Invalidate();
    // Paints what changed since the last time, in one pass, and presents it.
    void PaintPending();
    const PixelBuffer& Pixels() const { return pixels_; }

    // Dispatches one message the loop delivers here, by its type.
    virtual void Dispatch(const FormMessage& m);

    // --- the platform's own calls, each for the one class that makes them ---
    // The application's side of activation.
    void Activated(Badge<Application>);
    void Deactivated(Badge<Application>);
    // The loop's side of a modal loop.
    void ModalBegin(Badge<MessageLoop>) {
        modal_ = true;
        modalResult_ = platform::ModalResult::None;
    }
    void ModalEnd(Badge<MessageLoop>) { modal_ = false; }

protected:
    // Drawn over the background, behind the controls.
    virtual void PaintClient(Painter&) {}
    void SetWindowRole(WindowRole role) { role_ = role; }
    // The window a dialog stays in front of (default: the main form).
    void SetTransientFor(WindowHandle w) { transientFor_ = w; }
    void PrepareDestroy() override;

private:
    friend class Control;
    friend class FormBuilder;
    bool CoveredByOpaqueControl(const Painter& view, Rect area) const;
    void ControlRetired(Control& c);
    void ControlLostAbility(Control& c);
    // A rectangle in the controls' coordinates, which scrolling shifts.
    void InvalidateControlArea(Rect r);
    // Lays the scroll bars out for the controls and the client; true when the view moved.
    bool UpdateScrolling() const;

    using Handler = std::variant<NotifyEvent, KeyPressEvent>;
    struct FieldBinding {
        std::string name;
        std::function<bool(Control*)> assign;
    };

    // For the builder: the name (unique among the forms), the handle and the
    // role of the form; a new control, made last; the host window.
    void Enrol(std::string_view name);
    template <class T>
    T& AddControl() {
        T& c = CreateFor<T>(*this);
        controls_.push_back(&c);
        relayout_ = true;
        WantPaint();
        return c;
    }
    void OpenHostWindow(const HostWindowOptions& options);
    void ScaleControlsAndClient(int m, int d);
    void ResizeClient(Size client, bool tellHost);
    void ResizePixels();
    void RealignLabels();
    void Receive(const KeyMessage& m);
    void Receive(const CharMessage& m);
    void Receive(const MouseMessage& m);
    void Receive(const WindowMessage& m);
    void Receive(const PaintMessage& m);
    // Ends the mouse capture when one of this form's controls holds it.
    void CancelCapture();
    Control* ControlAt(Point p) const;
    void Retire();

    WindowHandle handle_ = kNoWindow;
    WindowRole role_;
    std::optional<WindowHandle> transientFor_;
    std::string source_;
    std::string title_;
    Point position_;
    Size client_;
    std::unique_ptr<FormScrolling> scrolling_;
    Color color_ = SystemColors::kBtnFace;
    Font font_;
    bool keyPreview_ = false;
    bool visible_ = false;
    bool enabled_ = true;
    bool active_ = false;
    bool modal_ = false;
    platform::ModalResult modalResult_ = platform::ModalResult::None;
    bool hostWindow_ = false;
    bool retired_ = false;
    bool inDestructor_ = false;

    std::vector<Control*> controls_;  // creation order; owned through the component list
    Control* activeControl_ = nullptr;
    std::map<std::string, Handler> handlers_;
    std::vector<FieldBinding> fields_;

    PixelBuffer pixels_;
    Rect dirty_;
    bool relayout_ = true;      // the controls' extent or the client area may have changed
    bool paintWanted_ = false;  // the loop was told, and has not asked yet
    bool presented_ = false;    // a first frame went out
    // Tells the loop that PaintPending has something to do, once.
    void WantPaint();
    // Set while PaintPending runs: the button EmphasisButton names then.
    std::optional<Button*> paintEmphasis_;
};

}  // namespace platform
