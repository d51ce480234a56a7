#pragma once
// The live forms of an application, by handle: which exist, which is the
// main form, which is active and in what order they were.  Handles are never
// reused, so a handle of a destroyed form finds nothing.  Every walk goes
// over handles and resolves each one when it comes to it: a form destroyed
// by an earlier step of the walk is skipped, never touched.

#include <string>
#include <string_view>
#include <vector>

#include "platform/hostapi/Message.h"

namespace platform {

class Form;

class FormRegistry {
public:
    // Handles are given out from `first` on.
    explicit FormRegistry(WindowHandle first) : next_(first) {}

    // A new handle for f, which stays registered until Remove.
    WindowHandle Add(Form& f);
    void Remove(WindowHandle h);
    // The form, or null for a handle that is not (or no longer) registered.
    Form* Find(WindowHandle h) const;
    bool Empty() const { return entries_.empty(); }

    // The live forms in creation order, as they are now.
    std::vector<WindowHandle> Handles() const;
    std::vector<Form*> Forms() const;
    // Calls fn(Form&) on each form registered now that is still registered when its turn comes.
    template <class Fn>
    void ForEach(Fn&& fn) const {
        for (WindowHandle h : Handles())
            if (Form* f = Find(h)) fn(*f);
    }

    WindowHandle Main() const { return main_; }
    void SetMain(WindowHandle h) { main_ = h; }

    // `base`, or with "_1", "_2", ... the first name no live form has (compared without case).
    std::string UniqueName(std::string_view base) const;

    WindowHandle Active() const { return active_; }
    // h becomes the active form, the most recently active of all.
    void SetActive(WindowHandle h);
    void ClearActive() { active_ = kNoWindow; }
    // Most recently active first.
    std::vector<WindowHandle> ActivationOrder() const { return {activation_.rbegin(), activation_.rend()}; }

private:
    struct Entry {
        WindowHandle handle;
        Form* form;
    };

    std::vector<Entry> entries_;            // creation order
    std::vector<WindowHandle> activation_;  // most recently active last
    WindowHandle active_ = kNoWindow;
    WindowHandle main_ = kNoWindow;
    WindowHandle next_;
};

}  // namespace platform
