/*
 * Describes key messages as KeyEvents and puts them to a callback while the watch is the
 * application's key filter. Ask passes a key on, and Answer later carries the verdict back to the
 * application.
 */
#include "a11y/KeyWatch.h"

#include "base/Latin1.h"
#include "platform/forms/Application.h"

namespace a11y {

KeyEvent KeyEventOf(const platform::Message& key) {
    KeyEvent e;
    e.pressed = key.code == platform::WM_KEYDOWN || key.code == platform::WM_SYSKEYDOWN;
    e.virtualKey = std::uint32_t(key.wParam);
    if (base::IsPrintableLatin1(key.character)) e.character = key.character;
    e.modifiers = key.modifiers;
    e.time = key.time;
    // Only a key-down types; Latin-1 0xE9 becomes the two bytes C3 A9.
    if (e.pressed && e.character != 0) e.text = base::Utf8OfLatin1(std::string(1, char(e.character)));
    e.systemSymbol = key.keySymbol;
    e.systemCode = key.keyCode;
    e.systemState = key.keyState;
    return e;
}

KeyWatch::KeyWatch(platform::Application& app, Question ask) : app_(&app), ask_(std::move(ask)) {}

// Withdraws the filter, so the application keeps no pointer to a dead watch.
KeyWatch::~KeyWatch() { SetOn(false); }

void KeyWatch::SetOn(bool on) {
    if (on == on_) return;
    on_ = on;
    app_->SetKeyFilter(on ? this : nullptr);
}

void KeyWatch::Answer(bool consumed) {
    // An answer arriving after the watch is off is dropped.
    if (on_) app_->AnswerKey(consumed);
}

bool KeyWatch::Ask(const platform::Message& key, std::chrono::steady_clock::time_point heldSince) {
    return ask_(KeyEventOf(key), heldSince);
}

}  // namespace a11y
