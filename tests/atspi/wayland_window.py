#!/usr/bin/python3
# pcalc under a Wayland compositor that draws into an X display (weston's X11
# back end): which window system it took, read from the platform plugin its
# process has loaded and, for X11, from its window on the X display it was
# given; then the keypad's decimal key in each keyboard group asked for, from
# real key events sent to the compositor's window, the display read over the
# AT-SPI bus.
#
#   wayland_window.py PID PLATFORM [GROUP...]
#       PID       the running pcalc
#       PLATFORM  xcb or wayland: the plugin it must have loaded
#       GROUP     an XKB group to lock (0 us, 1 ru) before typing
#                 Esc KP_1 KP_Decimal KP_5, which must show " 1.5"
#
# DISPLAY is the display the compositor draws into, where the keys are sent;
# PCALC_DISPLAY the one pcalc was given (XWayland's). Every wait has a
# deadline; nothing sleeps for a fixed time to let something happen.
import os
import subprocess
import sys

import pyatspi

sys.path.insert(0, os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))),
                                "layout"))
import xkeys  # noqa: E402
from bus import DEADLINE_S, check, failures, settled, wait_for  # noqa: E402

TITLE = "Интерфейс р-ичного калькулятора"
# By key code, NumLock on: Esc, then KP_1, KP_Decimal, KP_5.
ESCAPE = ["9"]
KEYPAD_ONE_POINT_FIVE = ["87", "91", "84"]
PLUGINS = {"xcb": "libqxcb.so", "wayland": "libqwayland-"}


def active_frame():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "pcalc":
            for child in app:
                if (child.getRoleName() == "frame" and child.name == TITLE
                        and child.getState().contains(pyatspi.STATE_ACTIVE)):
                    return child
    return None


def loaded_plugins(pid):
    with open(f"/proc/{pid}/maps") as maps:
        paths = {line.split()[-1] for line in maps if "/platforms/" in line}
    return sorted(os.path.basename(p) for p in paths)


def x_windows(display, what, name):
    """The windows on DISPLAY whose WHAT (--name, --class) is NAME."""
    found = subprocess.run(["xdotool", "search", what, "^" + name + "$"],
                           env=dict(os.environ, DISPLAY=display), capture_output=True,
                           text=True, timeout=DEADLINE_S)
    return found.stdout.split()


def main(argv):
    pid, platform, groups = int(argv[0]), argv[1], [int(g) for g in argv[2:]]
    # Active: the compositor has given it the keyboard.
    frame = wait_for(active_frame, "the calculator's window, active, on the bus")
    plugins = loaded_plugins(pid)
    check([p for p in plugins if p.startswith(PLUGINS[platform])] == plugins and plugins,
          f"pcalc runs on {platform} (loaded: {', '.join(plugins) or 'no platform plugin'})")
    pcalc_display = os.environ.get("PCALC_DISPLAY", "")
    on_x = bool(pcalc_display) and bool(x_windows(pcalc_display, "--name", TITLE))
    check(on_x == (platform == "xcb"),
          f"its window is {'' if on_x else 'not '}on XWayland's display {pcalc_display}")

    display = wait_for(lambda: pyatspi.findDescendant(frame, lambda o: o.name == "Дисплей"),
                       "the display")
    # Its window names weston's output; its class is the program's.
    compositor = x_windows(os.environ["DISPLAY"], "--class", "Weston Compositor")
    if len(compositor) != 1:
        print(f"FAIL the compositor's window on {os.environ['DISPLAY']}: {compositor}")
        sys.exit(1)
    subprocess.run(["xdotool", "windowfocus", "--sync", compositor[0]], check=True,
                   timeout=DEADLINE_S)
    dpy = xkeys.open_display()
    xkeys.lock_numlock(dpy)
    def shown():
        return display.queryText().getText(0, -1).strip()

    for group in groups:
        print(xkeys.lock_group(dpy, group), flush=True)
        # A second try where the first went wrong: on a loaded machine the
        # compositor has been seen to lose a key, while an ignored decimal
        # key gives " 15 " every time.
        for _ in range(2):
            xkeys.send(dpy, group, ESCAPE)
            wait_for(lambda: shown() == "0", f"group {group}: Esc clearing the display")
            xkeys.send(dpy, group, KEYPAD_ONE_POINT_FIVE)
            # The 5 is the last key's, whatever the decimal key did.
            settled(lambda: "5" in shown())
            if shown() == "1.5":
                break
            print(f"group {group}: got {shown()!r}, typed again", flush=True)
        check(shown() == "1.5", f"group {group}: KP_1 KP_Decimal KP_5 shows 1.5 (got {shown()!r})")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
