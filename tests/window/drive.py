#!/usr/bin/python3
# The window stages' driver: runs a list of steps on pcalc's real window under
# an X display (DISPLAY set, the layout "us,ru"), with real X input, and
# compares what the window shows after each step with what is expected and
# with the other runs.
#
#   drive.py layout PCALC XPROBE TABLE WORK
#       the keyboard-layout stage: the steps once with the us group locked
#       and once with the ru group, each on a fresh Linux window
#   drive.py windows PCALC XPROBE TABLE WORK PCALC_EXE WINPROBE_EXE SHOT
#       the Windows window stage: the same steps on the Linux pcalc and on
#       pcalc.exe under Wine (WINEPREFIX set, its session running), the
#       window left as a screenshot in SHOT
#   drive.py shot PCALC_EXE TABLE WORK SHOT
#       pcalc.exe under Wine after 12.5 typed, as a screenshot in SHOT
#   drive.py frames PCALC_EXE WINPROBE_EXE TABLE WORK SCALE
#       pcalc.exe's frames under Wine as Windows has them, at the display
#       scale SCALE (1 at 100 %): the main window's and the about window's
#       at the designed place and size, the about window inside the screen
#   drive.py desktop PCALC TABLE WORK
#       the desktop stage: pcalc under the window manager running on the
#       display, every place and size read from X (the client window, its
#       _NET_FRAME_EXTENTS, the root's _NET_WORKAREA and _NET_ACTIVE_WINDOW)
#
# TABLE is design_table's output, the design as the program holds it: the
# keys' rectangles and the client area's size come from there. The display is
# read through the clipboard (Ctrl+C). Nothing waits a fixed time: on Linux
# xprobe tells when the event loop has handled everything sent; under Wine
# the driver waits for the window's answer (the copy, a window appearing or
# going). Ends with a table of the steps; exit status 1 when one differs.
import json
import os
import subprocess
import sys
import time

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
sys.path.insert(0, os.path.join(ROOT, "tests", "layout"))
import xkeys  # noqa: E402

TITLE = "Интерфейс р-ичного калькулятора"
ABOUT_TITLE = "О программе"
BOX_TITLE = "pcalc"  # the program file's name
NOTHING_COPIED = "(nothing copied)"
CTRL_C, CTRL_V = "37+54", "37+55"


class Failure(Exception):
    pass


def wait_until(done, what, seconds=10.0, every=0.005):
    """Polls DONE until it gives something true, which it returns."""
    deadline = time.monotonic() + seconds
    while True:
        value = done()
        if value:
            return value
        if time.monotonic() > deadline:
            raise Failure(f"{what} (waited {seconds} s)")
        time.sleep(every)


def run(*args, check=True, timeout=10):
    done = subprocess.run(args, capture_output=True, text=True, timeout=timeout)
    if check and done.returncode != 0:
        raise Failure(f"{' '.join(args)}: {done.stderr.strip()}")
    return done.stdout


def windows_titled(title):
    done = subprocess.run(["xdotool", "search", "--onlyvisible", "--name", f"^{title}$"],
                          capture_output=True, text=True)
    return done.stdout.split()


def geometry(window):
    """The X window's left, top, width and height."""
    values = dict(line.split("=", 1) for line in run("xdotool", "getwindowgeometry", "--shell",
                                                     window).split())
    return tuple(int(values[k]) for k in ("X", "Y", "WIDTH", "HEIGHT"))


def screen_size():
    """The root window: 0, 0 and the screen's width and height."""
    values = dict(line.split("=", 1) for line in run("xdotool", "getdisplaygeometry",
                                                     "--shell").split())
    return (0, 0, int(values["WIDTH"]), int(values["HEIGHT"]))


def centre(left, top, width, height):
    return (left + width / 2, top + height / 2)


def focus(window):
    """Without a window manager the focus stays where it is put."""
    wait_until(lambda: subprocess.run(["timeout", "2", "xdotool", "windowfocus", "--sync", window],
                                      capture_output=True).returncode == 0,
               f"window {window} took no focus", seconds=10)


def click(x, y):
    run("xdotool", "mousemove", str(x), str(y), "click", "1", "mousemove", "0", "0")


