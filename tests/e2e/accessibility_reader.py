#!/usr/bin/python3
"""Reads calcform the way a screen reader does, through pyatspi on the
accessibility bus, and works it through its actions and the keyboard.
Prints one line per step and exits 1 at the first that fails.

Usage: accessibility_reader.py <program pid>
"""
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

EVENTS = []


def record(event):
    try:
        role = event.source.getRoleName()
        name = event.source.name
    except Exception:  # an object gone before it was asked
        role, name = "?", "?"
    EVENTS.append((event.type, role, name, event.detail1, event.any_data))


for kind in ("object:state-changed:focused", "object:text-changed", "object:property-change:accessible-name",
             "window:activate", "object:children-changed"):
    pyatspi.Registry.registerEventListener(record, kind)


def fail(what):
    print("FAIL:", what, flush=True)
    sys.exit(1)


START = time.monotonic()


def step(what):
    print("ok: %.1fs %s" % (time.monotonic() - START, what), flush=True)


def pump(seconds=0.0):
    end = time.monotonic() + seconds
    context = GLib.MainContext.default()
    while True:
        while context.iteration(False):
            pass
        if time.monotonic() >= end:
            return
        time.sleep(0.02)


def wait_for(what, condition, seconds=10):
    end = time.monotonic() + seconds
    problem = None
    while time.monotonic() < end:
        pump()
        try:
            value = condition()
        except Exception as e:  # the tree is changing under us: ask again
            value = None
            problem = e
        if value:
            return value
        time.sleep(0.05)
    fail("%s%s" % (what, " (%s)" % problem if problem else ""))


def children(obj):
    return [obj.getChildAtIndex(i) for i in range(obj.childCount)]


def named(obj, role, name):
    for child in children(obj):
        if child.getRole() == role and child.name == name:
            return child
    return None


def states(obj):
    return obj.getState()


def text_of(obj):
    t = obj.queryText()
    return t.getText(0, -1)


def button(window, name):
    return wait_for("the button %r among %r" % (name, [(c.getRoleName(), c.name) for c in children(window)]),
                    lambda: named(window, pyatspi.ROLE_PUSH_BUTTON, name))


def press(obj):
    if not obj.queryAction().doAction(0):
        fail("the action of %r was refused" % obj.name)


def app_of(pid):
    desktop = pyatspi.Registry.getDesktop(0)
    for app in children(desktop):
        if app is not None and app.name == "calcform" and app.get_process_id() == pid:
            return app
    return None


pid = int(sys.argv[1])
app = wait_for("the program on the accessibility bus", lambda: app_of(pid))
if app.getRole() != pyatspi.ROLE_APPLICATION or app.get_toolkit_name() != "calcform":
    fail("the application object: %s, toolkit %r" % (app.getRoleName(), app.get_toolkit_name()))
step("application calcform, toolkit %s %s" % (app.get_toolkit_name(), app.get_toolkit_version()))

main = wait_for("the frame Form1", lambda: named(app, pyatspi.ROLE_FRAME, "Form1"))
buttons = [c.name for c in children(main) if c.getRole() == pyatspi.ROLE_PUSH_BUTTON]
if buttons != ["Demo Calculator 1", "Close", "Use Calculator 2"]:
    fail("the main window's buttons: %r" % buttons)
picture = [c.name for c in children(main) if c.getRole() == pyatspi.ROLE_IMAGE]
if picture != ["A pocket calculator"]:
    fail("the main window's picture: %r" % picture)
demo = named(main, pyatspi.ROLE_PUSH_BUTTON, "Demo Calculator 1")
if demo.queryAction().getName(0) != "click" or demo.queryAction().getKeyBinding(0) != "<Alt>d":
    fail("Demo's action: %r %r" % (demo.queryAction().getName(0), demo.queryAction().getKeyBinding(0)))
extents = demo.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
frame = main.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
if not (frame.x <= extents.x and extents.x + extents.width <= frame.x + frame.width and extents.width > 0):
    fail("Demo's extents %s lie outside its window's %s" % (extents, frame))
step("Form1 with its three buttons, the picture, Demo's click on Alt+D")

