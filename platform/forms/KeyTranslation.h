#pragma once
// The keyboard translation: a key-down becomes a character message.  The
// character the keyboard layout gave comes with the key-down; the keys that
// give none of their own get the classic control characters.

#include <optional>

#include "platform/hostapi/Message.h"

namespace platform {

// WM_CHAR, or WM_SYSCHAR while Alt is held, for a WM_KEYDOWN or
// WM_SYSKEYDOWN that gives a character; nothing for any other message or a
// key that gives none.  Backspace 8, Tab 9, Enter 13, Escape 27, and
// Ctrl+letter the letter's code & 0x1F (Ctrl+H is 8).  The number pad's
// decimal and separator keys give '.', the point, whatever character the
// layout puts on them.
std::optional<Message> TranslateKey(const Message& keyDown);

// Upper case of a single-byte (Latin-1) character, for accelerator matching.
char ToUpperLatin1(char c);

}  // namespace platform