class Clipboard:
    """Another program's clipboard: xclip takes it and serves TEXT until
    another owner comes."""

    def __init__(self, work):
        self.log = os.path.join(work, "xclip.log")
        self.process = None

    def offer(self, text):
        self.stop()
        with open(self.log, "w") as log:
            self.process = subprocess.Popen(["xclip", "-verbose", "-selection", "clipboard", "-i"],
                                            stdin=subprocess.PIPE, stdout=log, stderr=log)
        self.process.stdin.write(text.encode())
        self.process.stdin.close()
        wait_until(lambda: "Waiting" in self.read_log(), "xclip did not take the clipboard")

    def served(self):
        """Until the text has been asked for twice, the targets and the text,
        as Wine asks: a new offer before that would be pasted instead."""
        try:
            wait_until(lambda: "request number 3" in self.read_log(), "", seconds=3)
        except Failure:
            pass  # asked for once only: the copy after it tells whether it came

    def read_log(self):
        with open(self.log, errors="replace") as log:
            return log.read()

    def text(self):
        done = subprocess.run(["timeout", "5", "xclip", "-o", "-selection", "clipboard"],
                              capture_output=True)
        return done.stdout.decode(errors="replace") if done.returncode == 0 else ""

    def stop(self):
        if self.process is not None:
            self.process.kill()
            self.process.wait()
            self.process = None


class Program:
    """A running pcalc with its main window; `frame` is what is drawn round
    the client area and its menu bar: the side and the top of a frame."""

    platform = ""
    frame = (0, 0)

    def __init__(self, xkb, clipboard, table):
        self.xkb, self.clipboard, self.table = xkb, clipboard, table
        self.group = 0
        self.window = None

    def send(self, *keys):
        xkeys.send(self.xkb, self.group, list(keys))

    def client_origin(self):
        """The client area's top left on the screen: below the menu bar, so
        found from the frame's bottom."""
        left, top, _, height = geometry(self.window)
        side = self.frame[0]
        return left + side, top + height - side - self.table["client"][1]

    def sync(self):
        """After it the program has handled what was sent before."""

    def pasted(self):
        """After it the program has read the clipboard for a paste."""
        self.sync()

    def copy(self):
        """What Ctrl+C puts on the clipboard."""
        raise NotImplementedError

    def box_owner(self, box):
        """The box's owner and whether it has a taskbar button of its own."""
        raise NotImplementedError


class LinuxProgram(Program):
    platform = "linux"

    def __init__(self, xkb, clipboard, table, pcalc, xprobe, log):
        super().__init__(xkb, clipboard, table)
        env = dict(os.environ, QT_QPA_PLATFORM="xcb")
        self.process = subprocess.Popen([pcalc], env=env, stdout=log, stderr=log)
        self.probe = subprocess.Popen([xprobe, "serve", str(self.process.pid), "10000"],
                                      stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)
        answer = self.probe.stdout.readline().split()
        if not answer or answer[0] != "window":
            raise Failure("pcalc's window did not appear")
        self.window = answer[1]

    def sync(self):
        self.probe.stdin.write("sync\n")
        self.probe.stdin.flush()
        reply = self.probe.stdout.readline().split()
        if not reply or reply[0] != "ok":
            raise Failure("pcalc stopped answering")
        return int(reply[2])

    def copy(self):
        self.clipboard.offer(NOTHING_COPIED)
        self.sync()
        self.send(CTRL_C)
        self.sync()
        return self.clipboard.text()

    def box_owner(self, box):
        # WM_TRANSIENT_FOR(WINDOW): window id # 0x...
        text = run("xprop", "-id", box, "WM_TRANSIENT_FOR")
        owner = text.split("#")[-1].strip() if "#" in text else ""
        return ("main window" if owner and int(owner, 16) == int(self.window) else owner or "-",
                "no taskbar button" if owner else "a taskbar button")

    def stop(self):
        self.process.kill()
        self.process.wait()
        self.probe.stdin.close()
        self.probe.wait()


