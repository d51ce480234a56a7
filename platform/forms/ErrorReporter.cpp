/*
 * Runs code under a guard and turns an exception that escapes it into a modal box. Guarded resets
 * the floating-point settings and passes the error to ShowException, which composes a request for
 * ShowBox; ShowApplicationError goes to ShowBox directly. ShowBox changes the state of the open
 * forms for as long as the box is up, and undoes that by handle afterwards.
 */
#include "platform/forms/ErrorReporter.h"

#include <string>
#include <vector>

#include "numbers/FloatingPointSettings.h"
#include "platform/forms/Application.h"
#include "platform/forms/ErrorReport.h"
#include "platform/forms/Form.h"
#include "platform/forms/FormRegistry.h"
#include "platform/hostapi/Host.h"
#include "platform/forms/MessageBoxForm.h"
#include "platform/forms/MessageLoop.h"

namespace platform {

ErrorReporter::ErrorReporter(Application& app, FormRegistry& forms, MessageLoop& loop)
    : app_(&app), forms_(&forms), loop_(&loop) {}

bool ErrorReporter::Guarded(const std::function<void()>& fn) {
    try {
        fn();
        return true;
    } catch (const numbers::Exception& e) {
        // An overflow leaves the unit's sticky flags set; the next calculation
        // must start from clean settings.
        numbers::ResetFloatingPointSettings();
        ShowException(e);
        return false;
    } catch (const std::exception& e) {
        // Not one of ours (out of memory, a library's own error): reported the
        // same way, so that no handler's failure ends the program.
        numbers::ResetFloatingPointSettings();
        ShowException(numbers::Exception(e.what()));
        return false;
    }
}

void ErrorReporter::ShowException(const numbers::Exception& e) {
    loop_->CancelCapture();
    // Without a main form, for instance while it is still being built, the box gets no window to
    // stay in front of.
    Form* main = forms_->Find(forms_->Main());
    ShowBox({app_->Handle(), app_->Title(), ExceptionBoxText(e.Message())}, main ? main->Handle() : kNoWindow);
}

void ErrorReporter::ShowApplicationError(const numbers::Exception& e, std::string_view modulePath,
                                         std::uintptr_t address) {
    ShowBox({kNoWindow, std::string(kApplicationErrorCaption),
             ApplicationErrorText(e.ClassName(), modulePath, address, e.Message())},
            kNoWindow);
}

void ErrorReporter::ShowBox(const MessageBoxRequest& request, WindowHandle transientFor) {
    const WindowHandle previouslyActive = forms_->Active();
    // Handles are kept, not pointers, because a form may be destroyed while the box is up. A form
    // that was already disabled is not recorded and so stays disabled afterwards.
    std::vector<WindowHandle> disabled;
    forms_->ForEach([&](Form& f) {
        if (f.Visible() && f.Enabled()) {
            f.SetEnabled(false);
            disabled.push_back(f.Handle());
        }
    });
    // The host may answer the request itself; otherwise a box form is made here, after the
    // disabling pass, so that it is not disabled with the others.
    if (!app_->GetHost().AnswerMessageBox(request)) {
        auto& box = app_->Create<MessageBoxForm>(request.caption, request.text, transientFor);
        const WindowHandle h = box.Handle();
        loop_->RunModal(box);
        // The box is looked up again because it may already be gone when the modal loop returns.
        if (Form* alive = forms_->Find(h)) alive->Destroy();
    }
    for (WindowHandle h : disabled)
        if (Form* f = forms_->Find(h)) f->SetEnabled(true);
    // Activation comes back after the enabling, and not to a form that was hidden or destroyed
    // meanwhile.
    if (Form* f = forms_->Find(previouslyActive); f && f->Visible()) app_->RestoreActivation({}, *f);
}

}  // namespace platform
