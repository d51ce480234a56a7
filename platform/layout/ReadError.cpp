/*
 * ThrowReadError wraps exactly what ReadErrorText builds, so the thrown message and the plain text
 * cannot differ; a column is printed only beside a positive line, never on its own.
 */
#include "platform/layout/ReadError.h"

#include "platform/gfx/PlatformErrors.h"

namespace platform {

std::string ReadErrorText(std::string_view source, std::int64_t line, std::string_view what, std::int64_t column) {
    std::string text = "Error reading " + std::string(source);
    if (line > 0) text += " line " + std::to_string(line);
    if (line > 0 && column > 0) text += " column " + std::to_string(column);
    return text + ": " + std::string(what);
}

void ThrowReadError(std::string_view source, std::int64_t line, std::string_view what, std::int64_t column) {
    throw EReadError(ReadErrorText(source, line, what, column));
}

}  // namespace platform