class WineProgram(Program):
    platform = "windows"

    def __init__(self, xkb, clipboard, table, exe, winprobe, log):
        super().__init__(xkb, clipboard, table)
        self.winprobe = winprobe
        start = time.monotonic()
        self.process = subprocess.Popen(["wine", exe], stdout=log, stderr=log)
        self.window = wait_until(lambda: (windows_titled(TITLE) or [None])[0],
                                 "pcalc.exe's window did not appear under Wine", seconds=30)
        self.appeared_ms = round((time.monotonic() - start) * 1000)
        # Wine draws the frame inside its X window: as wide a side as the
        # window is wider than its client area, and its 19-px title bar.
        side = (geometry(self.window)[2] - table["client"][0]) // 2
        self.frame = (side, side + 19)

    def pasted(self):
        self.clipboard.served()

    def copy(self):
        # A marker is offered first, so that the text read is the copy's and
        # not an older one. A window that has just appeared may not take the
        # first key yet, and now and then Wine takes no copy while it is
        # still reading another program's clipboard: Ctrl+C is sent again
        # (a copy changes nothing but the end of the number typed), the
        # marker offered again. An empty text is Wine's answer while it is
        # still taking the copy: the display is never empty.
        for _ in range(3):
            self.clipboard.offer(NOTHING_COPIED)
            for _ in range(10):
                self.send(CTRL_C)
                deadline = time.monotonic() + 0.5
                while time.monotonic() < deadline:
                    text = self.clipboard.text()
                    if text and text != NOTHING_COPIED:
                        return text
                    time.sleep(0.02)
        return NOTHING_COPIED

    def box_owner(self, box):
        # What Windows knows of the box: its owner window, its taskbar button.
        lines = run("wine", self.winprobe, BOX_TITLE, check=False, timeout=30).split("\n")
        words = lines[0].split() if lines and lines[0] else []
        if len(words) < 4:
            raise Failure(f"winprobe found no box: {lines}")
        owner = " ".join(words[1:words.index("taskbar")])
        taskbar = words[words.index("taskbar") + 1]
        return ("main window" if owner == TITLE else owner,
                "no taskbar button" if taskbar == "0" else "a taskbar button")

    def stop(self):
        subprocess.run(["wineserver", "-k"], capture_output=True)
        self.process.wait()
        subprocess.run(["wineserver", "-w"], capture_output=True)


# The steps: label, action, what the display shows afterwards (or "box" for
# the box after a division by zero, "about N" for the about windows open).
# Actions: "copy" (nothing but the copy), "keys K..." (evdev codes, joined by
# '+' when held together; 50 Shift, 37 Ctrl), "paste TEXT" (offered, then
# Ctrl+V), "click KEY..." (by design name, at the key's centre), "ok" (the
# about window's OK), each after an optional "group N" that locks group N.
# Between steps the display is copied, which ends the number typed. A clicked
# key keeps the focus, and Return presses the key that has it: clicks come
# after the keys.
LAYOUT_STEPS = [
    ("Ctrl+C of the first display", "copy", " 0 "),
    ("KP_1 KP_Decimal KP_5", "keys 87 91 84", " 1.5"),
    ("KP_Add KP_2 KP_Enter", "keys 86 88 104", " 3.5"),
    ("1 2 3 Backspace", "keys 10 11 12 22", " 12 "),
    ("Shift+8 (*) 3 Return", "keys 50+17 12 36", " 36 "),
    ("- 5 Return", "keys 20 14 36", " 31 "),
    ("Shift+= (+) 2 Return", "keys 50+21 11 36", " 33 "),
    ("KP_Divide 3 KP_Enter", "keys 106 12 104", " 11 "),
    ("KP_Multiply KP_7 KP_8 KP_9 KP_Subtract KP_4 KP_6 KP_Enter",
     "keys 63 79 80 81 82 83 85 104", " 8633 "),
    ("Esc", "keys 9", " 0 "),
    ("Ctrl+V of ' 25 '", "paste  25 ", " 25 "),
    ("KP_Multiply 4 KP_Enter", "keys 63 13 104", " 100 "),
    # A number as other programs copy it, a line end and all.
    ("Ctrl+V of '26.5' and a line end", "paste 26.5\n", " 26.5"),
    ("KP_Multiply 2 KP_Enter", "keys 63 11 104", " 53.0"),
]
# The main keyboard's point, comma and slash, by the keys that type them in
# each group: the comma stays ignored.
OWN_KEYS = {
    0: [("1 . 4", "keys 10 60 13", " 1.4"),
        ("1 , 4", "keys 10 59 13", " 14 "),
        ("1 2 / 4 Return", "keys 10 11 61 13 36", " 3 ")],
    1: [("1 . 4", "keys 10 61 13", " 1.4"),
        ("1 , 4", "keys 10 50+61 13", " 14 "),
        ("1 2 / 4 Return", "keys 10 11 50+51 13 36", " 3 ")],
}
F1_STEP = ("F1: about windows open", "keys 67", "about 1")

