// Arbitrary text to ReadNumber: a value or EConvertError, nothing else.  A
// value must also be finite, and no floating-point error flag may be left
// pending (precision loss is none).
// Whatever was read is written again, which must stay within its lengths.

#include <cfenv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "numbers/Conversions.h"
#include "numbers/Exception.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::feclearexcept(FE_ALL_EXCEPT);
    try {
        const numbers::Extended v = numbers::ReadNumber(text);
        if (std::fetestexcept(FE_ALL_EXCEPT & ~FE_INEXACT) != 0) std::abort();
        if (!std::isfinite(v.Value())) std::abort();
        if (numbers::WriteNumber(v).size() > 23 || numbers::ResultDisplayText(v).size() > 10) std::abort();
    } catch (const numbers::EConvertError& e) {
        const std::string_view message = e.Message();
        if (message.size() != text.size() + 38 || message.substr(1, text.size()) != text) std::abort();
        if (std::fetestexcept(FE_ALL_EXCEPT & ~FE_INEXACT) != 0) std::abort();
    } catch (...) {
        std::abort();
    }
    return 0;
}
