#pragma once
// The messages every windowing host makes alike from what its window system
// told it, so that the program sees the same keys and answers whichever
// host runs it.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/hostapi/Message.h"
#include "platform/hostapi/MessageQueue.h"
#include "platform/hostapi/SelectionAnswers.h"

namespace platform {

// A message to `target` with the window system's `time` of what caused it
// and the pointer's place then: what every message a host makes begins as.
Message StampedMessage(WindowHandle target, std::uint32_t code, std::uint32_t time, Point cursor);

// A key as a host has read it: the program's terms, and the window system's
// own names passed through for what watches the keyboard.
struct KeyStroke {
    std::uint32_t virtualKey = 0;  // 0: the key has none
    bool down = false;
    bool repeat = false;
    bool alt = false;
    std::uint8_t character = 0;  // what the layout types, 0 for none
    std::uint8_t modifiers = 0;
    std::uint32_t keySymbol = 0;
    std::uint16_t keyCode = 0;
    std::uint16_t keyState = 0;
};

// The message for `key`, addressed and stamped as `stamp`: a key-down or
// key-up (the system ones while Alt is held, or for the menu key itself),
// or, for a key with no virtual key, the character it types as WM_CHAR or
// WM_SYSCHAR; nothing for such a key that types nothing or goes up.
std::optional<Message> KeyMessage(const KeyStroke& key, const Message& stamp);

// Each answer in `ready` (a host's selections' TakeReady), as
// WM_SELECTIONTEXT to the form that asked, with the request in wParam and
// `stamp`'s time and cursor.  Returns how many it posted.
int PostSelectionAnswers(const std::vector<SelectionAnswers::Ready>& ready, MessageQueue& queue, const Message& stamp);

}  // namespace platform
