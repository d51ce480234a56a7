#pragma once
// Messages in tests: a record made of a code and its parameters, and
// GoogleTest's printer for records, found by argument lookup, so that a
// failed comparison shows them in words ("WM_KEYDOWN VK_RETURN"), not bytes.

#include <cstdint>
#include <ostream>

#include "platform/hostapi/Message.h"
#include "platform/debug/MessageText.h"

namespace platform {

inline void PrintTo(const Message& m, std::ostream* os) { *os << Describe(m); }

}  // namespace platform

namespace testsupport {

inline platform::Message MakeMessage(std::uint32_t code, std::uint64_t wParam = 0, std::int64_t lParam = 0) {
    platform::Message m;
    m.code = code;
    m.wParam = wParam;
    m.lParam = lParam;
    return m;
}

}  // namespace testsupport
