#pragma once
// libdbus starts a bus daemon of its own (dbus-launch) when a program asks
// for the session bus and there is none, and SDL asks at start-up (for input
// methods and the screen saver): about 7 ms on every start, and a daemon
// left running behind the program.

namespace platform {

// With no session bus to be found (DBUS_SESSION_BUS_ADDRESS unset or empty,
// and no socket at $XDG_RUNTIME_DIR/bus), sets DBUS_SESSION_BUS_ADDRESS to
// "disabled:", which libdbus takes as no bus, quietly.  Returns whether it did.
bool KeepFromLaunchingABus();

}  // namespace platform
