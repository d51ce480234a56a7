#include "platform/LayoutPrecheck.h"

#include <string>

#include "platform/PlatformErrors.h"

namespace platform {

namespace {

// Walks the text as far as nesting goes: strings (four kinds), comments,
// brackets and braces, and the dots of dotted keys and table headers.  It
// need not judge anything else; the parser does that afterwards, except a
// table header that does not start with a name: toml++ 3.3 asserts that one
// does ("[[[" trips it), which its release build turns into an assumption.
class NestingScanner {
public:
    NestingScanner(std::string_view text, std::string_view source) : text_(text), source_(source) {}

    void Run() {
        while (at_ < text_.size()) {
            const char c = text_[at_];
            const bool startsLine = lineStart_;
            lineStart_ = c == ' ' || c == '\t' || c == '\r' ? lineStart_ : c == '\n';
            if (c == '"' || c == '\'') {
                SkipString(c);
                continue;
            }
            ++at_;
            if (c == '[' && startsLine && open_ == 0) CheckHeaderName();
            switch (c) {
                case '\n':
                    NewLine();
                    break;
                case '#':
                    SkipComment();
                    break;
                case '[':
                case '{':
                    ++open_;
                    Check();
                    break;
                case ']':
                case '}':
                    if (open_ > 0) --open_;
                    break;
                case '.':
                    ++dots_;
                    Check();
                    break;
                case '=':
                case ',':
                    dots_ = 0;  // a key's dots end at its value, an inline table's at the next key
                    break;
                default:
                    break;
            }
        }
    }

private:
    void NewLine() {
        ++line_;
        dots_ = 0;
    }

    [[noreturn]] void Fail(const std::string& what) const {
        throw EReadError("Error reading " + std::string(source_) + " line " + std::to_string(line_) + ": " + what);
    }

    // Just past the first '[' of a table header.
    void CheckHeaderName() const {
        std::size_t at = at_;
        if (at < text_.size() && text_[at] == '[') ++at;
        while (at < text_.size() && (text_[at] == ' ' || text_[at] == '\t')) ++at;
        const char c = at < text_.size() ? text_[at] : '\n';
        const bool name = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' ||
                          c == '-' || c == '"' || c == '\'';
        if (!name) Fail("a table header must start with a table name");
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
        const bool multiLine = text_.compare(at_, 3, std::string(3, quote)) == 0;
        at_ += multiLine ? 3 : 1;
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == '\\' && quote == '"') {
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
                if (multiLine) at_ += 2;
                return;
            }
        }
    }

    std::string_view text_;
    std::string_view source_;
    std::size_t at_ = 0;
    int line_ = 1;
    int open_ = 0;
    int dots_ = 0;
    bool lineStart_ = true;  // nothing but blanks so far on this line
};

}  // namespace

void CheckLayoutText(std::string_view text, std::string_view sourceName) {
    if (text.size() > kLayoutTextLimit)
        throw EReadError("Error reading " + std::string(sourceName) + ": " + std::to_string(text.size()) +
                         " bytes, more than the " + std::to_string(kLayoutTextLimit) + " a layout may have");
    NestingScanner(text, sourceName).Run();
}

}  // namespace platform
