#include "tools/KeyReader.h"

#include <cctype>
#include <streambuf>

namespace tools {

namespace {

bool IsSpace(int c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

}  // namespace

int KeyReader::Peek() {
    std::streambuf* buffer = in_.rdbuf();
    if (flushBeforeWaiting_ && buffer->in_avail() <= 0) flushBeforeWaiting_->flush();
    return buffer->sgetc();
}

std::optional<KeyToken> KeyReader::Next() {
    std::streambuf* buffer = in_.rdbuf();
    using Traits = std::streambuf::traits_type;
    int c = Peek();
    while (!Traits::eq_int_type(c, Traits::eof()) && IsSpace(c)) {
        buffer->sbumpc();
        c = Peek();
    }
    if (Traits::eq_int_type(c, Traits::eof())) {
        in_.setstate(std::ios::eofbit);
        return std::nullopt;
    }
    KeyToken token;
    while (!Traits::eq_int_type(c, Traits::eof()) && !IsSpace(c)) {
        if (token.text.size() < kKeptBytes)
            token.text.push_back(Traits::to_char_type(c));
        else
            token.cut = true;
        buffer->sbumpc();
        c = Peek();
    }
    return token;
}

}  // namespace tools
