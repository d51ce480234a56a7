/*
 * Stores the message and the address its constructor returns to; inlined, it would record an outer
 * caller's.
 */
#include "numbers/Exception.h"

namespace numbers {

[[gnu::noinline]] Exception::Exception(std::string message)
    : message_(std::move(message)), raiseAddress_(__builtin_return_address(0)) {}

}  // namespace numbers
