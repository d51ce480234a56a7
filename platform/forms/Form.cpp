/*
 * Carries a form from building through showing and hiding to its removal from the application.
 * Load hands the layout to a FormBuilder, which calls back into Enrol for the name, handle and
 * role and, near the end, into OpenHostWindow; the creation handler runs after that. Destruction
 * passes through PrepareDestroy to Retire, which hides the form, announces its end and gives up
 * the handle.
 */
#include "platform/forms/Form.h"

#include <cassert>
#include <new>

#include "platform/forms/Application.h"
#include "platform/forms/FormBuilder.h"
#include "platform/forms/FormScrolling.h"
#include "platform/hostapi/Host.h"
#include "platform/layout/FormLayout.h"
#include "platform/layout/ReadError.h"

namespace platform {

Form::Form(Component& owner)
    : Component(&owner), role_(WindowRole::Owned), scrolling_(std::make_unique<FormScrolling>()) {
    assert(owner.App() && "a form belongs to an application");
}

Form::~Form() {
    // Only a form that never finished building gets here without being
    // taken out of service first; its class is gone, so no handler runs.
    inDestructor_ = true;
    Form::PrepareDestroy();
    DestroyComponents();
}

void Form::PrepareDestroy() {
    if (Destroying()) return;
    Component::PrepareDestroy();
    if (OnDestroy && !inDestructor_) {
        // The handler is copied first, so it may reassign OnDestroy while it runs.
        NotifyEvent handler = OnDestroy;
        App()->Guarded([&] { handler(this); });
    }
    Retire();
}

// --- building -------------------------------------------------------------------

void Form::RegisterHandler(const std::string& name, NotifyEvent handler) { handlers_[name] = std::move(handler); }

void Form::RegisterHandler(const std::string& name, KeyPressEvent handler) { handlers_[name] = std::move(handler); }

void Form::LoadFromResource(std::string_view resourceName) { Load(LoadFormLayout(resourceName)); }

void Form::Load(const FormLayout& layout) {
    NotifyEvent onCreate;
    try {
        onCreate = FormBuilder(*this).Build(layout);
    } catch (const std::bad_alloc&) {
        // Running out of memory is reported as a reading error of this layout; other exceptions
        // from the builder pass through unchanged.
        ThrowReadError(source_, 0, "not enough memory to build the window");
    }
    // This stands outside the try, so an error in the handler is not taken for a reading error.
    // The result of Guarded is ignored and the form stays built.
    if (onCreate) App()->Guarded([&] { onCreate(this); });
}

// Dialog boxes take no part in the naming.
void Form::Enrol(std::string_view name) {
    Application& app = *App();
    if (role_ != WindowRole::Dialog) SetName(app.UniqueFormName({}, name));
    handle_ = app.RegisterForm({}, *this);
    // The main form is asked for after registration, because registering may be what makes this
    // form the main one.
    if (role_ != WindowRole::Dialog && app.MainForm() == this) role_ = WindowRole::Main;
}

void Form::OpenHostWindow(const HostWindowOptions& options) {
    Application& app = *App();
    app.GetHost().CreateWindow(handle_, options);
    // Set once CreateWindow has returned, so that Retire does not destroy a host window whose
    // creation threw.
    hostWindow_ = true;
    if (auto memory = app.GetHost().WindowMemory(handle_, client_))
        pixels_.Resize(client_.width, client_.height, color_, std::move(memory));
    if (!app.Icon().Empty()) app.GetHost().SetIcon(handle_, app.Icon());
    app.FormWindowCreated({}, *this);
}

// Takes the form out of the application: hidden, its handle dead, its name free.
void Form::Retire() {
    if (retired_) return;
    // Set before the work below, so a nested call returns at once.
    retired_ = true;
    Application* app = App();
    // Hiding comes first because it passes the handle to the host and the application, which must
    // still know it.
    if (visible_) Hide();
    if (handle_ != kNoWindow) {
        app->Notify(FormEvent{FormEvent::Kind::Destroyed, *this});
        if (hostWindow_) app->GetHost().DestroyWindow(handle_);
        app->UnregisterForm({}, *this);
    }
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
        // The flag changes before the calls below, so code they reach already sees the form as
        // visible. A form already shown skips this block and is just activated.
        visible_ = true;
        app.GetHost().Show(handle_);
        Invalidate();
        app.Notify(FormEvent{FormEvent::Kind::Shown, *this});
    }
    app.ActivateForm({}, *this);
}

void Form::Hide() {
    if (!visible_) return;
    visible_ = false;
    Application& app = *App();
    CancelCapture();
    app.GetHost().Hide(handle_);
    app.FormHidden({}, *this);
    app.Notify(FormEvent{FormEvent::Kind::Hidden, *this});
}

void Form::Close() {
    if (modal_) {
        // A result set earlier, say by a button, is kept. The form is not hidden here; the modal
        // loop ends on the result.
        if (modalResult_ == ModalResult::None) modalResult_ = ModalResult::Cancel;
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
    // An unchanged state sends no notification.
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (!enabled_) CancelCapture();
    App()->Notify(FormEvent{FormEvent::Kind::EnabledChanged, *this});
}

}  // namespace platform