press(demo)
calc = wait_for("the frame Calculator", lambda: named(app, pyatspi.ROLE_FRAME, "Calculator"))
names = [c.name for c in children(calc) if c.getRole() == pyatspi.ROLE_PUSH_BUTTON]
expected = ["1", "2", "3", "4", "5", "6", "7", "8", "9", "0", ".", "Enter", "C", "Back", "CE", "+", "-", "/", "*",
            "S +/-", "ON / OFF"]
if sorted(names) != sorted(expected) or len(names) != 21:
    fail("the calculator's buttons: %r" % names)
wait_for("the calculator active", lambda: states(calc).contains(pyatspi.STATE_ACTIVE))
focused = [c.name for c in children(calc) if states(c).contains(pyatspi.STATE_FOCUSED)]
if focused != ["Enter"]:
    fail("the focused button: %r" % focused)
if not any(e[0] == "object:state-changed:focused" and e[2] == "Enter" and e[3] == 1 for e in EVENTS):
    pump(1)
    if not any(e[0] == "object:state-changed:focused" and e[2] == "Enter" and e[3] == 1 for e in EVENTS):
        fail("no focus event for Enter: %r" % EVENTS[-10:])
display = [c for c in children(calc) if c.getRole() == pyatspi.ROLE_TEXT]
if len(display) != 1:
    fail("the calculator's display: %r" % [c.getRoleName() for c in children(calc)])
display = display[0]
wait_for("the display reading 0", lambda: text_of(display) == "0")
step("Calculator with its buttons by name, Enter focused, the display reading 0")

del EVENTS[:]
press(button(calc, "1"))
press(button(calc, "2"))
wait_for("the display reading 12", lambda: text_of(display) == "12")
wait_for("a text-changed event with 12", lambda: any(
    e[0].startswith("object:text-changed:insert") and e[4] == "12" for e in EVENTS))
step("1 and 2 through their actions: the display reads 12, and says so")

subprocess.run(["xdotool", "key", "--clearmodifiers", "plus", "3"], check=True)
wait_for("the display reading 3", lambda: text_of(display) == "3")
step("+ 3 typed: the display reads 3")

press(button(calc, "Enter"))
wait_for("the calculator hidden", lambda: named(app, pyatspi.ROLE_FRAME, "Calculator") is None)
show = wait_for("Show Result", lambda: named(main, pyatspi.ROLE_PUSH_BUTTON, "Show Result"))
step("Enter hides the calculator; Show Result is there")

one = button(calc, "1")
press(show)
result = wait_for("the main window's display", lambda: [c for c in children(main) if c.getRole() == pyatspi.ROLE_TEXT])
wait_for("the main display reading 15", lambda: text_of(result[0]) == "15")
step("Show Result: the main window's display reads 15")

# Show Result destroyed that calculator: its objects are gone for good.
try:
    one.queryAction().doAction(0)
    fail("a destroyed calculator's button still acts")
except Exception as e:
    if "unknown object" not in str(e):
        fail("a destroyed calculator's button: %s" % e)
step("the destroyed calculator's button answers \"unknown object\"")

del EVENTS[:]
press(wait_for("Demo again", lambda: named(main, pyatspi.ROLE_PUSH_BUTTON, "Demo Calculator 1")))
calc = wait_for("a new calculator", lambda: named(app, pyatspi.ROLE_FRAME, "Calculator"))
wait_for("the new calculator active", lambda: states(calc).contains(pyatspi.STATE_ACTIVE))
subprocess.run(["xdotool", "key", "--clearmodifiers", "7", "slash", "0", "Return"], check=True)
alert = wait_for("the error box", lambda: [c for c in children(app) if c.getRole() == pyatspi.ROLE_ALERT])[0]
message = [c for c in children(alert) if c.getRole() == pyatspi.ROLE_LABEL]
if not message or "is not a valid floating point value" not in message[0].name:
    fail("the error box's text: %r" % [c.name for c in children(alert)])
wait_for("the error box's activation announced", lambda: any(
    e[0] == "window:activate" and e[1] == "alert" for e in EVENTS))
step("7 / 0 Enter: the error box is announced, saying %r" % message[0].name)

press(button(alert, "OK"))
wait_for("the error box gone", lambda: not [c for c in children(app) if c.getRole() == pyatspi.ROLE_ALERT])
step("OK closes the box")

close = button(main, "Close")
press(close)
step("Close pressed")
