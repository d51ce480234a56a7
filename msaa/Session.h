#pragma once
// What every accessible object a client holds shares with the bridge: the
// tree while the bridge lives, and the host's names of the windows.  A
// client may keep an object past the program's windows, and past the
// bridge itself: then the tree is gone and the object says it is
// disconnected.

#include <cstdint>

#include "a11y/AccessibleTree.h"

namespace platform {
class Host;
}

namespace msaa {

struct Session {
    a11y::AccessibleTree* tree = nullptr;  // null once the bridge is gone
    platform::Host* host = nullptr;
};

}  // namespace msaa
