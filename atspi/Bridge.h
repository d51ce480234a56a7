#pragma once
// Makes an application's windows and controls accessible over AT-SPI 2:
// the tree for its objects, the protocol on top, and the bus thread that
// finds and joins the accessibility bus when assistive technology is
// running, and again when it starts later.  The GUI thread's part runs in
// the loop's idle turns, woken by the bus thread through `wake`.
//
// While it serves, every key goes to the registry's listeners before the
// application sees it (a screen reader echoes it, or keeps it as a command).
// Until a reader is there it costs a sleeping thread and nothing else: no
// library is loaded, no bus is spoken to, no key is looked at.

#include <functional>
#include <memory>
#include <string>

#include "a11y/AccessibleTree.h"
#include "a11y/KeyWatch.h"
#include "atspi/AtspiObjects.h"
#include "atspi/BusWorker.h"

namespace platform {
class Application;
}

namespace atspi {

class Bridge {
public:
    // `wake` must be safe to call from any thread while the bridge exists.
    Bridge(platform::Application& app, std::string applicationName, ToolkitInfo toolkit, BusLocations where,
           std::function<void()> wake);
    ~Bridge();
    Bridge(const Bridge&) = delete;
    Bridge& operator=(const Bridge&) = delete;

    // Whether the program is on an accessibility bus now.
    bool Serving() const { return serving_; }
    a11y::AccessibleTree& Tree() { return tree_; }

    // The switch that keeps the bridge off: NO_AT_BRIDGE=1, as toolkits honour it.
    static bool TurnedOffByEnvironment();

private:
    void Service();
    void OnEvent(const a11y::Event& e);

    a11y::AccessibleTree tree_;
    AtspiObjects objects_;
    bool serving_ = false;
    std::unique_ptr<BusWorker> worker_;
    // On while serving: each key goes to the registry's listeners first.
    a11y::KeyWatch keys_;
};

}  // namespace atspi
