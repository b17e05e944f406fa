#!/usr/bin/python3
# The storm's driver, run by tests/storm/storm.sh inside a private Xvfb and a
# private D-Bus session with an AT-SPI bus (DISPLAY and the bus already set):
#
#   storm.py PCALC XPROBE WORKDIR
#
# Settings come from the environment (STORM_EVENTS, STORM_SEED and the limits,
# see tests/storm/storm.sh). Ends with "STORM PASSED", or "STORM FAILED: why" and
# exit status 1.
#
# Where the keys, the slider and the client area are is read from a running
# pcalc over the accessibility bus, in screen coordinates, less the origin of
# its X window (xdotool and xwininfo see only that window: Qt's widgets are not
# X windows). That window is then closed and the storm runs on a fresh one
# with no accessibility bus: a window with accessibility on tells the bus of
# every change, which is work per event that the storm's figures must not
# include. The two windows come from the same program on the same server;
# the storm's must have the size of the one measured.
import os
import random
import re
import subprocess
import sys
import time

MIB = 1048576


def setting(name, default):
    return int(os.environ.get(name, default))


EVENTS = setting("STORM_EVENTS", 10000)
SEED = setting("STORM_SEED", 1)
PASTE_EVERY = setting("STORM_PASTE_EVERY", 250)
MAX_GROWTH_KIB = setting("STORM_MAX_GROWTH_KIB", 2048)
IDLE_EVERY = setting("STORM_IDLE_EVERY", 100)
MAX_END_KIB = setting("STORM_MAX_END_KIB", 8192)
CLEAR_PASTES = setting("STORM_CLEAR_PASTES", 4)
MAX_CLEARED_KIB = setting("STORM_MAX_CLEARED_KIB", 2048)
PROBE_TIMEOUT_MS = 10000

PCALC, XPROBE, WORK = sys.argv[1:4]
LOG = os.path.join(WORK, "pcalc.log")

# Keyboard: what the calculator takes, what moves the focus or the slider,
# and what it must ignore. The menus and F1 are left out: an open menu or the
# about window would take the keys for themselves.
TYPED = (
    list("0123456789") * 2 + list("abcdefABCDEF")
    + ["plus", "minus", "asterisk", "slash", "period", "Return", "Escape", "BackSpace"] * 2
    + ["space", "Tab", "shift+Tab", "Left", "Right", "Up", "Down", "Prior", "Next",
       "comma", "x", "Cyrillic_ve", "ctrl+h", "ctrl+c", "ctrl+v"])


class Failed(Exception):
    pass


def xdotool(*args):
    subprocess.run(["xdotool", *map(str, args)], check=False)


class Rect:
    def __init__(self, x, y, w, h):
        self.x, self.y, self.w, self.h = x, y, w, h

    def __repr__(self):
        return f"{self.x},{self.y} {self.w}x{self.h}"

    def inside(self, other):
        return (other.x <= self.x and self.x + self.w <= other.x + other.w
                and other.y <= self.y and self.y + self.h <= other.y + other.h)


