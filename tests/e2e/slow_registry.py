#!/usr/bin/python3
"""A screen reader's registry that takes its time: on the bus at ADDRESS it
owns the registry's name, takes the program in (Embed) and answers each of
the keys it is told of (NotifyListenersSync) after MS milliseconds, that no
listener kept it.  Prints "ready" once it owns the name and "embedded" once
the program is in; runs until killed.

Usage: slow_registry.py ADDRESS MS
"""
import sys

from gi.repository import Gio, GLib

address, delay = sys.argv[1], int(sys.argv[2])
ROOT = "/org/a11y/atspi/accessible/root"
XML = """<node>
  <interface name="org.a11y.atspi.Socket">
    <method name="Embed"><arg direction="in" type="(so)"/><arg direction="out" type="(so)"/></method>
  </interface>
  <interface name="org.a11y.atspi.DeviceEventController">
    <method name="NotifyListenersSync"><arg direction="in" type="(uiiiisb)"/><arg direction="out" type="b"/></method>
  </interface>
</node>"""

bus = Gio.DBusConnection.new_for_address_sync(
    address, Gio.DBusConnectionFlags.AUTHENTICATION_CLIENT | Gio.DBusConnectionFlags.MESSAGE_BUS_CONNECTION, None,
    None)
nodes = Gio.DBusNodeInfo.new_for_xml(XML)


def call(connection, sender, path, interface, member, args, invocation):
    if member == "Embed":
        invocation.return_value(GLib.Variant("((so))", ((connection.get_unique_name(), ROOT),)))
        print("embedded", flush=True)
    else:
        GLib.timeout_add(delay, lambda: invocation.return_value(GLib.Variant("(b)", (False,))) and False)


bus.register_object(ROOT, nodes.lookup_interface("org.a11y.atspi.Socket"), call, None, None)
bus.register_object("/org/a11y/atspi/registry/deviceeventcontroller",
                    nodes.lookup_interface("org.a11y.atspi.DeviceEventController"), call, None, None)
owned = bus.call_sync("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                      GLib.Variant("(su)", ("org.a11y.atspi.Registry", 0)), None, Gio.DBusCallFlags.NONE, 3000,
                      None).unpack()[0]
if owned != 1:
    print("FAIL: not the registry", flush=True)
    sys.exit(1)
print("ready", flush=True)
GLib.MainLoop().run()
