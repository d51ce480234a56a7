#pragma once
// The keyboard as assistive technology sees it: while a watch is on, every
// key-down and key-up the application gets is offered to it first, as a
// KeyEvent, and the loop holds the key until the answer says whether the
// technology kept it (then the application never sees it, nor the character
// it would type).  The event is the program's own terms and the names the
// windowing system gave, untouched: what a protocol makes of them is the
// protocol's business (atspi/KeyEvents.h).

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/hostapi/KeyFilter.h"

namespace platform {
class Application;
}

namespace a11y {

struct KeyEvent {
    bool pressed = true;
    std::uint32_t virtualKey = 0;  // platform::VK_*
    std::uint8_t character = 0;    // the printable Latin-1 character the key gives; 0 for none
    std::uint8_t modifiers = 0;    // platform::kMod* held
    std::uint32_t time = 0;        // milliseconds
    std::string text = {};         // UTF-8, what a key-down types; empty for the other keys
    // The windowing system's own names of the key (platform::Message's
    // keySymbol, keyCode and keyState); 0 where the host gave none.
    std::uint32_t systemSymbol = 0;
    std::uint16_t systemCode = 0;
    std::uint16_t systemState = 0;
};

// The event for a key message.
KeyEvent KeyEventOf(const platform::Message& key);

class KeyWatch final : public platform::KeyFilter {
public:
    // `ask` hands the question on and returns true, or returns false when
    // it cannot be asked now (the key goes on at once); it must not wait.
    // `heldSince`: when the loop took the key in (KeyFilter::Ask).
    using Question = std::function<bool(const KeyEvent&, std::chrono::steady_clock::time_point heldSince)>;
    KeyWatch(platform::Application& app, Question ask);
    ~KeyWatch() override;
    KeyWatch(const KeyWatch&) = delete;
    KeyWatch& operator=(const KeyWatch&) = delete;

    // On: the application's key filter.  Off: no filter, the held keys go on.
    void SetOn(bool on);
    bool On() const { return on_; }
    // The answer to the last question asked.
    void Answer(bool consumed);

    bool Ask(const platform::Message& key, std::chrono::steady_clock::time_point heldSince) override;

private:
    platform::Application* app_;
    Question ask_;
    bool on_ = false;
};

}  // namespace a11y
