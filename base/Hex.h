#pragma once
// Hexadecimal for messages, traces and tests: upper case, no prefix.

#include <cstdint>
#include <span>
#include <string>

namespace base {

inline constexpr char kUpperHexDigits[] = "0123456789ABCDEF";

// Two digits a byte, in the order given.
std::string Hex(std::span<const std::uint8_t> bytes);

// At least `digits` digits (and one), zero-padded; more when the value
// needs them.
std::string Hex(std::uint32_t value, int digits);

}  // namespace base
