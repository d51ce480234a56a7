#pragma once
// Messages in words, for test failures, probes and logs: "WM_KEYDOWN
// VK_RETURN" rather than "256 13".  A debugging aid: the program itself
// never describes a message.

#include <cstdint>
#include <string>

#include "platform/hostapi/Message.h"

namespace platform {

// "WM_KEYDOWN", or the code in hexadecimal when it has no name here.
std::string MessageCodeName(std::uint32_t code);
// "VK_RETURN", "VK_A", "VK_F5", or the key in hexadecimal.
std::string VirtualKeyName(std::uint32_t vk);
// The code and, for key, character and mouse messages, what they carry.
std::string Describe(const Message& m);

}  // namespace platform
