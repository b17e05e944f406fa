#!/usr/bin/python3
# A scripted session with Orca on pcalc, and what Orca said in it, for
# tests/orca/orca-check.sh and the stage 71-orca.sh (DISPLAY and the AT-SPI bus
# of a running pcalc and Orca already set):
#
#   speech.py drive STEPS     does each step's action
#   speech.py check STEPS LOG checks that Orca said each step's texts, in order
#   speech.py said LOG        prints what Orca said
#
# STEPS (tests/orca/steps.txt, or - for standard input): a step is an action
# line, "> ACTION", and the texts Orca must say after it, one a line, as its
# log writes them. Texts before the first action are said at start. An
# action is either key presses, xdotool key names separated by blanks, each
# followed by a pause (keys joined by commas, "Insert+KP_Enter,Insert+KP_Enter",
# are pressed in quick succession, as a double press), or "click NAME [X [Y]]",
# a click on the control named NAME, at X of its width from its left edge
# and Y of its height from its top (0.5 for each not given). A line starting
# with # is a comment.
#
# The texts are matched in order as a subsequence of everything Orca said:
# key echoes and other lines may come between them.
import re
import subprocess
import sys
import time

# Orca's log is written in blocks and cannot be watched, so each press gets
# a fixed time to be heard: Orca takes some 0.03 s.
PAUSE_S = 0.5
# Orca speaks the window and its focus some 0.1 s after the window is
# focused, and a key pressed before then cuts that short.
START_S = 2
QUICK_MS = "120"
SPEECH = re.compile(r"SPEECH OUTPUT: '(.*)'(?: voice=\w+)? ?(?:\{[^{}]*\})?$")
SHUTDOWN = "ORCA: Shutdown complete"


class Step:
    def __init__(self, line, action):
        self.line = line
        self.action = action
        self.texts = []


def read_steps(path):
    source = sys.stdin if path == "-" else open(path, encoding="utf-8")
    steps = [Step(0, "")]
    for number, raw in enumerate(source, 1):
        line = raw.strip()
        if not line or line.startswith("#"):
            continue
        if line.startswith(">"):
            steps.append(Step(number, line[1:].strip()))
        else:
            steps[-1].texts.append(line)
    return steps


def xdotool(*args):
    subprocess.run(["xdotool", *args], check=True, timeout=30)


def click(words):
    import pyatspi  # only a click asks the bus
    at = []
    while words and re.fullmatch(r"[0-9.]+", words[-1]) and len(at) < 2:
        at.insert(0, float(words.pop()))
    x, y = at + [0.5, 0.5][len(at):]
    name = " ".join(words)
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "pcalc":
            found = pyatspi.findDescendant(app, lambda o: o.name == name)
            if found is not None:
                box = found.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
                xdotool("mousemove", "--sync", str(box.x + int(box.width * x)),
                        str(box.y + int(box.height * y)), "click", "1")
                return
    sys.exit("no control named %r on the bus" % name)


def drive(steps):
    time.sleep(START_S)
    for step in steps:
        words = step.action.split()
        if not words:
            continue
        print("> " + step.action, flush=True)
        if words[0] == "click":
            click(words[1:])
            time.sleep(PAUSE_S)
            continue
        for press in words:
            xdotool("key", "--delay", QUICK_MS, *press.split(","))
            time.sleep(PAUSE_S)


def said(log_path):
    """Every text Orca said, in order, without the blank a key echo ends
    with; and whether the log is whole (Orca's last line is there)."""
    texts, whole = [], False
    with open(log_path, encoding="utf-8", errors="replace") as log:
        for line in log:
            match = SPEECH.search(line.rstrip("\n"))
            if match:
                texts.append(match.group(1).rstrip())
            whole = whole or SHUTDOWN in line
    return texts, whole


def check(steps, log_path):
    texts, whole = said(log_path)
    position, failed = 0, None
    for step in steps:
        for text in step.texts:
            try:
                position = texts.index(text, position) + 1
            except ValueError:
                failed = (step, text)
                break
        if failed:
            break
    if whole and not failed:
        print("Orca said all %d steps' texts in order" % len(steps))
        return True
    if not whole:
        print("FAIL Orca's log is cut short: no %r at its end" % SHUTDOWN)
    if failed:
        step, text = failed
        print("FAIL step at line %d (%s): Orca did not say %r after what came before" %
              (step.line, step.action or "at start", text))
    print("What Orca said:")
    for text in texts:
        print("  " + text)
    return False


def main():
    command = sys.argv[1] if len(sys.argv) > 1 else ""
    if command == "drive":
        drive(read_steps(sys.argv[2]))
    elif command == "check":
        sys.exit(0 if check(read_steps(sys.argv[2]), sys.argv[3]) else 1)
    elif command == "said":
        texts, whole = said(sys.argv[2])
        print("\n".join(texts))
        if not whole:
            sys.exit("Orca's log is cut short: no %r at its end" % SHUTDOWN)
    else:
        sys.exit("usage: speech.py drive STEPS | check STEPS LOG | said LOG")


if __name__ == "__main__":
    main()
