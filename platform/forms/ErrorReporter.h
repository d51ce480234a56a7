#pragma once
// The application's error reporting: the guard every handler runs in, and the
// two boxes an error is reported in.  While a box is up every other window is
// disabled; afterwards they are enabled again, and the window that was active
// is active again.

#include <cstdint>
#include <functional>
#include <string_view>

#include "numbers/Exception.h"
#include "platform/hostapi/Message.h"

namespace platform {

class Application;
class FormRegistry;
class MessageLoop;
struct MessageBoxRequest;

class ErrorReporter {
public:
    ErrorReporter(Application& app, FormRegistry& forms, MessageLoop& loop);

    // Runs fn; an escaped numbers::Exception, or any other std::exception, is
    // reported in the error box and the floating-point settings are reset.
    // False if an error escaped.
    bool Guarded(const std::function<void()>& fn);

    // Report A: the modal box owned by the hidden window, captioned with the
    // title, the message and ".", the stop icon and OK.
    void ShowException(const numbers::Exception& e);
    // Report B: the unowned, task-modal "Application Error" box.
    void ShowApplicationError(const numbers::Exception& e, std::string_view modulePath, std::uintptr_t address);

private:
    void ShowBox(const MessageBoxRequest& request, WindowHandle transientFor);

    Application* app_;
    FormRegistry* forms_;
    MessageLoop* loop_;
};

}  // namespace platform
