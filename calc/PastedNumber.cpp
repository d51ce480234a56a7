#include "calc/PastedNumber.h"

#include <array>
#include <string>

#include "numbers/DisplayText.h"

namespace calc {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Narrower than base::TrimBlanks: a NUL or another control character at an
// end makes the text no number.
std::string_view TrimBlanksAndLineEnds(std::string_view s) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && blank(s.back())) s.remove_suffix(1);
    return s;
}

// The separators that may group digits here: the locale's own and the usual
// ones, none of them the decimal symbol.
class GroupSeparators {
public:
    explicit GroupSeparators(const NumberWriting& w) {
        static constexpr std::array<std::string_view, 5> kUsual{",", "'", " ", "\u00A0", "\u202F"};
        Add(w.groupSeparator, w.decimalMark);
        for (std::string_view s : kUsual) Add(s, w.decimalMark);
    }
    // The separator `s` starts with, or an empty view.
    std::string_view At(std::string_view s) const {
        for (std::size_t i = 0; i < count_; ++i)
            if (s.substr(0, all_[i].size()) == all_[i]) return all_[i];
        return {};
    }

private:
    void Add(std::string_view s, char decimalMark) {
        if (s.empty() || s == std::string_view(&decimalMark, 1) || count_ == all_.size()) return;
        all_[count_++] = s;
    }
    std::array<std::string_view, 6> all_{};
    std::size_t count_ = 0;
};

// The integer part's digits, read up to the first character that is neither
// a digit nor a separator; nothing when the digits are not grouped in threes.
std::optional<std::string> IntegerDigits(std::string_view& s, const GroupSeparators& separators) {
    std::string digits;
    std::string_view kind;  // the one separator this number uses
    std::size_t group = 0;  // digits since the last separator
    bool grouped = false;
    while (!s.empty()) {
        if (IsDigit(s.front())) {
            digits += s.front();
            ++group;
            s.remove_prefix(1);
            continue;
        }
        const std::string_view sep = separators.At(s);
        if (sep.empty()) break;
        // The first group has one to three digits, every later one three.
        if ((kind.empty() ? group == 0 || group > 3 : sep != kind || group != 3)) return std::nullopt;
        kind = sep;
        grouped = true;
        group = 0;
        s.remove_prefix(sep.size());
    }
    if (grouped && group != 3) return std::nullopt;
    return digits;
}

std::string DigitsOf(std::string_view& s) {
    std::string digits;
    while (!s.empty() && IsDigit(s.front())) {
        digits += s.front();
        s.remove_prefix(1);
    }
    return digits;
}

// "E", an optional sign and digits; an exponent too large for any text of
// the pasted length counts as none that could be shown.
std::optional<int> Exponent(std::string_view& s) {
    if (s.empty() || (s.front() != 'E' && s.front() != 'e')) return 0;
    s.remove_prefix(1);
    bool negative = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negative = s.front() == '-';
        s.remove_prefix(1);
    }
    const std::string digits = DigitsOf(s);
    if (digits.empty() || digits.size() > 3) return std::nullopt;
    const int value = std::stoi(digits);
    return negative ? -value : value;
}

}  // namespace

std::optional<std::vector<Key>> KeysOfPastedNumber(std::string_view text, const NumberWriting& writing) {
    if (text.size() > kMaxPastedBytes) return std::nullopt;
    std::string_view s = TrimBlanksAndLineEnds(text);
    const bool negative = !s.empty() && s.front() == '-';
    if (negative) s.remove_prefix(1);

    std::optional<std::string> whole = IntegerDigits(s, GroupSeparators(writing));
    if (!whole) return std::nullopt;
    bool point = false;
    std::string fraction;
    if (!s.empty() && s.front() == writing.decimalMark) {
        point = true;
        s.remove_prefix(1);
        fraction = DigitsOf(s);
    }
    if (whole->empty() && fraction.empty()) return std::nullopt;
    const bool hasExponent = !s.empty() && (s.front() == 'E' || s.front() == 'e');
    const std::optional<int> exponent = Exponent(s);
    if (!exponent || !s.empty()) return std::nullopt;

    if (hasExponent) {
        // The plain number: the point moved by the exponent, zeros added
        // where it leaves the digits; a point remains only before digits.
        std::string digits = *whole + fraction;
        long at = long(whole->size()) + *exponent;
        if (at < 0) {
            digits.insert(0, std::size_t(-at), '0');
            at = 0;
        }
        if (std::size_t(at) > digits.size()) digits.append(std::size_t(at) - digits.size(), '0');
        *whole = digits.substr(0, std::size_t(at));
        fraction = digits.substr(std::size_t(at));
        point = !fraction.empty();
    }

    // Typed into an empty entry, leading zeros vanish into the entry's "0".
    const std::size_t firstDigit = whole->find_first_not_of('0');
    *whole = firstDigit == std::string::npos ? "0" : whole->substr(firstDigit);
    const std::size_t shown = (negative ? 1 : 0) + whole->size() + (point ? 1 + fraction.size() : 0);
    if (shown > numbers::DisplayText::kCapacity) return std::nullopt;

    std::vector<Key> keys;
    const auto digitKey = [](char c) { return static_cast<Key>(static_cast<int>(Key::Digit0) + (c - '0')); };
    for (char c : *whole) keys.push_back(digitKey(c));
    if (point) keys.push_back(Key::Point);
    for (char c : fraction) keys.push_back(digitKey(c));
    if (negative) keys.push_back(Key::Sign);
    return keys;
}

}  // namespace calc
