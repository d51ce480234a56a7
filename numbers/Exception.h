#pragma once
// The error classes that the conversions and the arithmetic raise.  Every
// failure in the program is one of these: the platform catches them per
// handled message and reports the message text.

#include <exception>
#include <string>

namespace numbers {

class Exception : public std::exception {
public:
    // Out of line and never inlined, so that it can note the code address
    // that raised the error: the start-up error report names it.
    explicit Exception(std::string message);
    const std::string& Message() const noexcept { return message_; }
    // Where in the program the error was made (the return address of its
    // construction); for the report only, never for control flow.
    const void* RaiseAddress() const noexcept { return raiseAddress_; }
    const char* what() const noexcept override { return message_.c_str(); }
    // The class name as the start-up error report shows it ("EConvertError").
    virtual const char* ClassName() const noexcept { return "Exception"; }

private:
    std::string message_;
    const void* raiseAddress_;
};

class EConvertError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EConvertError"; }
};

class EMathError : public Exception {
public:
    using Exception::Exception;
    const char* ClassName() const noexcept override { return "EMathError"; }
};

class EOverflow : public EMathError {
public:
    EOverflow() : EMathError("Floating point overflow") {}
    const char* ClassName() const noexcept override { return "EOverflow"; }
};

// The calculator tests every divisor and never holds an infinity or a NaN, so
// these two are not reached through its keys; the arithmetic still refuses a
// division by zero or an invalid operation instead of delivering a non-number.
class EZeroDivide : public EMathError {
public:
    EZeroDivide() : EMathError("Floating point division by zero") {}
    const char* ClassName() const noexcept override { return "EZeroDivide"; }
};

class EInvalidOp : public EMathError {
public:
    EInvalidOp() : EMathError("Invalid floating point operation") {}
    const char* ClassName() const noexcept override { return "EInvalidOp"; }
};

}  // namespace numbers
