#pragma once
// Names of components, fonts and forms compare without regard to ASCII case,
// the way the layouts are written by hand.

#include <algorithm>
#include <cctype>
#include <string_view>

namespace platform {

inline bool SameNameNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace platform
