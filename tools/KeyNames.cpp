/*
 * Finds the key for a typed name by comparing its lower-case form with a fixed table, so "CE" and
 * "ce" both give ClearEntry. The names in the table must therefore be in lower case, or they could
 * not match.
 */
#include "tools/KeyNames.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace tools {

namespace {

constexpr std::array<std::pair<std::string_view, Key>, 20> kNames{{
    {"0", Key::Digit0}, {"1", Key::Digit1}, {"2", Key::Digit2}, {"3", Key::Digit3},
    {"4", Key::Digit4}, {"5", Key::Digit5}, {"6", Key::Digit6}, {"7", Key::Digit7},
    {"8", Key::Digit8}, {"9", Key::Digit9}, {".", Key::Point}, {"+", Key::Plus},
    {"-", Key::Minus}, {"*", Key::Times}, {"/", Key::Divide}, {"back", Key::Back},
    {"c", Key::Clear}, {"ce", Key::ClearEntry}, {"sign", Key::Sign}, {"enter", Key::Enter},
}};

std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
    const std::string lower = Lower(name);
    for (const auto& [keyName, key] : kNames) {
        if (keyName == lower) {
            return key;
        }
    }
    return std::nullopt;
}

}  // namespace tools
