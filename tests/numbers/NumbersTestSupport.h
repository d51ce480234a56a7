#pragma once
// Small helpers the numbers tests share.

#include <cstdint>
#include <random>

#include "numbers/DecimalMark.h"
#include "numbers/Real6.h"

namespace numbers::testing {

// Sets the decimal mark for one test and puts the old one back, also when
// the test fails half way.
class DecimalMarkScope {
public:
    explicit DecimalMarkScope(char mark) : saved_(DecimalMark) { DecimalMark = mark; }
    ~DecimalMarkScope() { DecimalMark = saved_; }
    DecimalMarkScope(const DecimalMarkScope&) = delete;
    DecimalMarkScope& operator=(const DecimalMarkScope&) = delete;

private:
    char saved_;
};

// Any nonzero Real6: random bytes with the exponent byte kept off zero.
inline Real6 RandomReal6(std::mt19937_64& rng) {
    const std::uint64_t bits = rng();
    Real6 r;
    for (int j = 0; j < 6; ++j) r.bytes[j] = static_cast<std::uint8_t>(bits >> (8 * j));
    if (r.bytes[0] == 0) r.bytes[0] = 1;
    return r;
}

}  // namespace numbers::testing
