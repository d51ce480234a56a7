#pragma once
// The texts of the two error reports.

#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// The error box of an escaped error: the message and "." (always).
std::string ExceptionBoxText(std::string_view message);

// The start-up error text: "Exception %s in module %s at %p.\n%s%s" with the
// class name, the program file's name without its directory (at most 63
// characters), the code address as 8 upper-case hexadecimal digits, the
// message, and "." unless the message is empty or already ends with one;
// at most 255 characters in all.
std::string ApplicationErrorText(std::string_view className, std::string_view modulePath, std::uintptr_t address,
                                 std::string_view message);

inline constexpr std::string_view kApplicationErrorCaption = "Application Error";
inline constexpr std::size_t kMaxTitleLength = 255;

}  // namespace platform
