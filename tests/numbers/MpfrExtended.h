#pragma once
// MPFR set up to behave as the extended format: 64-bit significands,
// the extended exponent range with subnormals, rounding to nearest, ties to
// even.  The reference the arithmetic and the reading are compared with.

#include <mpfr.h>

#include <cmath>

namespace numbers::testing {

// While alive, MPFR's exponent range is that of the extended format.  In
// MPFR's convention (value = m * 2^exp, 0.5 <= m < 1) the finite values below
// 2^16384 have exp <= 16384, and the smallest subnormal 2^-16445 is
// 0.5 * 2^-16444.
class ExtendedRange {
public:
    ExtendedRange() : emin_(mpfr_get_emin()), emax_(mpfr_get_emax()) {
        mpfr_set_emin(-16444);
        mpfr_set_emax(16384);
    }
    ~ExtendedRange() {
        mpfr_set_emin(emin_);
        mpfr_set_emax(emax_);
    }
    ExtendedRange(const ExtendedRange&) = delete;
    ExtendedRange& operator=(const ExtendedRange&) = delete;

private:
    mpfr_exp_t emin_;
    mpfr_exp_t emax_;
};

// One 64-bit MPFR number.
class Mpfr64 {
public:
    Mpfr64() {
        mpfr_init2(v_, 64);
        mpfr_set_zero(v_, 1);
    }
    explicit Mpfr64(long double x) : Mpfr64() { mpfr_set_ld(v_, x, MPFR_RNDN); }
    ~Mpfr64() { mpfr_clear(v_); }
    Mpfr64(const Mpfr64&) = delete;
    Mpfr64& operator=(const Mpfr64&) = delete;

    mpfr_ptr get() { return v_; }
    long double ToLongDouble() const { return mpfr_get_ld(v_, MPFR_RNDN); }
    bool IsInf() const { return mpfr_inf_p(v_) != 0; }

    // Applies the ternary value of the operation that produced v_, so that a
    // result in the subnormal range is rounded once, to its real precision.
    void Subnormalize(int ternary) { mpfr_subnormalize(v_, ternary, MPFR_RNDN); }

private:
    mpfr_t v_;
};

// Same value, same sign (also of a zero).
inline bool SameExtended(long double a, long double b) { return a == b && std::signbit(a) == std::signbit(b); }

}  // namespace numbers::testing
