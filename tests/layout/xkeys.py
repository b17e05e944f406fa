#!/usr/bin/python3
# Real key presses by key code under a chosen XKB group, through XTEST.
#
# xdotool cannot do this: for each key it sends it switches to the group it
# finds the key in (the first one for a bare key code) and back afterwards,
# so what arrives is the first layout's key whatever group is locked.
#
#   xkeys.py group N        locks group N (0 the first) and waits until the
#                           server reports it; prints what two keys give in
#                           it, which tells the layouts apart
#   xkeys.py numlock        locks NumLock, pressing it if it is off
#   xkeys.py send N KEY...  with group N locked (else it fails), presses and
#                           releases each KEY: a key code, or codes joined by
#                           '+' held down together (37+54 is Ctrl+C)
#
# tests/window/drive.py imports it for the same steps on its own connection.
import ctypes
import sys
import time

USE_CORE_KBD = 0x100
DEADLINE_S = 5.0


class State(ctypes.Structure):  # XkbStateRec
    _fields_ = [
        ("group", ctypes.c_ubyte),
        ("locked_group", ctypes.c_ubyte),
        ("base_group", ctypes.c_ushort),
        ("latched_group", ctypes.c_ushort),
        ("mods", ctypes.c_ubyte),
        ("base_mods", ctypes.c_ubyte),
        ("latched_mods", ctypes.c_ubyte),
        ("locked_mods", ctypes.c_ubyte),
        ("compat_state", ctypes.c_ubyte),
        ("grab_mods", ctypes.c_ubyte),
        ("compat_grab_mods", ctypes.c_ubyte),
        ("lookup_mods", ctypes.c_ubyte),
        ("compat_lookup_mods", ctypes.c_ubyte),
        ("ptr_buttons", ctypes.c_ushort),
    ]


x11 = ctypes.CDLL("libX11.so.6")
xtst = ctypes.CDLL("libXtst.so.6")
x11.XOpenDisplay.restype = ctypes.c_void_p
x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
x11.XSync.argtypes = [ctypes.c_void_p, ctypes.c_int]
x11.XkbLockGroup.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_uint]
x11.XkbLockModifiers.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_uint, ctypes.c_uint]
x11.XkbGetState.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.POINTER(State)]
x11.XkbKeycodeToKeysym.restype = ctypes.c_ulong
x11.XkbKeycodeToKeysym.argtypes = [ctypes.c_void_p, ctypes.c_ubyte, ctypes.c_int, ctypes.c_int]
x11.XKeysymToString.restype = ctypes.c_char_p
x11.XKeysymToString.argtypes = [ctypes.c_ulong]
x11.XKeysymToKeycode.restype = ctypes.c_ubyte
x11.XKeysymToKeycode.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
x11.XkbKeysymToModifiers.restype = ctypes.c_uint
x11.XkbKeysymToModifiers.argtypes = [ctypes.c_void_p, ctypes.c_ulong]
xtst.XTestFakeKeyEvent.argtypes = [ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]

XK_NUM_LOCK = 0xFF7F


def fail(message):
    print(f"xkeys: {message}", file=sys.stderr)
    sys.exit(1)


def state(dpy):
    s = State()
    x11.XkbGetState(dpy, USE_CORE_KBD, ctypes.byref(s))
    return s


def wait_for(dpy, done, what):
    deadline = time.monotonic() + DEADLINE_S
    while not done(state(dpy)):
        if time.monotonic() > deadline:
            fail(f"{what} not in force after {DEADLINE_S} s")
        time.sleep(0.01)


def keysym_name(dpy, code, group, level):
    name = x11.XKeysymToString(x11.XkbKeycodeToKeysym(dpy, code, group, level))
    return name.decode() if name else "NoSymbol"


def press(dpy, codes):
    for code in codes:
        xtst.XTestFakeKeyEvent(dpy, code, 1, 0)
    for code in reversed(codes):
        xtst.XTestFakeKeyEvent(dpy, code, 0, 0)
    x11.XSync(dpy, 0)


def open_display():
    dpy = x11.XOpenDisplay(None)
    if not dpy:
        fail("cannot open the display")
    return dpy


def lock_group(dpy, group):
    x11.XkbLockGroup(dpy, USE_CORE_KBD, group)
    x11.XSync(dpy, 0)
    wait_for(dpy, lambda s: s.locked_group == group and s.group == group, f"group {group}")
    # The letter key right of Caps Lock, and the keypad's decimal key as
    # NumLock makes it.
    return (f"group {group}: key 38 {keysym_name(dpy, 38, group, 0)},"
            f" key 91 {keysym_name(dpy, 91, group, 1)}")


def lock_numlock(dpy):
    mask = x11.XkbKeysymToModifiers(dpy, XK_NUM_LOCK)
    if not mask:
        fail("no modifier is NumLock")
    if not state(dpy).locked_mods & mask:
        press(dpy, [x11.XKeysymToKeycode(dpy, XK_NUM_LOCK)])
    wait_for(dpy, lambda s: s.locked_mods & mask, "NumLock")


def send(dpy, group, keys):
    if state(dpy).locked_group != group:
        fail(f"group {state(dpy).locked_group} is locked, not {group}")
    for key in keys:
        press(dpy, [int(code) for code in key.split("+")])
    if state(dpy).locked_group != group:
        fail(f"the keys changed the group to {state(dpy).locked_group}")


def main(argv):
    dpy = open_display()
    if len(argv) == 2 and argv[0] == "group":
        print(lock_group(dpy, int(argv[1])))
    elif argv == ["numlock"]:
        lock_numlock(dpy)
    elif len(argv) >= 2 and argv[0] == "send":
        send(dpy, int(argv[1]), argv[2:])
    else:
        fail(f"usage: see the head of {sys.argv[0]}")


if __name__ == "__main__":
    main(sys.argv[1:])
