#include "tools/KeyReader.h"

#include <cctype>
#include <ios>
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
    // The stream buffer reports a failed read (a closed or unreadable
    // descriptor) by throwing, which the stream's own functions would catch;
    // here it is the end of the input, and an error.
    try {
        return ReadToken();
    } catch (const std::ios_base::failure& e) {
        error_ = e.code().value() != 0 ? e.code().message() : e.what();
        in_.setstate(std::ios::badbit);
        return std::nullopt;
    }
}

std::optional<KeyToken> KeyReader::ReadToken() {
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
