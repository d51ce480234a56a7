#pragma once
// GoogleTest's printer for messages, found by argument lookup: a failed
// comparison shows them in words ("WM_KEYDOWN VK_RETURN"), not as bytes.

#include <ostream>

#include "platform/Message.h"
#include "platform/debug/MessageText.h"

namespace platform {

inline void PrintTo(const Message& m, std::ostream* os) { *os << Describe(m); }

}  // namespace platform
