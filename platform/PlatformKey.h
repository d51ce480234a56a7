#pragma once
// The pass key of the platform's internal calls: the application's side of
// forms, capture and deferred destruction.  Only the platform's own classes
// can make one, so a form class cannot call them, whatever it includes.

namespace platform {

class PlatformKey {
    PlatformKey() {}
    friend class Application;
    friend class Button;
    friend class Component;
    friend class ErrorReporter;
    friend class Form;
};

}  // namespace platform
