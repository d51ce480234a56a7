/*
 * Shortens long text for messages without splitting a UTF-8 character.
 */
#include "platform/layout/EchoedText.h"

namespace platform {

std::string Echoed(std::string_view text) {
    if (text.size() <= kEchoedTextLimit) return std::string(text);
    // A three-byte character at bytes 63 to 65 moves end back to 63.
    std::size_t end = kEchoedTextLimit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return std::string(text.substr(0, end)) + "...";
}

}  // namespace platform
