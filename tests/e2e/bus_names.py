"""Which name on a bus a process holds, for the test clients that talk to
the program on its accessibility bus."""

from gi.repository import Gio, GLib


def owner_of(connection, pid):
    """The unique name process `pid` holds on that bus, or None."""
    names = connection.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                 "ListNames", None, None, Gio.DBusCallFlags.NONE, 2000, None).unpack()[0]
    for name in names:
        if not name.startswith(":"):
            continue
        try:
            p = connection.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                     "GetConnectionUnixProcessID", GLib.Variant("(s)", (name,)), None,
                                     Gio.DBusCallFlags.NONE, 2000, None).unpack()[0]
        except GLib.Error:
            continue
        if p == pid:
            return name
    return None