WINDOWS_STEPS = [
    ("the first display", "copy", " 0 "),
    ("typed 1 2 3 BackSpace", "keys 10 11 12 22", " 12 "),
    ("typed * 3 Return", "keys 50+17 12 36", " 36 "),
    ("typed - 5 Return", "keys 20 14 36", " 31 "),
    ("typed Escape", "keys 9", " 0 "),
    ("KP_1 KP_Decimal KP_5", "keys 87 91 84", " 1.5"),
    ("KP_Add KP_2 KP_Enter", "keys 86 88 104", " 3.5"),
    ("KP_Multiply KP_7 KP_8 KP_9 KP_Subtract KP_4 KP_6 KP_Enter",
     "keys 63 79 80 81 82 83 85 104", " 2715.5"),
    ("Ctrl+V of ' 25 '", "paste  25 ", " 25 "),
    ("KP_Divide 5 KP_Enter", "keys 106 14 104", " 5 "),
    ("Ctrl+V of '12', as other programs copy it", "paste 12", " 12 "),
    ("KP_Add 1 KP_Enter", "keys 86 10 104", " 13 "),
    ("ru group: Escape KP_1 KP_Decimal KP_5", "group 1 keys 9 87 91 84", " 1.5"),
    ("ru group: KP_Add 1 2 KP_Enter", "keys 86 10 11 104", " 13.5"),
    ("ru group: Ctrl+V of '-7.25'", "paste -7.25", "-7.25"),
    ("ru group: Ctrl+V of '1,5', as a Russian document writes it", "paste 1,5", " 1.5"),
    ("ru group: 1 KP_Divide 0 Return: the box", "keys 10 106 19 36", "box"),
    ("ru group: Return closes the box", "keys 36", " 0 "),
    ("us group: click 7 + 8 =", "group 0 click BitBtn7 BitBtn26 BitBtn8 BitBtn25", " 15 "),
    ("click 1 2 . 5 MS", "click BitBtn1 BitBtn2 BitBtn27 BitBtn5 BitBtn16", " 12.5"),
    ("click CE", "click BitBtn28", " 0 "),
    ("click MR", "click BitBtn17", " 12.5"),
    ("F1: about windows open", "keys 67", "about 1"),
    ("its OK clicked", "ok", "about 0"),
]
BOX_EXPECTED = f"box {BOX_TITLE}, centred on the screen, owner main window, no taskbar button"


