#pragma once
// Which classic virtual key an X key event is, from the keysyms XKB gives
// for it.  The same rules as the Wayland host's key map: a key is named after
// what it types on the layout's first level (the key where QWERTY has A
// types q on AZERTY, so it is VK_Q there), a key whose symbol has no code
// of its own (an accented letter, another script) after its place on a US
// keyboard, and the keypad's keys by NumLock: digits when it is on,
// cursor keys when it is off.

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform::x11 {

// `base`: the keysym the key gives on its group's first level (unshifted);
// `looked`: the keysym the lookup gave with the modifiers held; `position`:
// the virtual key of the key's place (VirtualKeyOfPosition), 0 when unknown.
// 0 when the key means nothing the program knows.
std::uint32_t VirtualKeyOf(unsigned long base, unsigned long looked, std::uint32_t position);

// The virtual key of a key's place on a US keyboard, from its XKB name
// ("AC01" is where A is); 0 for a place that has no letter, digit or
// punctuation key.
std::uint32_t VirtualKeyOfPosition(std::string_view xkbName);

// The character a key typed, as the message's one byte: base::TypedLatin1.
std::uint8_t CharacterOf(std::string_view utf8);

// The characters of text with no key of its own (what an input method or a
// compose sequence commits), each as CharacterOf gives it; those it gives
// none for are left out.
std::vector<std::uint8_t> CharactersOf(std::string_view utf8);

}  // namespace platform::x11
