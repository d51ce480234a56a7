#pragma once
// A reference to a form that does not own it and cannot dangle: it holds the
// form's handle, and a handle of a destroyed form resolves to nothing
// (handles are never reused).

#include "platform/forms/Application.h"
#include "platform/forms/Form.h"

namespace platform {

template <class T>
class FormRef {
public:
    FormRef() = default;
    FormRef(T& form) : app_(form.App()), handle_(form.Handle()) {}  // NOLINT: refers, like a pointer

    // The form, or null once it has been destroyed (or when it never was set).
    T* Get() const { return app_ ? dynamic_cast<T*>(app_->FindForm(handle_)) : nullptr; }
    WindowHandle Handle() const { return handle_; }

private:
    Application* app_ = nullptr;
    WindowHandle handle_ = kNoWindow;
};

}  // namespace platform
