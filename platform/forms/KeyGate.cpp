/*
 * Holds input in held_ while its first entry, a key, awaits the filter's answer. Hold adds to it;
 * Answer settles the head and lets the rest go up to the next key asked about.
 */
#include "platform/forms/KeyGate.h"

#include "platform/hostapi/KeyFilter.h"

namespace platform {

void KeyGate::SetFilter(KeyFilter* filter, MessageQueue& queue) {
    filter_ = filter;
    if (!filter_) Release(held_, queue);
}

bool KeyGate::Hold(const Message& m) {
    const auto now = std::chrono::steady_clock::now();
    if (held_.empty()) {
        // An empty gate starts holding only for a key the filter takes up; everything else passes.
        if (!IsFilteredKey(m.code) || !filter_->Ask(m, now)) return false;
        held_.push_back({m, now});
        return true;
    }
    if (!IsKeyboardMessage(m.code) && !IsMouseMessage(m.code)) return false;
    held_.push_back({m, now});
    return true;
}

void KeyGate::Answer(bool consumed, MessageQueue& queue) {
    if (held_.empty()) return;
    std::deque<Held> going;
    if (!consumed) going.push_back(held_.front());
    held_.pop_front();
    while (!held_.empty()) {
        // The next key waits in its turn, at the head.
        const Held& next = held_.front();
        // Asked with the time the key arrived, not the present, so its wait behind others counts.
        if (IsFilteredKey(next.message.code) && filter_ && filter_->Ask(next.message, next.since)) break;
        going.push_back(held_.front());
        held_.pop_front();
    }
    Release(going, queue);
}

// Ahead of what came since, as the keys were typed before it.
void KeyGate::Release(std::deque<Held>& going, MessageQueue& queue) {
    // Posted last first, since each goes to the front: A, B, C are posted as C, B, A. The filtered
    // mark lets them pass HoldBack.
    for (auto it = going.rbegin(); it != going.rend(); ++it) {
        Message m = it->message;
        m.filtered = true;
        queue.PostNext(m);
    }
    going.clear();
}

}  // namespace platform
