#pragma once
// Errors the platform itself raises; they are reported like any other.

#include "numbers/Exception.h"

namespace platform {

class EResourceError : public numbers::Exception {
public:
    using numbers::Exception::Exception;
    const char* ClassName() const noexcept override { return "EResourceError"; }
};

class EReadError : public numbers::Exception {
public:
    using numbers::Exception::Exception;
    const char* ClassName() const noexcept override { return "EReadError"; }
};

// What a host raises when the window system refuses a request.  It keeps
// the base class's name in the report: the class is only there so that a
// host need not reach into numbers/ for it.
class EHostError : public numbers::Exception {
public:
    using numbers::Exception::Exception;
};

}  // namespace platform
