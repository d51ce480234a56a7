#pragma once
// Which classic virtual key an SDL key is, and which single-byte character an
// SDL text input carries.

#include <SDL_keyboard.h>

#include <cstdint>

namespace platform {

// The keypad's digit and point keys are two keys in one: digits while the
// layout gives them a character (NumLock on), cursor keys while it gives
// none.  SDL's NumLock state is unreliable, so the caller says which it saw.
// Returns 0 for a key with no virtual key (media keys and the like).
std::uint32_t VirtualKeyOf(const SDL_Keysym& key, bool keypadGaveText);

// The character a text input types: base::TypedLatin1.
std::uint8_t Latin1Of(const char* utf8);

}  // namespace platform
