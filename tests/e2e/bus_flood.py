#!/usr/bin/python3
"""Sends the program messages as long as the buses take: for each size given
(in megabytes), a call to its root object on the accessibility bus with an
array of bytes that long, and one signal with such an array to it alone on
the session bus.  Each is waited for (an error, the program dropping off the
bus, or 30 seconds).  Then waits until the program is on the accessibility
bus again and answers there.

Usage: bus_flood.py <program pid> [MEGABYTES...]
"""
import sys
import time

from gi.repository import Gio, GLib

from bus_names import owner_of

ROOT = "/org/a11y/atspi/accessible/root"
pid = int(sys.argv[1])
sizes = [int(s) for s in sys.argv[2:]] or [32, 64, 128]


def fail(what):
    print("FAIL:", what, flush=True)
    sys.exit(1)


address = Gio.DBusProxy.new_for_bus_sync(Gio.BusType.SESSION, Gio.DBusProxyFlags.NONE, None, "org.a11y.Bus",
                                         "/org/a11y/bus", "org.a11y.Bus", None).GetAddress()


def connect(where):
    """A connection of its own: a bus may drop one that sent it too much."""
    return Gio.DBusConnection.new_for_address_sync(
        where, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION,
        None, None)


session_address = Gio.dbus_address_get_for_bus_sync(Gio.BusType.SESSION, None)
bus = connect(address)


def owner(connection):
    """The program's unique name on that bus, or None."""
    return owner_of(connection, pid)


def wait_for_owner(connection, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        name = owner(connection)
        if name:
            return name
        time.sleep(0.1)
    return None


def payload(megabytes):
    data = GLib.Bytes.new(bytes(megabytes * 1000 * 1000))
    return GLib.Variant.new_tuple(GLib.Variant.new_from_bytes(GLib.VariantType.new("ay"), data, True))


app = wait_for_owner(bus, 10)
if app is None:
    fail("the program never joined the accessibility bus")
for megabytes in sizes:
    started = time.monotonic()
    sender = connect(address)
    try:
        sender.call_sync(app, ROOT, "org.a11y.atspi.Accessible", "GetChildren", payload(megabytes), None,
                         Gio.DBusCallFlags.NO_AUTO_START, 30000, None)
        outcome = "answered"
    except GLib.Error as e:
        outcome = Gio.DBusError.get_remote_error(e) or e.message
    print("ok: a call of %d MB: %s after %.1f s" % (megabytes, outcome, time.monotonic() - started), flush=True)
    session = connect(session_address)
    mine = owner(session)
    if mine:
        message = Gio.DBusMessage.new_signal("/org/example/Flood", "org.example.Flood", "Bytes")
        message.set_destination(mine)
        message.set_body(payload(megabytes))
        try:
            session.send_message(message, Gio.DBusSendMessageFlags.NONE)
            session.flush_sync(None)
            outcome = "sent"
        except GLib.Error as e:
            outcome = e.message
        print("ok: a signal of %d MB on the session bus: %s" % (megabytes, outcome), flush=True)
    app = wait_for_owner(bus, 15)
    if app is None:
        fail("the program did not come back to the accessibility bus after %d MB" % megabytes)

# Answering there again.
end = time.monotonic() + 15
while True:
    app = owner(bus)
    try:
        role = bus.call_sync(app, ROOT, "org.a11y.atspi.Accessible", "GetRoleName", None, None,
                             Gio.DBusCallFlags.NO_AUTO_START, 3000, None).unpack()[0]
        if role == "application":
            break
    except (GLib.Error, TypeError):
        pass
    if time.monotonic() > end:
        fail("the program does not answer on the accessibility bus again")
    time.sleep(0.2)
print("ok: answering on the accessibility bus again", flush=True)
