#pragma once
// A text of at most ten single-byte characters: storing a longer text keeps
// its first ten and drops the rest without rounding.

#include <string>
#include <string_view>

namespace numbers {

class DisplayText {
public:
    static constexpr std::size_t kCapacity = 10;

    DisplayText() = default;
    DisplayText(std::string_view text) { Assign(text); }  // NOLINT: stores cut, like any store
    DisplayText& operator=(std::string_view text) { Assign(text); return *this; }

    std::string_view View() const { return text_; }
    const std::string& Str() const { return text_; }
    bool Empty() const { return text_.empty(); }
    std::size_t Length() const { return text_.size(); }

    friend bool operator==(const DisplayText& a, std::string_view b) { return a.text_ == b; }

private:
    void Assign(std::string_view text) { text_.assign(text.substr(0, kCapacity)); }
    std::string text_;
};

}  // namespace numbers
