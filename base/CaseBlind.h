#pragma once
// Names that people type (key names, component, form and font names in the
// layouts, switches) compare without regard to case: ASCII case only, so that
// the answer is the same in every locale and a byte of a UTF-8 character is
// never folded.

#include <algorithm>
#include <string>
#include <string_view>

namespace base {

constexpr char AsciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

inline bool SameNameNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return AsciiLower(x) == AsciiLower(y); });
}

// The key a name is kept under where names compare case-blind: two names
// have the same key exactly when SameNameNoCase says they are the same.
inline std::string CaseBlindKey(std::string_view name) {
    std::string key(name);
    std::transform(key.begin(), key.end(), key.begin(), AsciiLower);
    return key;
}

}  // namespace base
