#pragma once
// Builds a form from its layout: name and title, properties, the controls
// with their handlers bound by name, the density scaling checked against the
// window limits before anything of that size exists, and the host window.
// Only a form makes one, while it loads.

#include <string>

#include "platform/forms/Control.h"
#include "platform/layout/FormLayout.h"

namespace platform {

class Form;

class FormBuilder {
public:
    // Everything loading does up to the creation handler, which it returns.
    NotifyEvent Build(const FormLayout& layout);

    // What the kinds of control use while they are made:
    // a new control of the form, made last;
    template <class T>
    T& NewControl();
    // the handler `name` registered for `where` (null: the form itself), of
    // the kind `Event`; none for an empty name;
    template <class Event>
    Event FindHandler(const std::string& name, const ControlLayout* where) const;
    // the layout's resource name, for messages; and the reading error at a line of it.
    const std::string& Source() const;
    [[noreturn]] void ReadError(int line, const std::string& what) const;

private:
    friend class Form;
    explicit FormBuilder(Form& form) : form_(form) {}

    void BuildControl(const ControlLayout& l);
    void BindFields() const;
    void ApplyDensityScaling(const FormLayout& l);
    void CheckScaledWithinLimits(int m, int d) const;
    void CheckFontHeight(int height, const std::string& whose) const;
    void OpenWindow(const FormLayout& l);

    Form& form_;
};

}  // namespace platform
