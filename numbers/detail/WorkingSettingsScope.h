#pragma once
// Runs a stretch of extended arithmetic in the working settings (64-bit
// precision, to nearest, every exception masked) whatever the caller's, and
// leaves the caller's settings and flags as they were: a flag raised inside
// does not stay pending afterwards.
//
// On x87 this costs a few cycles in the usual cases: the control word is
// loaded only when it differs, and the flags are put back with one "fnclex"
// when the caller had none pending, or not at all when the caller already had
// every flag raised inside.  Only a caller with some other flag pending takes
// the full environment store and load.

#include <cstdint>
#include <cstring>

#if !(defined(__x86_64__) || defined(__i386__))
#include <cfenv>
#endif

namespace numbers::detail {

#if defined(__x86_64__) || defined(__i386__)

struct X87Words {
    static constexpr std::uint16_t kExceptionMasks = 0x003F;
    static constexpr std::uint16_t kPrecisionControl = 0x0300;  // 11: 64-bit significand
    static constexpr std::uint16_t kRoundingControl = 0x0C00;   // 00: to nearest
    static constexpr std::uint16_t kStatusFlags = 0x00FF;       // six flags, stack fault, summary
    static constexpr std::uint16_t kRaisedFlags = 0x003F;
    static constexpr std::uint16_t kPrecisionMask = 0x0020;  // inexact results do not trap
    static constexpr int kEnvironmentBytes = 28;
    static constexpr int kStatusWordOffset = 4;
};

class WorkingSettingsScope {
public:
    WorkingSettingsScope() {
        asm volatile("fnstcw %0" : "=m"(control_) : : "memory");
        asm volatile("fnstsw %0" : "=m"(status_) : : "memory");
        const std::uint16_t working = static_cast<std::uint16_t>(
            (control_ | X87Words::kExceptionMasks | X87Words::kPrecisionControl) & ~X87Words::kRoundingControl);
        if (working != control_) asm volatile("fldcw %0" : : "m"(working) : "memory");
    }

    ~WorkingSettingsScope() {
        std::uint16_t status;
        asm volatile("fnstsw %0" : "=m"(status) : : "memory");
        const std::uint16_t before = status_ & X87Words::kRaisedFlags;
        const std::uint16_t raisedInside = status & X87Words::kRaisedFlags & ~before;
        if (raisedInside != 0) {
            if (before == 0) {
                asm volatile("fnclex" : : : "memory");
            } else {
                unsigned char env[X87Words::kEnvironmentBytes];
                asm volatile("fnstenv %0" : "=m"(env) : : "memory");
                std::uint16_t sw;
                std::memcpy(&sw, env + X87Words::kStatusWordOffset, sizeof sw);
                sw = static_cast<std::uint16_t>((sw & ~X87Words::kStatusFlags) | (status_ & X87Words::kStatusFlags));
                std::memcpy(env + X87Words::kStatusWordOffset, &sw, sizeof sw);
                asm volatile("fldenv %0" : : "m"(env) : "memory");
            }
        }
        asm volatile("fldcw %0" : : "m"(control_) : "memory");
    }

    WorkingSettingsScope(const WorkingSettingsScope&) = delete;
    WorkingSettingsScope& operator=(const WorkingSettingsScope&) = delete;

    // The flags are invisible to the compiler: this makes v's computation
    // finish before the scope ends.
    static void Complete(long double& v) { asm volatile("" : "+m"(v)); }

    // Whether the unit already rounds as the working settings do and lets an
    // inexact result pass: then one operation that can only be inexact needs
    // no scope.  Reading the control word is cheap; the flag restore of the
    // scope ("fnclex") costs more than the whole reading of a display text.
    static bool AlreadyWorkingForInexactOnly() {
        std::uint16_t control;
        asm volatile("fnstcw %0" : "=m"(control) : : "memory");
        constexpr std::uint16_t relevant =
            X87Words::kPrecisionControl | X87Words::kRoundingControl | X87Words::kPrecisionMask;
        return (control & relevant) == (X87Words::kPrecisionControl | X87Words::kPrecisionMask);
    }

private:
    std::uint16_t control_;
    std::uint16_t status_;
};

#else

class WorkingSettingsScope {
public:
    WorkingSettingsScope() {
        std::fegetenv(&saved_);
        std::fesetenv(FE_DFL_ENV);
    }
    ~WorkingSettingsScope() { std::fesetenv(&saved_); }
    WorkingSettingsScope(const WorkingSettingsScope&) = delete;
    WorkingSettingsScope& operator=(const WorkingSettingsScope&) = delete;

    static void Complete(long double& v) { asm volatile("" : "+m"(v)); }
    static bool AlreadyWorkingForInexactOnly() { return false; }

private:
    std::fenv_t saved_;
};

#endif

}  // namespace numbers::detail
