// Arbitrary text to ReadNumber: a value or EConvertError, nothing else.  A
// value must also be finite, and no floating-point flag may be left pending.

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
        if (!std::isfinite(v.Value()))
            std::abort();
    } catch (const numbers::EConvertError& e) {
        const std::string_view message = e.Message();
        if (message.size() != text.size() + 38 || message.substr(1, text.size()) != text)
            std::abort();
    } catch (...) {
        std::abort();
    }
    if (std::fetestexcept(FE_ALL_EXCEPT) != 0)
        std::abort();
    return 0;
}
