/*
 * Sets LC_CTYPE from the environment for an object's lifetime, under one process-wide mutex.
 */
#include "platform/host/x11/UserCharacterLocale.h"

#include <X11/Xlib.h>

#include <clocale>

namespace platform::x11 {

namespace {

std::mutex& Switching() {
    static std::mutex m;
    return m;
}

}  // namespace

UserCharacterLocale::UserCharacterLocale() : lock_(Switching()) {
    // Copied, since the next setlocale may overwrite the returned string.
    if (const char* now = std::setlocale(LC_CTYPE, nullptr)) previous_ = now;
    if (!std::setlocale(LC_CTYPE, "") || !XSupportsLocale()) std::setlocale(LC_CTYPE, "C");
}

// The lock is released after this body, once the locale is back.
UserCharacterLocale::~UserCharacterLocale() { std::setlocale(LC_CTYPE, previous_.empty() ? "C" : previous_.c_str()); }

}  // namespace platform::x11
