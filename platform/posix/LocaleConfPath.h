#pragma once
// Where a Linux user keeps the regional settings a running program can see
// change: the per-user locale.conf of systemd's format.  The forms read it;
// a host watches it.

#include <filesystem>

namespace platform {

// $XDG_CONFIG_HOME/locale.conf when that is an absolute path, else
// $HOME/.config/locale.conf; empty when neither is known.
std::filesystem::path LocaleConfPath();

}  // namespace platform