class Window:
    """A pcalc and an xprobe serving it."""

    def __init__(self, env=None):
        log = open(LOG, "ab")
        self.pcalc = subprocess.Popen([PCALC], stdout=log, stderr=log, stdin=subprocess.DEVNULL,
                                      env=env)
        self.probe = subprocess.Popen([XPROBE, "serve", str(self.pcalc.pid), str(PROBE_TIMEOUT_MS)],
                                      stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        answer, *fields = self.reply().split()
        if answer != "window":
            raise Failed("pcalc's window did not appear")
        self.id = fields[0]
        self.x, self.y, self.w, self.h = map(int, fields[1:])

    def reply(self, command=None):
        if command is not None:
            self.probe.stdin.write(command + "\n")
            self.probe.stdin.flush()
        line = self.probe.stdout.readline()
        if not line:
            raise Failed("the probe ended")
        return line

    def sync(self):
        """Waits until pcalc has handled everything sent so far: ok, µs,
        dialogs, whether one of its windows has the focus, which should."""
        fields = self.reply("sync").split()
        if fields[0] != "ok":
            return None
        return int(fields[1]), int(fields[2]), fields[3] == "1", fields[4]

    def look(self):
        return self.reply("look")

    def rss(self):
        with open(f"/proc/{self.pcalc.pid}/status") as status:
            for line in status:
                if line.startswith("VmRSS:"):
                    return int(line.split()[1])
        raise Failed("pcalc is gone")

    def close(self):
        for p in (self.pcalc, self.probe):
            if p.poll() is None:
                p.kill()
            p.wait()


def read_geometry():
    """The keys, the slider (with its range) and the client area of a pcalc,
    relative to its window, as an assistive tool finds them."""
    import pyatspi

    env = dict(os.environ, QT_LINUX_ACCESSIBILITY_ALWAYS_ON="1")
    window = Window(env)
    try:
        if window.sync() is None:
            raise Failed("the window measured did not answer")
        deadline = time.monotonic() + 20
        while True:
            frame = next((child for app in pyatspi.Registry.getDesktop(0)
                          if app is not None and app.name == "pcalc"
                          for child in app if child.getRole() == pyatspi.ROLE_FRAME), None)
            if frame is not None or time.monotonic() > deadline:
                break
            time.sleep(0.05)
        if frame is None:
            raise Failed("pcalc's window is not on the accessibility bus")

        def rect(obj):
            e = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
            return Rect(e.x - window.x, e.y - window.y, e.width, e.height)

        def showing(role):
            return pyatspi.findAllDescendants(
                frame,
                lambda o: o.getRole() == role and o.getState().contains(pyatspi.STATE_SHOWING))

        whole = rect(frame)
        if (whole.x, whole.y, whole.w, whole.h) != (0, 0, window.w, window.h):
            raise Failed(f"the bus places the window at {whole}, X at 0,0 {window.w}x{window.h}")
        menus = showing(pyatspi.ROLE_MENU_BAR)
        sliders = showing(pyatspi.ROLE_SLIDER)
        keys = [rect(k) for k in showing(pyatspi.ROLE_PUSH_BUTTON)]
        if len(menus) != 1 or len(sliders) != 1 or not keys:
            raise Failed(f"{len(menus)} menu bars, {len(sliders)} sliders, {len(keys)} keys found")
        menu = rect(menus[0])
        # The client area: everything under the menu bar, clicks in it open no menu.
        client = Rect(0, menu.y + menu.h, window.w, window.h - menu.y - menu.h)
        slider = rect(sliders[0])
        value = sliders[0].queryValue()
        lowest, highest = int(value.minimumValue), int(value.maximumValue)
        for r in keys + [slider]:
            if not r.inside(client) or r.w <= 0 or r.h <= 0:
                raise Failed(f"a control at {r} is outside the client area {client}")
        return dict(size=(window.w, window.h), keys=keys, slider=slider,
                    range=(lowest, highest), client=client)
    finally:
        window.close()


class Storm:
    def __init__(self, geometry):
        self.g = geometry
        self.window = None
        self.xclip = None
        self.refocused = 0
        self.idle_checks = 0
        self.latency_us = 0
        self.new_session()

    def new_session(self):
        """Counts from here on; the clipboard stays with its owner, so a
        Ctrl+V typed before the first paste of a session pastes a megabyte too."""
        self.n = 0
        self.last = "start"
        self.dialogs = 0
        self.latencies = []

    def fail(self, why):
        raise Failed(why)

    def start(self):
        # No bus for the storm's window: see the opening comment.
        env = {k: v for k, v in os.environ.items()
               if k not in ("DBUS_SESSION_BUS_ADDRESS", "QT_LINUX_ACCESSIBILITY_ALWAYS_ON")}
        self.window = Window(env)
        w = self.window
        if (w.w, w.h) != self.g["size"]:
            measured = "x".join(map(str, self.g["size"]))
            self.fail(f"the window is {w.w}x{w.h}, the one measured {measured}")
        xdotool("windowfocus", "--sync", w.id)
        self.sync()

    def stop(self):
        if self.window is not None:
            self.window.close()
            self.window = None

    def sync(self):
        """Waits until pcalc has handled everything sent so far; keeps the
        keyboard focus on its window (without a window manager nobody gives
        it back when a message box closes)."""
        answer = self.window.sync()
        if answer is None:
            self.fail(f"pcalc stopped answering after event {self.n} ({self.last})")
        self.latency_us, self.dialogs, focused, target = answer
        self.latencies.append((self.latency_us, self.last))
        if not focused:
            xdotool("windowfocus", "--sync", target)
            self.refocused += 1

    def idle_check(self):
        """Nothing moves for a second with no input."""
        xdotool("mousemove", 0, 0)
        self.sync()
        before = self.window.look()
        time.sleep(1)
        self.sync()
        if self.window.look() != before:
            self.fail("the window changed with no input in the second after"
                      f" event {self.n} ({self.last})")
        self.idle_checks += 1

    def offer(self, path):
        """Another program takes the clipboard with a text."""
        if self.xclip is not None:
            self.xclip.kill()
            self.xclip.wait()
        log_path = os.path.join(WORK, "xclip.log")
        with open(log_path, "wb") as log:
            self.xclip = subprocess.Popen(
                ["xclip", "-quiet", "-selection", "clipboard", "-i", path],
                stdout=log, stderr=log, stdin=subprocess.DEVNULL)
        for _ in range(200):
            with open(log_path, "rb") as log:
                if b"Waiting" in log.read():
                    return
            time.sleep(0.01)
        self.fail("xclip did not take the clipboard")

    def key(self, name):
        self.last = f"key {name}"
        xdotool("key", "--delay", 0, name)

    def click(self, x, y, what="click"):
        self.last = f"{what} {x},{y}"
        xdotool("mousemove", x, y, "click", "--delay", 0, 1)

    def paste(self, path):
        self.offer(path)
        self.last = f"ctrl+v of 1 MiB ({os.path.basename(path)})"
        xdotool("key", "--delay", 0, "ctrl+v")


def write_texts(rng):
    """The texts offered for pasting, 1 MiB each: a long number, Cyrillic
    words, printable ASCII at random, and bytes at random (not UTF-8 at all)."""
    def repeat(unit, n):
        return (unit * (n // len(unit) + 1))[:n]

    texts = [b" " + repeat(b"1234567890.ABCDEF", MIB - 1),
             repeat("Число пи ".encode(), MIB),
             bytes(rng.choices(range(32, 127), k=MIB)),
             bytes(rng.choices(range(1, 256), k=MIB))]
    paths = []
    for i, text in enumerate(texts):
        paths.append(os.path.join(WORK, f"paste{i}"))
        with open(paths[-1], "wb") as f:
            f.write(text)
    return paths, texts


def paste_and_clear(storm, paths):
    """Paste and clear on a fresh window: what a paste leaves behind once it
    is cleared, first costs (fonts, the allocator's first megabytes) included."""
    storm.start()
    rss_before = storm.window.rss()
    worst = 0
    print(f"paste and clear: RSS before {rss_before} KiB; {CLEAR_PASTES} pastes of 1 MiB,"
          " each cleared with Esc", flush=True)
    for i in range(CLEAR_PASTES):
        name = f"paste{i % 4}"
        storm.paste(paths[i % 4])
        storm.sync()
        pasted = storm.window.rss() - rss_before
        storm.last = "Esc after a paste"
        xdotool("key", "--delay", 0, "Escape")
        storm.sync()
        cleared = storm.window.rss() - rss_before
        worst = max(worst, cleared)
        print(f"  {name}: {pasted} KiB more while shown, {cleared} KiB more once cleared"
              f" (Esc handled within {storm.latency_us} us)", flush=True)
        # A megabyte shown takes a megabyte: less means the paste did not arrive.
        if pasted < 768:
            storm.fail(f"the paste of {name} did not reach the display")
        if cleared > MAX_CLEARED_KIB:
            storm.fail(f"a cleared paste kept {cleared} KiB (limit {MAX_CLEARED_KIB})")
    storm.stop()
    return worst


def opening(storm):
    """From radix 11 one step to 12 that the number typed cannot take, by a
    click on the groove near its right end, then by a drag of the handle; each
    box closed with Enter."""
    s = storm.g["slider"]
    lowest, highest = storm.g["range"]
    x0, y = storm.window.x + s.x, storm.window.y + s.y + s.h // 2

    def handle(p):  # the handle's centre at position p: about 7 px in from either end
        return round(x0 + 6 + (p - lowest) * (s.w - 14) / (highest - lowest))

    return [
        ("mousemove", handle(9), y, "click", 4),
        ("type", "1598196A02.9"),
        ("mousemove", handle(highest) - 1, y, "click", 1),
        ("key", "Return"),
        ("mousemove", handle(9), y, "click", 5),
        ("type", "1598196A02.9"),
        ("mousemove", handle(11), y, "mousedown", 1),
        ("mousemove", handle(12.5), y),
        ("mouseup", 1),
        ("key", "Return"),
    ]


def random_event(storm, rng):
    w, g = storm.window, storm.g
    r = rng.randrange(100)
    if r < 50:
        storm.key(rng.choice(TYPED))
    elif r < 92:
        k = rng.choice(g["keys"])
        storm.click(w.x + k.x + k.w // 2, w.y + k.y + k.h // 2)
    elif r < 98:  # the slider: a page towards the pointer
        s = g["slider"]
        storm.click(w.x + s.x + rng.randrange(s.w), w.y + s.y + rng.randrange(s.h), "slider click")
    else:  # anywhere in the client area: texts, label, gaps between keys
        c = g["client"]
        storm.click(w.x + c.x + rng.randrange(c.w), w.y + c.y + rng.randrange(c.h))


def final_verdict(final, texts, last_paste):
    if not final:
        raise Failed("the display is empty")
    try:
        chars = len(final.decode("utf-8"))
    except UnicodeDecodeError:
        chars = None
    number = len(final) <= 17 * 4 and re.fullmatch(rb"[ -][0-9A-F]+( |\.[0-9A-F]*)", final)
    if number and chars <= 17:
        return f"a number text: '{final.decode()}'"
    if final in texts[:3]:
        return f"a pasted text, whole ({len(final)} bytes)"
    if last_paste == 3 and chars is not None and len(final) > 17:
        return f"the pasted bytes, made valid UTF-8 ({len(final)} bytes)"
    raise Failed(f"the display holds neither a number text nor a pasted text: {final[:80]!r}")


def percentile(sorted_values, p):
    return sorted_values[(p * len(sorted_values) + 99) // 100 - 1]


def run():
    rng = random.Random(SEED)
    paths, texts = write_texts(rng)
    geometry = read_geometry()
    storm = Storm(geometry)
    try:
        cleared_worst = paste_and_clear(storm, paths)

        storm.new_session()
        storm.start()
        w = storm.window
        rss_start = storm.window.rss()
        rss_warm = None
        rss_max = rss_start
        warm = 4 * PASTE_EVERY  # one paste of each kind
        pastes, last_paste = 0, None
        start = time.monotonic()
        print(f"pcalc {w.pcalc.pid}, window {w.id} at {w.x},{w.y} {w.w}x{w.h}"
              f" ({len(geometry['keys'])} keys, slider at {geometry['slider']}, read over the bus);"
              f" {EVENTS} events, seed {SEED}; RSS at start {rss_start} KiB", flush=True)
        fixed = opening(storm)
        while storm.n < EVENTS:
            storm.n += 1
            n = storm.n
            shown = storm.dialogs
            if n <= len(fixed):
                storm.last = " ".join(map(str, fixed[n - 1]))
                xdotool(*fixed[n - 1])
            elif n % PASTE_EVERY == PASTE_EVERY // 2:
                last_paste = pastes % 4
                pastes += 1
                storm.paste(paths[last_paste])
            else:
                random_event(storm, rng)
            storm.sync()
            if storm.dialogs != shown or n % IDLE_EVERY == 0:
                storm.idle_check()
            if n == warm:
                rss_warm = w.rss()
            if n % 250 == 0:
                now = w.rss()
                rss_max = max(rss_max, now)
                if n % 1000 == 0:
                    print(f"  {n} events, {int(time.monotonic() - start)} s, RSS {now} KiB",
                          flush=True)

        # The end: close any message box, copy the display and read it as any
        # other program would.
        for _ in range(3):
            if storm.dialogs == 0:
                break
            storm.last = "closing a message box"
            xdotool("key", "--delay", 0, "Escape")
            storm.sync()
        storm.last = "final ctrl+c"
        xdotool("key", "--delay", 0, "ctrl+c")
        storm.sync()
        got = subprocess.run(["xclip", "-selection", "clipboard", "-o"], capture_output=True)
        if got.returncode != 0:
            storm.fail("the display could not be read back")
        rss_end = w.rss()
        if rss_warm is None:
            rss_warm = rss_end
        if w.pcalc.poll() is not None:
            storm.fail("pcalc is gone")
        verdict = final_verdict(got.stdout, texts, last_paste)
    finally:
        storm.stop()
        if storm.xclip is not None:
            storm.xclip.kill()
            storm.xclip.wait()

    latencies = sorted(storm.latencies, key=lambda t: t[0])
    times = [t for t, _ in latencies]
    slowest = latencies[-1]
    growth = rss_end - rss_warm
    end_growth = rss_end - rss_start
    print(f"events: {storm.n} in {int(time.monotonic() - start)} s, {pastes} pastes of 1 MiB;"
          f" all answered (refocused {storm.refocused} times after message boxes)")
    print(f"idle for a second with nothing changing: after {storm.idle_checks} events")
    print(f"event handled within: median {percentile(times, 50)} us,"
          f" 99% {percentile(times, 99)} us, slowest {slowest[0]} us ({slowest[1]})")
    paste_times = [t for t, what in latencies if what.startswith("ctrl+v of 1 MiB")]
    if paste_times:
        median = paste_times[(len(paste_times) + 1) // 2 - 1]
        print(f"1 MiB paste handled within: median {median} us, slowest {paste_times[-1]} us")
    if storm.n >= warm:
        print(f"RSS: start {rss_start} KiB, after event {warm} {rss_warm} KiB, highest sampled"
              f" {rss_max} KiB, end {rss_end} KiB; growth after event {warm}: {growth} KiB"
              f" (limit {MAX_GROWTH_KIB}), over the whole run: {end_growth} KiB"
              f" (limit {MAX_END_KIB})")
    else:
        print(f"RSS: start {rss_start} KiB, end {rss_end} KiB: {end_growth} KiB"
              f" (limit {MAX_END_KIB})")
    print(f"final display: {verdict}")
    print(f"paste and clear: at most {cleared_worst} KiB kept after a clear"
          f" (limit {MAX_CLEARED_KIB})")
    if end_growth > MAX_END_KIB:
        raise Failed(f"the storm ended {end_growth} KiB above its start (limit {MAX_END_KIB})")
    if EVENTS < 2 * warm:
        print(f"memory growth not judged: a run of {EVENTS} events is too short (needs {2 * warm})")
    elif growth > MAX_GROWTH_KIB:
        raise Failed(f"memory grew by {growth} KiB after event {warm}")
    print("STORM PASSED")


def main():
    try:
        run()
    except Failed as e:
        sys.stdout.flush()
        print(f"STORM FAILED: {e}", file=sys.stderr)
        print("pcalc's output:", file=sys.stderr)
        with open(LOG, "rb") as log:
            sys.stderr.write(b"".join(log.readlines()[-20:]).decode(errors="replace"))
        sys.exit(1)


if __name__ == "__main__":
    main()
