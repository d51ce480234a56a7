#pragma once
// Something outside the program that sees each key before the program does,
// and may keep it (an assistive technology taking its own commands).  The
// loop's KeyGate asks it and holds the key, and the input typed after it,
// until it answers.

#include <chrono>

#include "platform/hostapi/Message.h"

namespace platform {

class KeyFilter {
public:
    virtual ~KeyFilter() = default;
    // A key-down or key-up, in the order they come.  True: a question about
    // it is out, and the loop holds the key until the answer is given to
    // MessageLoop::AnswerKey; false: the key goes on now.  Never waits.
    // `heldSince`: when the loop took the key in, which is earlier than now
    // for one that waited behind another's question; what bounds how long
    // a key is held counts from then, so that keys typed faster than the
    // answers come never fall further and further behind.
    virtual bool Ask(const Message& key, std::chrono::steady_clock::time_point heldSince) = 0;
};

}  // namespace platform
