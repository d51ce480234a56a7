/*
 * Makes one pass over the font folder, hands its font files to GDI and joins the failures into one
 * text, which later calls return again.
 */
#include "platform/fonts/PrivateFonts.h"

#include <windows.h>

#include <mutex>
#include <system_error>

#include "platform/windows/WideText.h"

namespace platform {

std::filesystem::path ProgramFontFolder() {
    std::wstring file(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, file.data(), DWORD(file.size()));
        if (n == 0) return {};
        // A cut-off path returns the full buffer size: 259 characters fit in 260, but a result of
        // 260 means retry with 520.
        if (n < file.size()) {
            file.resize(n);
            break;
        }
        file.resize(file.size() * 2);
    }
    return std::filesystem::path(file).parent_path() / L"fonts";
}

std::string LoadProgramFonts() {
    static std::once_flag once;
    static std::string problems;
    // Threads arriving during the first pass wait here, so the text is complete when copied.
    std::call_once(once, [] {
        const std::filesystem::path folder = ProgramFontFolder();
        std::error_code ec;
        // With ec, a folder that cannot be opened gives no entries instead of throwing.
        for (const auto& entry : std::filesystem::directory_iterator(folder, ec)) {
            const std::wstring extension = entry.path().extension().wstring();
            if (extension != L".ttf" && extension != L".otf" && extension != L".TTF" && extension != L".OTF") continue;
            if (AddFontResourceExW(entry.path().c_str(), FR_PRIVATE, nullptr) == 0) {
                if (!problems.empty()) problems += "; ";
                problems += windows::Utf8OfWide(entry.path().wstring()) + " cannot be loaded";
            }
        }
    });
    return problems;
}

}  // namespace platform
