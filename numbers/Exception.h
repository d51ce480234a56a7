#pragma once
// The error classes that the conversions and the arithmetic raise.  Every
// failure in the program is one of these: the platform catches them per
// handled message and reports the message text.

#include <exception>
#include <string>

namespace numbers {

class Exception : public std::exception {
public:
    explicit Exception(std::string message) : message_(std::move(message)) {}
    const std::string& Message() const noexcept { return message_; }
    const char* what() const noexcept override { return message_.c_str(); }
    // The class name as the start-up error report shows it ("EConvertError").
    virtual const char* ClassName() const noexcept { return "Exception"; }

private:
    std::string message_;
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

}  // namespace numbers
