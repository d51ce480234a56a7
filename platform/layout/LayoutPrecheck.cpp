#include "platform/layout/LayoutPrecheck.h"

#include <string>
#include <vector>

#include "platform/layout/ReadError.h"

namespace platform {

namespace {

// Walks the text as far as nesting goes: strings (four kinds), comments,
// brackets and braces, and the dots of dotted keys and table headers.  It
// need not judge anything else; the parser does that afterwards, except what
// toml++ 3.3 itself mishandles: a table header that does not start with a
// name (it asserts that one does, "[[[" trips it, and its release build
// turns the assertion into an assumption), and a character from U+00A1 to
// U+0499 wherever it asks whether a character is white space (after a
// value, in a key, after a line-ending backslash), where it reaches
// __builtin_unreachable (TOML allows no such character outside strings and
// comments anyway), and a '}' where an array expects a value, which it
// asserts never comes.
class NestingScanner {
public:
    NestingScanner(std::string_view text, std::string_view source) : text_(text), source_(source) {}

    void Run() {
        while (at_ < text_.size()) {
            const char c = text_[at_];
            const bool startsLine = lineStart_;
            const bool blank = c == ' ' || c == '\t' || c == '\r';
            lineStart_ = blank ? lineStart_ : c == '\n';
            if (!blank && c != '\n' && c != '#') {
                if (valueDue_ && c == '}' && !inArray_.empty() && inArray_.back())
                    Fail("'}' where an array expects a value or ']'");
                const bool bareValue =
                    valueDue_ && c != '"' && c != '\'' && c != '[' && c != '{' && c != '}' && c != ']' && c != ',';
                valueDue_ = false;
                if (bareValue) {
                    SkipBareValue();
                    continue;
                }
            }
            if (c == '"' || c == '\'') {
                SkipString(c);
                continue;
            }
            if (static_cast<unsigned char>(c) >= 0x80)
                Fail("a character that is not ASCII outside a string or comment");
            if ((static_cast<unsigned char>(c) < 0x20 && !blank && c != '\n') || c == 0x7F)
                Fail("a control character outside a string or comment");
            ++at_;
            const bool header = c == '[' && startsLine && open_ == 0;
            if (header) {
                CheckHeaderName();
                // The second bracket of [[...]] belongs to the header too.
                if (at_ < text_.size() && text_[at_] == '[') {
                    ++at_;
                    ++open_;
                    inArray_.push_back(false);
                }
            }
            switch (c) {
                case '\n': NewLine(); break;
                case '#': SkipComment(); break;
                case '[':
                case '{':
                    ++open_;
                    Check();
                    inArray_.push_back(c == '[' && !header);
                    valueDue_ = inArray_.back();
                    break;
                case ']':
                case '}':
                    if (open_ > 0) {
                        --open_;
                        inArray_.pop_back();
                    }
                    break;
                case '.':
                    ++dots_;
                    Check();
                    break;
                case '=':
                case ',':
                    dots_ = 0;  // a key's dots end at its value, an inline table's at the next key
                    valueDue_ = c == '=' || (!inArray_.empty() && inArray_.back());
                    break;
                default: break;
            }
        }
    }

private:
    void NewLine() {
        ++line_;
        dots_ = 0;
    }

    [[noreturn]] void Fail(const std::string& what) const { ThrowReadError(source_, line_, what); }

    // A number, boolean or date: the parser reads it up to the next blank,
    // comma, bracket, brace or comment, whatever comes before those, so only
    // the characters such values are made of may.
    void SkipBareValue() {
        const std::string_view token = SkipBareToken();
        // What follows a date in the same value is its time, or the parser
        // stumbles (it asserts that a digit comes).
        if (token.size() > 10 && IsDate(token.substr(0, 10)) &&
            ((token[10] != 'T' && token[10] != 't') || !IsTimeStart(token.substr(11))))
            Fail("a date followed by something that is not a time");
        // A blank and a digit go on a date as its time; after anything else
        // the parser stumbles over them (it asserts they cannot come).
        const bool blankThenDigit =
            at_ + 1 < text_.size() && text_[at_] == ' ' && text_[at_ + 1] >= '0' && text_[at_ + 1] <= '9';
        if (!blankThenDigit) return;
        if (!IsDate(token)) Fail("a blank inside a value");
        if (!IsTimeStart(text_.substr(at_ + 1))) Fail("a date followed by something that is not a time");
        // The parser reads the time on as part of the date's value, through
        // quotes, '=' and all, up to what ends a value.
        ++at_;
        SkipBareToken();
    }

    // Up to what ends a bare value; only the characters such values are made of may come before it.
    std::string_view SkipBareToken() {
        const std::size_t start = at_;
        for (; at_ < text_.size(); ++at_) {
            const char c = text_[at_];
            if (c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == ',' || c == ']' || c == '}' || c == '#') break;
            if (!IsBareCharacter(c) && c != '.' && c != ':') Fail("a character that belongs to no value");
        }
        return text_.substr(start, at_ - start);
    }

