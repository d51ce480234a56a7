#pragma once
// How much longer than an optimised build this one takes for the same work:
// the time budgets of the tests that catch quadratic work scale by it.

namespace testsupport {

#if defined(NDEBUG) && !defined(__SANITIZE_ADDRESS__)
inline constexpr double kSlowBuildFactor = 1;
#else
inline constexpr double kSlowBuildFactor = 20;  // unoptimised, sanitized
#endif

}  // namespace testsupport