class Driver:
    def __init__(self, table, work):
        self.table = table
        self.work = work
        self.xkb = xkeys.open_display()
        self.clipboard = Clipboard(work)
        self.log = open(os.path.join(work, "programs.log"), "ab")

    def about_count(self, program):
        if isinstance(program, LinuxProgram):
            return program.sync()
        return len(windows_titled(ABOUT_TITLE))

    def steps(self, program, steps, group=0, shot=None):
        """Runs STEPS on PROGRAM, GROUP locked first; gives the result of
        each."""
        program.group = group
        xkeys.lock_group(self.xkb, group)
        focus(program.window)
        program.sync()
        results = []
        box = None
        for label, action, expected in steps:
            closing, box = box, None
            if closing is None:
                focus(program.window)
            words = action.split(" ")
            if words[0] == "group":
                program.group = int(words[1])
                xkeys.lock_group(self.xkb, program.group)
                words = words[2:]
            what, args = words[0], words[1:]
            if what == "keys":
                program.send(*args)
            elif what == "paste":
                self.clipboard.offer(action.split(" ", 1)[1])
                program.send(CTRL_V)
                program.pasted()
            elif what == "click":
                left, top = program.client_origin()
                for name in args:
                    x, y, w, h = self.table["keys"][name]["rect"]
                    click(left + x + w // 2, top + y + h // 2)
            elif what == "ok":
                about = wait_until(lambda: (windows_titled(ABOUT_TITLE) or [None])[0],
                                   "no about window to close")
                left, top, _, _ = geometry(about)
                x, y, w, h = self.table["about_ok"]
                side, frame_top = program.frame
                click(left + side + x + w // 2, top + frame_top + y + h // 2)
            if expected == "box":
                box = self.box(program)
                results.append(box[1])
            elif expected.startswith("about"):
                want = int(expected.split()[1])
                try:
                    wait_until(lambda: self.about_count(program) == want, "", seconds=5)
                except Failure:
                    pass  # the count is the result
                count = self.about_count(program)
                results.append(f"about {count}{self.about_place(program) if count else ''}")
            else:
                if closing is not None:  # the focus goes back once the box has gone
                    wait_until(lambda: not windows_titled(BOX_TITLE), "the box did not close")
                    focus(program.window)
                results.append(f"'{program.copy()}'")
            if shot and label.endswith("MS"):
                program.sync()
                run("import", "-window", program.window, shot)
        return results

    def box(self, program):
        """The box after a division by zero: what it says, where it is, who
        owns it."""
        box = wait_until(lambda: (windows_titled(BOX_TITLE) or [None])[0],
                         "no box after the division by zero")
        focus(box)
        program.sync()
        if isinstance(program, WineProgram):
            # Windows copies a message box's text on Ctrl+C, Linux does not.
            text = program.copy()
            if "Деление на 0!" not in text:
                raise Failure(f"the box does not say 'Деление на 0!': {text}")
            print(f"the box says: {' '.join(text.split())}", file=sys.stderr)
        title = run("xdotool", "getwindowname", box).strip()
        # Its centre on the screen's (no panel here), within the rounding of halves.
        (bx, by), (sx, sy) = centre(*geometry(box)), centre(*screen_size())
        centred = "centred on the screen" if abs(bx - sx) <= 1 and abs(by - sy) <= 1 else \
            f"centre {bx:g},{by:g} for the screen's {sx:g},{sy:g}"
        owner, taskbar = program.box_owner(box)
        return box, f"box {title}, {centred}, owner {owner}, {taskbar}"

    def about_place(self, program):
        """The about window's frame at the designed place, of the designed
        outer size (the X window is the frame: Wine draws it inside)."""
        about = windows_titled(ABOUT_TITLE)[0]
        want = tuple(self.table["window_position"]) + tuple(self.table["about_outer"])
        got = geometry(about)
        return "" if got == want else f" at {got[:2]}, {got[2]} x {got[3]}"


def table_of(rows, columns, expected):
    """Prints the steps with each run's result; true when all agree."""
    width = max(len(label) for label, _ in rows) + 2
    print(f"{'step':<{width}} {'expected':<16} " + " ".join(f"{c:<16}" for c in columns))
    agree = True
    for (label, want), *got in zip(rows, *expected):
        mark = "" if all(g == want for g in got) else "  <-- differs"
        agree = agree and not mark
        print(f"{label:<{width}} {want:<16} " + " ".join(f"{g:<16}" for g in got) + mark)
    return agree


def shown(expected):
    if expected == "box":
        return BOX_EXPECTED
    return expected if expected.startswith("about") else f"'{expected}'"


def layout(driver, pcalc, xprobe):
    runs = {}
    keys = {}
    for group in (0, 1):
        xkeys.lock_numlock(driver.xkb)
        keys[group] = xkeys.lock_group(driver.xkb, group)
        program = LinuxProgram(driver.xkb, driver.clipboard, driver.table, pcalc, xprobe,
                               driver.log)
        try:
            steps = LAYOUT_STEPS + OWN_KEYS[group] + [F1_STEP]
            results = driver.steps(program, steps, group)
        finally:
            program.stop()
        runs[group] = results
    print(keys[0])
    print(keys[1])
    if not keys[1].endswith("KP_Separator") or "Cyrillic_ef" not in keys[1]:
        raise Failure("the second group is not the Russian layout")
    rows = [(label, shown(expected)) for label, _, expected in
            LAYOUT_STEPS + OWN_KEYS[1] + [F1_STEP]]
    if not table_of(rows, ["us", "ru"], [runs[0], runs[1]]):
        raise Failure("a key did something else in the ru group than in the us group, "
                      "or than expected")
    print("Every key did in the ru group what it does in the us group.")


def frame_place(program):
    """Where the main window's frame is: its X window, on a display with no
    window manager (Wine draws the frame inside it). Read after the steps:
    a window placed once more when first exposed has settled by then."""
    left, top, _, _ = geometry(program.window)
    return f"frame at {left},{top}"


def windows(driver, pcalc, xprobe, exe, winprobe, shot):
    xkeys.lock_numlock(driver.xkb)
    linux = LinuxProgram(driver.xkb, driver.clipboard, driver.table, pcalc, xprobe, driver.log)
    try:
        # No screenshot here: after ImageMagick's import has read a window,
        # the next Wine program takes 10 s longer to show its own.
        on_linux = driver.steps(linux, WINDOWS_STEPS) + [frame_place(linux)]
    finally:
        linux.stop()
    program = WineProgram(driver.xkb, driver.clipboard, driver.table, exe, winprobe, driver.log)
    try:
        print(f"pcalc.exe's window appeared after {program.appeared_ms} ms")
        left, top, width, height = geometry(program.window)
        print(f"first shown with its frame at {left},{top}, {width} x {height}")
        on_windows = driver.steps(program, WINDOWS_STEPS, shot=shot) + [frame_place(program)]
    finally:
        program.stop()
    x, y = driver.table["window_position"]
    rows = [(label, shown(expected)) for label, _, expected in WINDOWS_STEPS] + \
        [("the main window's frame, once shown", f"frame at {x},{y}")]
    if not table_of(rows, ["Linux", "Windows"], [on_linux, on_windows]):
        raise Failure("a step gave on Windows another display than on Linux, or than expected")
    print("Every step gave on Windows what it gives on Linux.")


def shot(driver, exe, out):
    program = WineProgram(driver.xkb, driver.clipboard, driver.table, exe, None, driver.log)
    try:
        xkeys.lock_group(driver.xkb, 0)
        focus(program.window)
        program.send("10", "11", "60", "14")
        shown = program.copy()
        if shown != " 12.5":
            raise Failure(f"pcalc.exe shows '{shown}' after 12.5 typed")
        run("import", "-window", program.window, out)
        _, _, width, height = geometry(program.window)
        print(f"pcalc.exe's window: {width} x {height} pixels, in {out}")
    finally:
        program.stop()


# ---- Under a window manager ---------------------------------------------------
# Without a window manager the driver moves the focus itself; under one the
# manager does, and each place is the frame's: the client window's, less the
# frame the manager reports round it.

def root_cardinals(name):
    """A root property's numbers: "NAME(CARDINAL) = 1, 2" or "NAME(WINDOW): window id # 0x1"."""
    text = run("xprop", "-root", name, check=False)
    for mark in ("=", "#"):
        if mark in text:
            return [int(v, 0) for v in text.split(mark, 1)[1].replace(",", " ").split()]
    return []


def active_window():
    values = root_cardinals("_NET_ACTIVE_WINDOW")
    return values[0] if values else 0


def work_area():
    """The first desktop's free area: left, top, width, height."""
    return tuple(root_cardinals("_NET_WORKAREA")[:4])


def client_geometry(window):
    """The client window's place on the screen (xdotool's is off by the
    frame under a window manager)."""
    text = run("xwininfo", "-id", window)
    values = {}
    for line in text.splitlines():
        key, _, value = line.strip().partition(":")
        values[key] = value.strip()
    return (int(values["Absolute upper-left X"]), int(values["Absolute upper-left Y"]),
            int(values["Width"]), int(values["Height"]))


def frame_extents(window):
    """Left, right, top and bottom of the frame, or None before it is framed."""
    text = run("xprop", "-id", window, "_NET_FRAME_EXTENTS", check=False)
    if "=" not in text:
        return None
    return tuple(int(v) for v in text.split("=", 1)[1].split(","))


def frame_of(window):
    left, right, top, bottom = frame_extents(window) or (0, 0, 0, 0)
    x, y, w, h = client_geometry(window)
    return (x - left, y - top, w + left + right, h + top + bottom)


def asked_frame(window):
    """The frame's place and size as the program asked for them in
    WM_NORMAL_HINTS: a static gravity places the client, any other the
    frame."""
    text = run("xprop", "-id", window, "WM_NORMAL_HINTS")
    left, right, top, bottom = frame_extents(window) or (0, 0, 0, 0)
    x = y = w = h = None
    static = "gravity: Static" in text
    for line in text.splitlines():
        line = line.strip()
        if line.startswith(("user specified location:", "program specified location:")):
            x, y = (int(v) for v in line.split(":")[1].split(","))
        if line.startswith(("user specified size:", "program specified size:")):
            w, h = (int(v) for v in line.split(":")[1].split("by"))
    if None in (x, y, w, h):
        raise Failure(f"window {window} asked for no place: {text}")
    if static:
        x, y = x - left, y - top
    return (x, y, w + left + right, h + top + bottom)


def framed(title, pid):
    """The window of the program titled TITLE once the manager has framed it."""
    def found():
        for window in windows_titled(title):
            if int(run("xdotool", "getwindowpid", window, check=False) or 0) == pid and \
                    frame_extents(window) is not None:
                return window
        return None
    return wait_until(found, f"no framed window '{title}'")


def pid_windows(pid):
    done = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                          capture_output=True, text=True)
    return set(done.stdout.split())


def inside(rect, area):
    x, y, w, h = rect
    ax, ay, aw, ah = area
    return ax <= x and ay <= y and x + w <= ax + aw and y + h <= ay + ah


class Desktop:
    def __init__(self, driver, pcalc):
        self.driver, self.pcalc = driver, pcalc
        self.faults = []
        self.process = None

    def start(self, **env):
        env = dict(os.environ, QT_QPA_PLATFORM="xcb", **env)
        self.process = subprocess.Popen([self.pcalc], env=env, stdout=self.driver.log,
                                        stderr=self.driver.log)
        return framed(TITLE, self.process.pid)

    def stop(self):
        if self.process is not None:
            self.process.kill()
            self.process.wait()
            self.process = None

    def check(self, what, got, want, ok=None):
        mark = "" if (got == want if ok is None else ok) else "  <-- differs"
        print(f"{what:<58} {str(got):<24} {str(want):<24}{mark}")
        if mark:
            self.faults.append(what)

    def activate(self, window):
        run("xdotool", "windowactivate", window, check=False)
        wait_until(lambda: active_window() == int(window), f"window {window} did not become active")

    def menu_popup(self, window, keys):
        """Where the popup opened by KEYS and then Down is, or None."""
        self.activate(window)
        before = pid_windows(self.process.pid)
        run("xdotool", "key", *keys)
        run("xdotool", "key", "Down")
        try:
            popup = wait_until(lambda: list(pid_windows(self.process.pid) - before), "",
                               seconds=3)[0]
        except Failure:
            return None
        place = client_geometry(popup)
        run("xdotool", "key", "Escape", "Escape")
        wait_until(lambda: popup not in pid_windows(self.process.pid), "the menu did not close")
        return place

    def session(self):
        table = self.driver.table
        area = work_area()
        print(f"{'':<58} {'measured':<24} {'designed':<24}")
        main = self.start()
        pid = self.process.pid
        position = tuple(table["window_position"])
        # A window is placed once more when first exposed: each place is read
        # until two readings agree.
        self.check("main window's frame: left, top", settled(lambda: frame_of(main))[:2], position)

        # The menu bar by the keyboard: Alt, then F10, and Down opens the first menu.
        by_alt = self.menu_popup(main, ["alt"])
        self.check("Alt, Down: the first menu opens below its title", by_alt is not None, True)
        self.check("F10, Down: the same menu, in the same place", self.menu_popup(main, ["F10"]),
                   by_alt)

        run("xdotool", "key", "F1")
        about = framed(ABOUT_TITLE, pid)
        self.check("about window's frame: left, top, width, height",
                   settled(lambda: frame_of(about)), position + tuple(table["about_outer"]))

        # A number too long to paste, from the about window: a box.
        self.activate(about)
        self.driver.clipboard.offer("12345678901234567")
        run("xdotool", "key", "ctrl+v")
        box = framed(BOX_TITLE, pid)
        bx, by, bw, bh = settled(lambda: frame_of(box))
        ax, ay, aw, ah = area
        off = (round(bx + bw / 2 - (ax + aw / 2)), round(by + bh / 2 - (ay + ah / 2)))
        self.check("box's centre less the free area's (1 px of rounding)", off, (0, 0),
                   all(abs(v) <= 1 for v in off))
        owner = run("xprop", "-id", box, "WM_TRANSIENT_FOR").split("#")[-1].strip()
        self.check("box transient for the main window", int(owner, 16) == int(main), True)
        self.check("box modal", "_NET_WM_STATE_MODAL" in run("xprop", "-id", box, "_NET_WM_STATE"),
                   True)
        wait_until(lambda: active_window() == int(box), "the box did not become active")
        # A click on the main window leaves the keyboard with the box: Return closes it.
        left, top, width, height = client_geometry(main)
        x, y, w, h = table["keys"]["BitBtn7"]["rect"]
        click(left + x + w // 2, top + height - table["client"][1] + y + h // 2)
        time.sleep(0.3)  # what the click may do is done by then
        self.check("after a click on the main window the box is active",
                   active_window() == int(box), True)
        run("xdotool", "key", "Return")
        try:
            wait_until(lambda: box not in pid_windows(pid), "", seconds=3)
            closed = True
        except Failure:
            closed = False
        self.check("then Return closes the box", closed, True)
        if closed:
            try:
                wait_until(lambda: active_window() == int(about), "", seconds=3)
            except Failure:
                pass
            self.check("after it the about window is active again", active_window() == int(about),
                       True)
            stacking = root_cardinals("_NET_CLIENT_LIST_STACKING")
            ours = [w for w in stacking if w in (int(main), int(about))]
            self.check("and above the main window", ours[-1:] == [int(about)], True)
        self.stop()

        # At twice the size the designed place would put the about window's
        # bottom past the screen's: the program asks for a place inside it.
        main = self.start(QT_SCALE_FACTOR="2")
        self.activate(main)
        run("xdotool", "key", "F1")
        about = framed(ABOUT_TITLE, self.process.pid)
        settled(lambda: (frame_of(about), asked_frame(about)))
        print(f"at twice the size: the about window's frame {frame_of(about)}, asked "
              f"{asked_frame(about)}, the free area {area}")
        self.check("at twice the size the about window inside the free area",
                   inside(frame_of(about), area), True)
        self.check("and asked for a place inside it", inside(asked_frame(about), area), True)
        self.stop()
        if self.faults:
            raise Failure("under the window manager: " + "; ".join(self.faults))
        print("Every window was where it belongs under the window manager.")


def desktop(driver, pcalc):
    session = Desktop(driver, pcalc)
    try:
        session.session()
    finally:
        session.stop()


def settled(read, what="the windows did not settle"):
    """READ's answer once two in a row agree."""
    last = [read()]

    def again():
        now = read()
        same = now == last[0]
        last[0] = now
        return now if same else None
    return wait_until(again, what, seconds=20, every=0.1)


def frames(driver, exe, winprobe, scale):
    """pcalc.exe's frames as Windows has them (winprobe: the window's
    rectangle), whether Wine draws them or leaves them to a window manager:
    the main window's at the designed place, the about window's there with
    the designed outer size where that fits on the screen, and inside the
    screen always. SCALE is the display's (1 at 100 %)."""
    program = WineProgram(driver.xkb, driver.clipboard, driver.table, exe, winprobe, driver.log)

    def rect(title):
        line = run("wine", winprobe, title, check=False, timeout=30).split("\n")[0].split()
        if "rect" not in line:
            raise Failure(f"winprobe found no window '{title}'")
        left, top, right, bottom = (int(v) for v in line[line.index("rect") + 1:][:4])
        return (left, top, right - left, bottom - top)

    faults = []
    try:
        x, y = (round(v * scale) for v in driver.table["window_position"])
        w, h = (round(v * scale) for v in driver.table["about_outer"])
        screen = screen_size()
        xkeys.lock_group(driver.xkb, 0)
        focus(program.window)
        program.send("67")  # F1
        wait_until(lambda: windows_titled(ABOUT_TITLE), "no about window after F1")
        # A window is placed once more when first exposed: read until two
        # answers agree.
        main, about = settled(lambda: (rect(TITLE), rect(ABOUT_TITLE)))
        print(f"at {round(scale * 100)} %: the main window's frame {main}")
        # Frames of an odd number of pixels at a scale of 2 place the client
        # at a half pixel: one pixel either way is the rounding of that.
        slack = round(scale) - 1
        if abs(main[0] - x) > slack or abs(main[1] - y) > slack:
            faults.append(f"the main window's frame at {main[:2]}, not {x},{y}")
        print(f"at {round(scale * 100)} %: the about window's frame {about}, the screen {screen}")
        fits = x + w <= screen[2] and y + h <= screen[3]
        if not inside(about, screen):
            faults.append(f"the about window at {about} is not inside the screen {screen}")
        elif fits and about != (x, y, w, h):
            faults.append(f"the about window's frame {about}, not {(x, y, w, h)}")
    finally:
        program.stop()
    if faults:
        raise Failure("; ".join(faults))


def main(argv):
    usage = {"layout": 5, "windows": 8, "shot": 5, "desktop": 4, "frames": 6}
    if not argv or len(argv) != usage.get(argv[0]):
        print(f"usage: see the head of {sys.argv[0]}", file=sys.stderr)
        return 2
    if argv[0] == "shot":
        argv = [argv[0], argv[1], None, argv[2], argv[3], argv[4]]
    if argv[0] == "desktop":
        argv = [argv[0], argv[1], None, argv[2], argv[3]]
    if argv[0] == "frames":
        argv = [argv[0], argv[1], None, argv[3], argv[4], argv[2], argv[5]]
    mode, pcalc, xprobe, table_file, work = argv[:5]
    with open(table_file) as f:
        table = json.load(f)
    driver = Driver(table, work)
    try:
        if mode == "layout":
            layout(driver, pcalc, xprobe)
        elif mode == "shot":
            shot(driver, pcalc, argv[5])
        elif mode == "desktop":
            desktop(driver, pcalc)
        elif mode == "frames":
            frames(driver, pcalc, argv[5], float(argv[6]))
        else:
            windows(driver, pcalc, xprobe, *argv[5:8])
    except Failure as failure:
        print(f"FAILED: {failure}", file=sys.stderr)
        return 1
    finally:
        driver.clipboard.stop()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