    // HH:MM:SS, the shape only, as the start of what follows the date.
    static bool IsTimeStart(std::string_view s) {
        if (s.size() < 8 || s[2] != ':' || s[5] != ':') return false;
        for (std::size_t i : {0, 1, 3, 4, 6, 7})
            if (s[i] < '0' || s[i] > '9') return false;
        return true;
    }

    // YYYY-MM-DD, the shape only.
    static bool IsDate(std::string_view s) {
        if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
        for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9})
            if (s[i] < '0' || s[i] > '9') return false;
        return true;
    }

    static bool CanPrecedeString(char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '=' || c == '[' || c == '{' || c == ',' ||
               c == '.';
    }

    static bool IsBareCharacter(char c) {
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-' ||
               c == '+';
    }

    // Just past the first '[' of a table header.
    void CheckHeaderName() const {
        std::size_t at = at_;
        if (at < text_.size() && text_[at] == '[') ++at;
        while (at < text_.size() && (text_[at] == ' ' || text_[at] == '\t')) ++at;
        const char c = at < text_.size() ? text_[at] : '\n';
        if ((!IsBareCharacter(c) || c == '+') && c != '"' && c != '\'')
            Fail("a table header must start with a table name");
    }

    void Check() const {
        if (open_ + dots_ > kLayoutNestingLimit)
            Fail("nested more than " + std::to_string(kLayoutNestingLimit) + " levels deep");
    }

    void SkipComment() {
        while (at_ < text_.size() && text_[at_] != '\n') ++at_;
    }

    // From the opening quote to past the closing one; an unterminated string
    // runs to the end of its line (or of the text), which the parser reports.
    void SkipString(char quote) {
        // A quote straight after a value or key is no string to the parser,
        // which reads on through what follows as part of that token.
        if (at_ > 0 && !CanPrecedeString(text_[at_ - 1])) Fail("a quote straight after a value or key");
        const bool multiLine = text_.compare(at_, 3, std::string(3, quote)) == 0;
        at_ += multiLine ? 3 : 1;
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == '\\' && quote == '"') {
                if (at_ + 1 < text_.size() && static_cast<unsigned char>(text_[at_ + 1]) >= 0x80)
                    Fail("a backslash before a character that is not ASCII");  // no escape, and see above
                if (multiLine) CheckAfterLineEndingBackslash();
                if (at_ + 1 < text_.size() && text_[at_ + 1] == '\n') NewLine();
                at_ += 2;
                continue;
            }
            if (c == '\n') {
                if (!multiLine) return;
                NewLine();
            }
            ++at_;
            if (c == quote && (!multiLine || text_.compare(at_ - 1, 3, std::string(3, quote)) == 0)) {
                if (multiLine) {
                    // Up to two more quotes still belong to the string.
                    at_ += 2;
                    for (int extra = 0; extra < 2 && at_ < text_.size() && text_[at_] == quote; ++extra) ++at_;
                }
                return;
            }
        }
    }

    // At a backslash in a multi-line basic string: if it ends the line, the
    // blanks and line breaks after it are trimmed, and the first character
    // after them must be ASCII (see above).
    void CheckAfterLineEndingBackslash() const {
        std::size_t at = at_ + 1;
        while (at < text_.size() && (text_[at] == ' ' || text_[at] == '\t' || text_[at] == '\r')) ++at;
        // Blanks after the backslash are read as white space up to the line end, too.
        if (at > at_ + 1 && at < text_.size() && static_cast<unsigned char>(text_[at]) >= 0x80)
            Fail("a character that is not ASCII right after a line-ending backslash");
        if (at == text_.size() || text_[at] != '\n') return;
        while (at < text_.size() && (text_[at] == ' ' || text_[at] == '\t' || text_[at] == '\r' || text_[at] == '\n'))
            ++at;
        if (at < text_.size() && static_cast<unsigned char>(text_[at]) >= 0x80)
            Fail("a character that is not ASCII right after a line-ending backslash");
    }

    std::string_view text_;
    std::string_view source_;
    std::size_t at_ = 0;
    int line_ = 1;
    int open_ = 0;
    int dots_ = 0;
    bool lineStart_ = true;      // nothing but blanks so far on this line
    std::vector<bool> inArray_;  // per open bracket or brace: an array (not a table header or inline table)
    bool valueDue_ = false;      // just after '=', or an array's '[' or ',' (blanks and comments aside)
};

}  // namespace

void CheckLayoutText(std::string_view text, std::string_view sourceName) {
    if (text.size() > kLayoutTextLimit)
        ThrowReadError(sourceName, 0,
                       std::to_string(text.size()) + " bytes, more than the " + std::to_string(kLayoutTextLimit) +
                           " a layout may have");
    NestingScanner(text, sourceName).Run();
}

}  // namespace platform
