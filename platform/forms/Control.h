#pragma once
// A control on a form: a rectangle in the form's client area that paints
// itself and may take the keyboard focus and the mouse.  The hooks do nothing
// by default, so a control overrides only what it handles.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/forms/Component.h"
#include "platform/forms/FormObserver.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Painter.h"

namespace platform {

class Form;

// Event handlers take the component the event fired on (may be null when a
// handler is called directly); a key-press handler may replace or consume
// (set to 0) the character.
using NotifyEvent = std::function<void(Component* sender)>;
using KeyPressEvent = std::function<void(Component* sender, char& key)>;

class Control : public Component {
public:
    explicit Control(Form& form);
    ~Control() override;

    Form& ParentForm() const { return *form_; }

    Rect Bounds() const { return bounds_; }
    void SetBounds(Rect r);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    void Show() { SetVisible(true); }
    void Hide() { SetVisible(false); }
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled);

    int TabOrder() const { return tabOrder_; }  // -1: not in the focus order
    void SetTabOrder(int order) { tabOrder_ = order; }
    bool TabStop() const { return tabStop_; }
    void SetTabStop(bool stop) { tabStop_ = stop; }

    // The control's own font, or the form's while it has none.
    const Font& EffectiveFont() const;
    bool HasOwnFont() const { return font_.has_value(); }
    void SetFont(const Font& font);

    // What assistive technology calls the control where its caption or
    // picture does not say it in words; empty: the caption.
    const std::string& AccessibleName() const { return accessibleName_; }
    void SetAccessibleName(std::string name) { accessibleName_ = std::move(name); }

    // Whether the keyboard focus can rest on it now.
    virtual bool CanFocus() const;
    bool Focused() const;
    // Drawn on the form's surface behind every windowed control (labels, pictures).
    virtual bool IsGraphic() const { return false; }
    // Its paint sets every pixel of its bounds whatever lay there: what is
    // behind it need not be painted first.
    virtual bool Opaque() const { return false; }

    void Invalidate();

    // Called by the form.  Points are in the form's client coordinates.
    virtual void Paint(Painter& p) = 0;
    virtual void MouseDown(Point) {}
    virtual void MouseMove(Point) {}
    virtual void MouseUp(Point) {}
    virtual void CancelMode() {}
    virtual void KeyDown(std::uint32_t /*vk*/, std::uint8_t /*modifiers*/, bool /*repeat*/) {}
    virtual void KeyUp(std::uint32_t /*vk*/, std::uint8_t /*modifiers*/) {}
    virtual void KeyPress(char& /*key*/) {}
    virtual void FocusChanged(bool /*focused*/) { Invalidate(); }

protected:
    void PrepareDestroy() override;
    // Tells the application's observer.
    void Changed(ControlEvent::Kind kind, std::string_view previous = {});
    // The face of EffectiveFont(), from the application's font engine.
    std::shared_ptr<const FontFace> OpenFace() const;

private:
    Form* form_;
    Rect bounds_;
    bool visible_ = true;
    bool enabled_ = true;
    int tabOrder_ = -1;
    bool tabStop_ = false;
    std::optional<Font> font_;
    std::string accessibleName_;
};

}  // namespace platform
