#pragma once
// White-space separated key names from a stream, one at a time, in constant
// memory: calc-keys works as a filter on a pipe that never ends, and a name
// longer than any key is kept only as far as an error message shows it.

#include <cstddef>
#include <istream>
#include <optional>
#include <ostream>
#include <string>

#include "base/EchoedText.h"

namespace tools {

struct KeyToken {
    std::string text;  // the name, or its first kKeptBytes bytes
    bool cut = false;  // the name went on past text
};

class KeyReader {
public:
    static constexpr std::size_t kKeptBytes = base::kEchoedBytes;

    // `flushBeforeWaiting` (if any) is flushed whenever reading on would
    // have to wait for more input, so that a reader at the other end of a
    // pipe sees the answers to the keys so far.
    explicit KeyReader(std::istream& in, std::ostream* flushBeforeWaiting = nullptr)
        : in_(in), flushBeforeWaiting_(flushBeforeWaiting) {}
    // The next name; nothing at the end of the input, or when it cannot be
    // read (closed, a folder, a device in error): then Error() says why.
    std::optional<KeyToken> Next();
    const std::string& Error() const { return error_; }

private:
    std::optional<KeyToken> ReadToken();
    int Peek();

    std::istream& in_;
    std::ostream* flushBeforeWaiting_;
    std::string error_;
};

}  // namespace tools
