#pragma once
// Makes an application's windows and controls accessible through Microsoft
// Active Accessibility, which NVDA, JAWS and Narrator read: each window
// answers the window system's request for its client object with the tree's
// object for that window, and the tree's changes are told as WinEvents.
// Everything runs on the GUI thread: the requests come through the host's
// window procedure, and COM calls a client makes from another process are
// delivered there too, between messages.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "a11y/AccessibleTree.h"
#include "msaa/Session.h"
#include "platform/hostapi/Host.h"

namespace platform {
class Application;
}

namespace msaa {

class Bridge {
public:
    Bridge(platform::Application& app, platform::Host& host, std::string applicationName);
    ~Bridge();
    Bridge(const Bridge&) = delete;
    Bridge& operator=(const Bridge&) = delete;

    a11y::AccessibleTree& Tree() { return tree_; }
    // The answer to a request for a window's object: an LRESULT for the
    // client area, nothing for any other object (the window system's own).
    std::optional<std::intptr_t> Answer(const platform::Host::AccessibleObjectRequest& request);
    // The client object of a window as a client in this process gets it
    // (an IAccessible with one reference for the caller), or null.
    void* ObjectOfWindow(platform::WindowHandle window);

private:
    void OnEvent(const a11y::Event& e);
    void Notify(unsigned long event, a11y::Id source);

    a11y::AccessibleTree tree_;
    platform::Host* host_;
    std::shared_ptr<Session> session_;
    bool comStarted_ = false;
};

}  // namespace msaa
