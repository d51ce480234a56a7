/*
 * Keeps the live forms in a list sorted by handle, with a separate list of handles for the order
 * of activation. Add appends under a rising handle, Find searches by halves, and Remove takes a
 * form out of both lists. The registry stores plain pointers, so a form must be removed before it
 * is destroyed.
 */
#include "platform/forms/FormRegistry.h"

#include <algorithm>

#include "base/CaseBlind.h"
#include "platform/forms/Form.h"

namespace platform {

WindowHandle FormRegistry::Add(Form& f) {
    const WindowHandle h = next_++;
    entries_.push_back({h, &f});
    return h;
}

void FormRegistry::Remove(WindowHandle h) {
    // Erasing keeps the order of the rest, which Find relies on. next_ is left alone, so the
    // handle is not given out again.
    std::erase_if(entries_, [h](const Entry& e) { return e.handle == h; });
    std::erase(activation_, h);
    if (active_ == h) active_ = kNoWindow;
    if (main_ == h) main_ = kNoWindow;
}

// Handles are given out rising and entries_ keeps creation order, so it is
// sorted by handle: a walk over hundreds of forms finds each in a few steps.
Form* FormRegistry::Find(WindowHandle h) const {
    if (h == kNoWindow) return nullptr;
    const auto it = std::lower_bound(entries_.begin(), entries_.end(), h,
                                     [](const Entry& e, WindowHandle x) { return e.handle < x; });
    // The search stops at the first handle not below h, which may be another form's: among 1, 2
    // and 5, asking for 3 stops at 5 and gives null.
    return it != entries_.end() && it->handle == h ? it->form : nullptr;
}

std::vector<WindowHandle> FormRegistry::Handles() const {
    std::vector<WindowHandle> handles;
    handles.reserve(entries_.size());
    for (const Entry& e : entries_) handles.push_back(e.handle);
    return handles;
}

std::vector<Form*> FormRegistry::Forms() const {
    std::vector<Form*> forms;
    forms.reserve(entries_.size());
    for (const Entry& e : entries_) forms.push_back(e.form);
    return forms;
}

std::string FormRegistry::UniqueName(std::string_view base) const {
    if (base.empty()) return {};
    auto taken = [&](std::string_view name) {
        return std::any_of(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return base::SameNameNoCase(e.form->Name(), name); });
    };
    if (!taken(base)) return std::string(base);
    // With "Form" and "form_1" taken, the base "Form" gives "Form_2".
    for (int n = 1;; ++n) {
        std::string candidate = std::string(base) + "_" + std::to_string(n);
        if (!taken(candidate)) return candidate;
    }
}

void FormRegistry::SetActive(WindowHandle h) {
    active_ = h;
    // Erased first so that h is listed once: activating 1 in 1, 2, 3 gives 2, 3, 1.
    std::erase(activation_, h);
    activation_.push_back(h);
}

}  // namespace platform
