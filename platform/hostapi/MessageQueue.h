#pragma once
// The GUI thread's message queue.  Hosts only post; the application's loop takes.

#include <deque>
#include <optional>

#include "platform/hostapi/Message.h"

namespace platform {

class MessageQueue {
public:
    void Post(const Message& m) { queue_.push_back(m); }
    // Ahead of everything queued: the character a key-down translates into
    // is taken right after that key-down, before later input.
    void PostNext(const Message& m) { queue_.push_front(m); }
    void PostQuit(int exitCode = 0) { queue_.push_back(MessageFor(kNoWindow, WM_QUIT, std::uint64_t(exitCode))); }
    // Takes the next message without waiting.
    std::optional<Message> Take() {
        if (queue_.empty()) return std::nullopt;
        Message m = queue_.front();
        queue_.pop_front();
        return m;
    }
    bool Empty() const { return queue_.empty(); }

private:
    std::deque<Message> queue_;
};

}  // namespace platform
