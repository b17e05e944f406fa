# What the checks over the AT-SPI bus share: each check printed and counted,
# and waits on the bus that end at a deadline, never a fixed sleep.
import sys
import time

from gi.repository import GLib

DEADLINE_S = 20

failures = []


def check(ok, what):
    print(("ok   " if ok else "FAIL ") + what, flush=True)
    if not ok:
        failures.append(what)


def pump():
    context = GLib.MainContext.default()
    while context.pending():
        context.iteration(False)


def settled(condition):
    """The condition's value once it holds, or None at the deadline."""
    end = time.monotonic() + DEADLINE_S
    while True:
        pump()
        try:
            value = condition()
        except Exception:  # the object may not be on the bus yet
            value = None
        if value or time.monotonic() > end:
            return value
        time.sleep(0.02)


def wait_for(condition, what):
    value = settled(condition)
    if not value:
        print("FAIL timed out waiting for " + what, flush=True)
        sys.exit(1)
    return value
