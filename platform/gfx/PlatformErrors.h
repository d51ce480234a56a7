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

}  // namespace platform
