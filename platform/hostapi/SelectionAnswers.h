#pragma once
// What a host's selection requests brought, kept for the form that asked
// until it takes the answer (Host::TakeSelectionText), and the list of those
// still to be announced with WM_SELECTIONTEXT, in the order they came.

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "platform/hostapi/Host.h"

namespace platform {

class SelectionAnswers {
public:
    struct Ready {
        WindowHandle requester = kNoWindow;
        std::uint32_t request = 0;
    };

    void Store(WindowHandle requester, std::uint32_t request, SelectionText text) {
        answers_[request] = std::move(text);
        ready_.push_back({requester, request});
    }
    // The answers stored since the last call, to be announced.
    std::vector<Ready> TakeReady() { return std::exchange(ready_, {}); }
    // The answer to a request, once; nothing for one unknown or taken.
    SelectionText Take(std::uint32_t request) {
        auto it = answers_.find(request);
        if (it == answers_.end()) return {};
        SelectionText answer = std::move(it->second);
        answers_.erase(it);
        return answer;
    }

private:
    std::map<std::uint32_t, SelectionText> answers_;
    std::vector<Ready> ready_;
};

}  // namespace platform
