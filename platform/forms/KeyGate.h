#pragma once
// Where the loop holds keys while its key filter is asked about them.  One
// key is asked about at a time; the keys and clicks that come meanwhile wait
// behind it in their order, and go on (the next key asked about in its
// turn) once it is answered.  Without a filter it holds nothing and costs a
// test of a pointer.

#include <chrono>
#include <deque>

#include "platform/hostapi/Message.h"
#include "platform/hostapi/MessageQueue.h"

namespace platform {

class KeyFilter;

class KeyGate {
public:
    // Null: no filter; what was held goes back to the queue's front in its order.
    void SetFilter(KeyFilter* filter, MessageQueue& queue);
    KeyFilter* Filter() const { return filter_; }

    // Whether the gate keeps `m`: a key the filter asks about, or input behind one.
    bool HoldBack(const Message& m) { return filter_ != nullptr && !m.filtered && Hold(m); }
    // The answer about the key asked about: consumed, it is dropped; else it
    // goes back to the queue's front, and with it the input behind it up to
    // the next key the filter asks about.
    void Answer(bool consumed, MessageQueue& queue);
    bool Holding() const { return !held_.empty(); }

    static bool IsFilteredKey(std::uint32_t code) {
        return code == WM_KEYDOWN || code == WM_KEYUP || code == WM_SYSKEYDOWN || code == WM_SYSKEYUP;
    }

private:
    struct Held {
        Message message;
        std::chrono::steady_clock::time_point since;
    };
    bool Hold(const Message& m);
    void Release(std::deque<Held>& going, MessageQueue& queue);

    KeyFilter* filter_ = nullptr;
    std::deque<Held> held_;  // the key asked about first
};

}  // namespace platform
