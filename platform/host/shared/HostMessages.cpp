#include "platform/host/shared/HostMessages.h"

namespace platform {

Message StampedMessage(WindowHandle target, std::uint32_t code, std::uint32_t time, Point cursor) {
    Message m;
    m.target = target;
    m.code = code;
    m.time = time;
    m.cursor = cursor;
    return m;
}

std::optional<Message> KeyMessage(const KeyStroke& key, const Message& stamp) {
    const bool system = key.alt || key.virtualKey == VK_MENU;
    Message m = stamp;
    if (key.virtualKey == 0) {
        // A key with no virtual key can still type a character.
        if (!key.down || key.character == 0) return std::nullopt;
        m.code = system ? WM_SYSCHAR : WM_CHAR;
        m.wParam = key.character;
        return m;
    }
    m.code = key.down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    m.wParam = key.virtualKey;
    m.lParam = MakeKeyParam(key.down, key.repeat, key.alt);
    m.character = key.character;
    m.modifiers = key.modifiers;
    m.repeat = key.repeat;
    m.keySymbol = key.keySymbol;
    m.keyCode = key.keyCode;
    m.keyState = key.keyState;
    return m;
}

int PostSelectionAnswers(const std::vector<SelectionAnswers::Ready>& ready, MessageQueue& queue, const Message& stamp) {
    int posted = 0;
    for (const SelectionAnswers::Ready& r : ready) {
        Message m = stamp;
        m.target = r.requester;
        m.code = WM_SELECTIONTEXT;
        m.wParam = r.request;
        queue.Post(m);
        ++posted;
    }
    return posted;
}

}  // namespace platform
