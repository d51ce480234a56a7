#pragma once
// libX11 binds an input method to the locale's character set when it opens,
// and finds the Compose table by the locale: the user's locale for that
// moment, as the program otherwise runs in the C locale.  One at a time in
// the process (the input-method server opens on a thread of its own).

#include <mutex>
#include <string>

namespace platform::x11 {

class UserCharacterLocale {
public:
    UserCharacterLocale();
    ~UserCharacterLocale();
    UserCharacterLocale(const UserCharacterLocale&) = delete;
    UserCharacterLocale& operator=(const UserCharacterLocale&) = delete;

private:
    std::unique_lock<std::mutex> lock_;
    std::string previous_;
};

}  // namespace platform::x11
