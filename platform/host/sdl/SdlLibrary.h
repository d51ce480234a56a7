#pragma once
// SDL is loaded when the SDL host starts, not with the program: the X11
// host needs none of it, and Debian's SDL brings about fifty libraries
// (sound, codecs, Wayland, D-Bus, ...) whose loading costs every start
// milliseconds.  SdlLibrary.cpp defines every SDL function the host calls,
// each passing the call on to the library loaded here.

#include <string>

namespace platform {

// Loads SDL once per process; "" when it is there, else what went wrong.
// No SDL function may be called before it succeeded.
std::string LoadSdl();

}  // namespace platform
