/*
 * Composes error texts as plain strings, touching no window and no application state.
 */
#include "platform/forms/ErrorReport.h"

#include <cstdio>

namespace platform {

std::string ExceptionBoxText(std::string_view message) { return std::string(message) + "."; }

std::string ApplicationErrorText(std::string_view className, std::string_view modulePath, std::uintptr_t address,
                                 std::string_view message) {
    constexpr std::size_t kMaxModule = 63;
    constexpr std::size_t kMaxText = 255;
    // Both kinds of slash separate, so "C:\bin/app.exe" gives "app.exe"; a path without either is
    // taken whole.
    const std::size_t slash = modulePath.find_last_of("/\\");
    std::string_view module = slash == std::string_view::npos ? modulePath : modulePath.substr(slash + 1);
    module = module.substr(0, kMaxModule);
    char hex[9];
    // The mask keeps the low 32 bits, so 0x140001000 prints as "40001000"; eight digits and the
    // terminator fill hex exactly.
    std::snprintf(hex, sizeof hex, "%08X", static_cast<unsigned>(address & 0xFFFFFFFFu));
    std::string text = "Exception ";
    text += className;
    text += " in module ";
    text += module;
    text += " at ";
    text += hex;
    text += ".\n";
    text += message;
    if (!message.empty() && message.back() != '.') text += ".";
    // Cutting comes last, so an overlong text loses the end of its message.
    if (text.size() > kMaxText) text.resize(kMaxText);
    return text;
}

}  // namespace platform
