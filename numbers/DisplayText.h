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
    DisplayText& operator=(std::string_view text) {
        Assign(text);
        return *this;
    }

    std::string_view View() const { return text_; }
    const std::string& Str() const { return text_; }
    bool Empty() const { return text_.empty(); }
    std::size_t Length() const { return text_.size(); }

    friend bool operator==(const DisplayText& a, std::string_view b) { return a.text_ == b; }

private:
    // Out of line: g++ 12 wrongly reports -Wrestrict when this assignment of a
    // short literal is inlined into its caller.
    void Assign(std::string_view text);
    std::string text_;
};

}  // namespace numbers
