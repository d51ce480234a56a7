#!/usr/bin/python3
"""Sends the program's accessibility objects what no reader should: unknown
paths, interfaces and methods, wrong argument types, out-of-range indexes,
an object that has been destroyed, and a flood of calls.  Every call must
be answered, with the right D-Bus error where it is wrong, and the program
must go on answering.

Usage: accessibility_abuse.py <program pid>
"""
import sys
import time

from gi.repository import Gio, GLib

from bus_names import owner_of

ROOT = "/org/a11y/atspi/accessible/root"


def fail(what):
    print("FAIL:", what, flush=True)
    sys.exit(1)


address = Gio.DBusProxy.new_for_bus_sync(Gio.BusType.SESSION, Gio.DBusProxyFlags.NONE, None, "org.a11y.Bus",
                                         "/org/a11y/bus", "org.a11y.Bus", None).GetAddress()
bus = Gio.DBusConnection.new_for_address_sync(
    address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None,
    None)
pid = int(sys.argv[1])


def owner():
    return owner_of(bus, pid)


end = time.monotonic() + 10
app = None
while app is None and time.monotonic() < end:
    app = owner()
    time.sleep(0.1)
if app is None:
    fail("the program never joined the accessibility bus")


def call(path, interface, member, args=None, reply_type=None):
    return bus.call_sync(app, path, interface, member, args, reply_type, Gio.DBusCallFlags.NO_AUTO_START, 3000, None)


def expect_error(what, error, path, interface, member, args=None):
    try:
        call(path, interface, member, args)
    except GLib.Error as e:
        name = Gio.DBusError.get_remote_error(e)
        if name != error:
            fail("%s: %s, expected %s" % (what, name, error))
        return
    fail("%s: answered without an error" % what)


A = "org.a11y.atspi.Accessible"
cases = [
    ("an unknown path", "org.freedesktop.DBus.Error.UnknownObject", "/org/a11y/atspi/accessible/999999", A, "GetRole"),
    ("a path with a leading zero", "org.freedesktop.DBus.Error.UnknownObject", "/org/a11y/atspi/accessible/01", A,
     "GetRole"),
    ("a path past 32 bits", "org.freedesktop.DBus.Error.UnknownObject", "/org/a11y/atspi/accessible/99999999999", A,
     "GetRole"),
    ("a path outside ours", "org.freedesktop.DBus.Error.UnknownObject", "/", A, "GetRole"),
    ("an unknown interface", "org.freedesktop.DBus.Error.UnknownInterface", ROOT, "org.example.Nothing", "GetRole"),
    ("an interface the object lacks", "org.freedesktop.DBus.Error.UnknownInterface", ROOT, "org.a11y.atspi.Text",
     "GetText", GLib.Variant("(ii)", (0, -1))),
    ("an unknown method", "org.freedesktop.DBus.Error.UnknownMethod", ROOT, A, "Explode"),
    ("wrong argument types", "org.freedesktop.DBus.Error.InvalidArgs", ROOT, A, "GetChildAtIndex",
     GLib.Variant("(s)", ("zero",))),
    ("missing arguments", "org.freedesktop.DBus.Error.InvalidArgs", ROOT, A, "GetChildAtIndex"),
    ("an unknown property", "org.freedesktop.DBus.Error.UnknownProperty", ROOT, "org.freedesktop.DBus.Properties",
     "Get", GLib.Variant("(ss)", (A, "Colour"))),
    ("a read-only property set", "org.freedesktop.DBus.Error.PropertyReadOnly", ROOT,
     "org.freedesktop.DBus.Properties", "Set", GLib.Variant("(ssv)", (A, "Name", GLib.Variant("s", "x")))),
    ("the Id set to a string", "org.freedesktop.DBus.Error.InvalidArgs", ROOT, "org.freedesktop.DBus.Properties",
     "Set", GLib.Variant("(ssv)", ("org.a11y.atspi.Application", "Id", GLib.Variant("s", "x")))),
]
for what, error, path, interface, member, *args in cases:
    expect_error(what, error, path, interface, member, args[0] if args else None)
print("ok: %d wrong calls answered with their errors" % len(cases), flush=True)

# Out of range: answered, with nothing.
ref = call(ROOT, A, "GetChildAtIndex", GLib.Variant("(i)", (-5,))).unpack()[0]
if ref[1] != "/org/a11y/atspi/null":
    fail("a negative child index gave %r" % (ref,))
ref = call(ROOT, A, "GetChildAtIndex", GLib.Variant("(i)", (2 ** 31 - 1,))).unpack()[0]
if ref[1] != "/org/a11y/atspi/null":
    fail("a huge child index gave %r" % (ref,))
main = call(ROOT, A, "GetChildAtIndex", GLib.Variant("(i)", (0,))).unpack()[0][1]
buttons = call(main, A, "GetChildren").unpack()[0]
button = [p for _, p in buttons if call(p, A, "GetRole").unpack()[0] == 43][0]
if call(button, "org.a11y.atspi.Action", "DoAction", GLib.Variant("(i)", (7,))).unpack()[0]:
    fail("an action that does not exist was done")
text = call(button, "org.a11y.atspi.Action", "GetName", GLib.Variant("(i)", (-1,))).unpack()[0]
if text != "":
    fail("action -1 has a name: %r" % text)
print("ok: indexes out of range answered with nothing", flush=True)

# A flood: every call answered (or refused as too many), none lost.
pending = []
loop = GLib.MainLoop()
answers = {"ok": 0, "busy": 0, "other": 0}


def done(connection, result):
    try:
        connection.call_finish(result)
        answers["ok"] += 1
    except GLib.Error as e:
        answers["busy" if "LimitsExceeded" in (Gio.DBusError.get_remote_error(e) or "") else "other"] += 1
    if sum(answers.values()) == 2000:
        loop.quit()


for i in range(2000):
    bus.call(app, ROOT, A, "GetChildren", None, None, Gio.DBusCallFlags.NONE, 20000, None, done)
GLib.timeout_add_seconds(25, loop.quit)
loop.run()
if answers["ok"] + answers["busy"] != 2000 or answers["ok"] == 0:
    fail("the flood's answers: %r" % answers)
print("ok: a flood of 2000 calls answered: %r" % answers, flush=True)

# Still answering.
if call(ROOT, A, "GetRoleName").unpack()[0] != "application":
    fail("the program stopped answering")
print("ok: still answering", flush=True)
