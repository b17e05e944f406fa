#!/usr/bin/python3
# The calculator's window read as an assistive tool reads it: from another
# process, over the AT-SPI bus, with real key presses (xdotool) and the keys'
# own actions. Checks what a screen reader is given: the names of the keys
# and their key bindings, the menu's shortcuts, the shown texts of the
# display and the indicators, the text-changed events that follow every
# change of them (and none for a text written unchanged),
# what the readout says after each event and its status bar's summary, each
# key pressed by its spoken name, and the window icon of both windows.
#
#   read_window.py          (DISPLAY and the AT-SPI bus of a running pcalc)
#
# Every wait has a deadline; nothing here sleeps for a fixed time to let
# something happen.
import os
import random
import re
import subprocess
import sys
import time

import pyatspi
from gi.repository import GLib

from bus import DEADLINE_S, check, failures, pump, settled, wait_for

TITLE = "Интерфейс р-ичного калькулятора"
DIGITS = "0123456789ABCDEF"
FIELDS = {"Дисплей": " 0 ", "Индикатор памяти": "", "Индикатор основания": "10"}
EMPTY_MEMORY = "память пуста"


def reading(name, shown):
    """What a field gives over the bus for what it shows: one length whatever
    it shows, the number set in the blanks of the longest, the memory in
    words when empty."""
    if name == "Дисплей":
        return shown.rjust(17)
    if name == "Индикатор памяти":
        return shown.ljust(len(EMPTY_MEMORY)) if shown else EMPTY_MEMORY
    return shown.ljust(2)
HINTS = {"Дисплей": "Отображает строку р-ичного числа",
         "Индикатор памяти": "Отображает состояние памяти"}


def find_all(root, predicate):
    return pyatspi.findAllDescendants(root, predicate)


def app_frame():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "pcalc":
            for child in app:
                if child.getRoleName() == "frame" and child.name == TITLE:
                    return child
    return None


def text_of(obj):
    return obj.queryText().getText(0, -1)


def xdotool(*args):
    # --sync waits for as long as it takes: the deadline bounds it.
    return subprocess.run(["xdotool", *args], check=True, capture_output=True, timeout=DEADLINE_S,
                          text=True).stdout.split()


def window_icon(window_id):
    out = subprocess.run(["xprop", "-id", window_id, "_NET_WM_ICON"],
                         capture_output=True, text=True).stdout
    # xprop draws each icon under a line "Icon (64 x 64):"
    return [(int(w), int(h)) for w, h in re.findall(r"Icon \((\d+) x (\d+)\)", out)]


frame = wait_for(app_frame, "the calculator's window on the bus")
fields = {}
for name in FIELDS:
    fields[name] = wait_for(lambda: find_all(frame, lambda o: o.name == name)[0], name)
keys = find_all(frame, lambda o: o.getRole() == pyatspi.ROLE_PUSH_BUTTON)
slider = find_all(frame, lambda o: o.getRole() == pyatspi.ROLE_SLIDER)

# ---- What is there before anything is pressed.
for name, shown in FIELDS.items():
    check(text_of(fields[name]) == reading(name, shown),
          "%s reads %r (got %r)" % (name, reading(name, shown), text_of(fields[name])))
    if name in HINTS:
        check(fields[name].description == HINTS[name], name + " keeps its hidden hint")
names = [k.name for k in keys]
check(len(keys) == 32, "32 keys (got %d)" % len(keys))
check(all(n.strip() for n in names), "every key has a name")
check(len(set(names)) == len(names),
      "no two keys share a name: " + ", ".join(sorted(n for n in set(names)
                                                        if names.count(n) > 1)))
check(set(DIGITS) <= set(names), "the digit keys are named by their digits")
by_name = {k.name: k for k in keys}
# A description that only repeated the name would be spoken after it.
check(by_name.get("Очистить") is not None and by_name["Очистить"].description == "",
      "the clear key is \"Очистить\", with no description to repeat it")
check(by_name.get("C") is not None and by_name["C"].description == "C=12",
      "\"C\" is the digit twelve")
# The hint, spelled right where it is said.
check(by_name["Сбросить число"].description == "Заменить отображаемое число нулевым значением",
      "CE's hint, which says more than its name, is its description")
status_bars = find_all(fields["Дисплей"], lambda o: o.getRole() == pyatspi.ROLE_STATUS_BAR)
check(len(status_bars) == 1 and status_bars[0].name == "0, основание 10, память пуста",
      "the display's status bar reads the whole state (%r)" % [b.name for b in status_bars])
check(find_all(frame, lambda o: o.getRole() == pyatspi.ROLE_STATUS_BAR) == status_bars,
      "the window has that one status bar")
check(len(slider) == 1 and slider[0].name == "Основание", "the slider is \"Основание\"")
check(frame.description == "0, основание 10, память пуста",
      "the window is described by the state, said after its name (%r)" % frame.description)

# ---- Each key gives the keyboard key that types it, and each menu item its
# shortcut, as the binding a reader says after the name.
# A digit key or the point, whose name says the key, gives none.
BINDINGS = {"7": "", "0": "", "Сложить": ";;plus", "Вычесть": ";;minus", "Равно": ";;Return",
            "Очистить": ";;Escape", "Удалить последний символ": ";;BackSpace",
            "Точка": "", "Знак числа": "", "Квадрат числа": ""}
for name, binding in BINDINGS.items():
    got = by_name[name].queryAction().getKeyBinding(0)
    check(got == binding, "%s's key binding is %r (got %r)" % (name, binding, got))
items = {o.name: o for o in find_all(frame, lambda o: o.getRole() == pyatspi.ROLE_MENU_ITEM)}
for name, binding in {"Копировать": ";;<Control>c", "Вставить": ";;<Control>v",
                      "О программе": ";;F1"}.items():
    got = items[name].queryAction().getKeyBinding(0) if name in items else None
    check(got == binding, "the menu item %s's key binding is %r (got %r)" % (name, binding, got))

# ---- Every text answers every query, at once: each boundary type at, before
# and after each offset, and one outside the text gets nothing.
BOUNDARIES = [pyatspi.TEXT_BOUNDARY_CHAR, pyatspi.TEXT_BOUNDARY_WORD_START,
              pyatspi.TEXT_BOUNDARY_WORD_END, pyatspi.TEXT_BOUNDARY_SENTENCE_START,
              pyatspi.TEXT_BOUNDARY_SENTENCE_END, pyatspi.TEXT_BOUNDARY_LINE_START,
              pyatspi.TEXT_BOUNDARY_LINE_END]


def every_query(obj, what, own_rules=True):
    text = obj.queryText()
    whole = text.getText(0, -1)
    size = text.characterCount
    bad = []
    start_time = time.monotonic()
    for boundary in BOUNDARIES:
        for offset in range(-2, size + 3):
            for ask in (text.getTextAtOffset, text.getTextBeforeOffset, text.getTextAfterOffset):
                try:
                    piece, start, end = ask(offset, boundary)
                except Exception as e:  # a reply that never came
                    bad.append("%s(%d, %s): %s" % (ask.__name__, offset, boundary, e))
                    continue
                if start >= 0 and piece != whole[start:end]:
                    bad.append("%s(%d, %s) = %r at %d-%d" % (ask.__name__, offset, boundary,
                                                             piece, start, end))
                elif own_rules and (offset < 0 or offset > size) and piece:
                    bad.append("%s(%d, %s) = %r outside" % (ask.__name__, offset, boundary, piece))
    check(not bad, "%s answers every text query (%d characters, %.1f s)%s"
          % (what, size, time.monotonic() - start_time, "".join("\n     " + b for b in bad[:5])))


for name in FIELDS:
    every_query(fields[name], name + " at the start")

# ---- Every change of a shown text arrives from its object as text-changed
# events: the old text deleted and the new one inserted, once, after the
# handler that wrote it; a text written unchanged sends nothing.
events = []


def on_text_changed(event):
    events.append((event.source.name, event.type.split(":")[-1], event.detail1, event.any_data))


notices = []


def on_showing(event):
    try:
        role = event.source.getRole()
    except GLib.Error:  # a message box's part, gone with the box
        return
    if role == pyatspi.ROLE_NOTIFICATION and event.detail1:
        notices.append(event.source.name)


pyatspi.Registry.registerEventListener(on_text_changed, "object:text-changed")
pyatspi.Registry.registerEventListener(on_showing, "object:state-changed:showing")
shown = dict(FIELDS)
seen = noticed = 0
FIELD = {"display": "Дисплей", "memory": "Индикатор памяти", "base": "Индикатор основания"}

window = xdotool("search", "--sync", "--name", "^" + TITLE + "$")[0]
xdotool("windowfocus", "--sync", window)


def step(what, act, said, **after):
    """Runs act; the fields must then read as `after` says (the others as
    before), announced by exactly the events for the fields that changed, and
    the event by one notification that says `said` (None: no notification),
    which Orca speaks. An event too many shows up in the next step."""
    global seen, noticed
    act()
    expected = []
    expected_notices = [said] if said is not None else []
    for key, text in after.items():
        name = FIELD[key]
        if shown[name] != text:
            expected += [(name, "delete", 0, reading(name, shown[name]))]
            expected += [(name, "insert", 0, reading(name, text))]
            shown[name] = text
    wait_for(lambda: len(events) >= seen + len(expected), "the events of " + what)
    wait_for(lambda: len(notices) >= noticed + len(expected_notices), "the notice of " + what)
    got = events[seen:seen + len(expected)]
    seen += len(expected)
    got_notices = notices[noticed:noticed + len(expected_notices)]
    noticed += len(expected_notices)
    # Fields may be announced in any order, each with its delete first.
    ok = sorted(got, key=lambda e: e[0]) == sorted(expected, key=lambda e: e[0])
    ok = ok and got_notices == expected_notices
    ok = ok and all(text_of(fields[n]) == reading(n, t) for n, t in shown.items())
    check(ok, "%s: %s" % (what, ", ".join("%s %r" % kv for kv in after.items())))
    if not ok:
        print("     events: %r\n     expected: %r" % (got, expected))
        print("     notices: %r, expected: %r" % (got_notices, expected_notices))
        print("     read: %r" % {n: text_of(f) for n, f in fields.items()})


FULL = "123456789ABCDEF"  # 15 digits: the longest number in radix 16
MS, MC, MR = "Установить значение памяти", "Очистить память", "Читать память"
M_PLUS, C = "Просуммировать со значением памяти", "Очистить"
STEPS = [  # what is done, the key typed or the key pressed through its action (or the
    # slider's value set), what is then said, what then shows
    # Esc (C) writes the display and the memory indicator with what they
    # show, and says the number.
    ("Esc at the start", "Escape", None, "0", dict(display=" 0 ", memory="")),
    # A private display's clipboard starts with no text.
    ("Ctrl+V with no text to paste", "ctrl+v", None, "в буфере нет текста", {}),
    # Every key is answered, also where the display stays as it was.
    ("0 on zero", "0", None, "0", {}),
    ("Enter with nothing pending", "Return", None, "0", {}),
    ("3", "3", None, "3", dict(display=" 3 ")),
    ("+ after 3", "plus", None, "плюс", {}),
    ("a new 3 that looks like the old", "3", None, "3", {}),
    ("Esc after it", "Escape", None, "0", dict(display=" 0 ")),
    ("1", "1", None, "1", dict(display=" 1 ")),
    # An operator changes nothing shown, and is heard.
    ("+", "plus", None, "плюс", dict(display=" 1 ")),
    ("2", "2", None, "2", dict(display=" 2 ")),
    ("Enter", "Return", None, "3", dict(display=" 3 ")),
    ("MS", None, MS, "в памяти 3", dict(memory="M")),
    ("MS again", None, MS, "в памяти 3", dict(memory="M")),
    ("slider focused", None, "Основание", None, {}),
    # Digit by digit in any radix but 10; the focused slider's own value
    # says the radix, so the notification does not say it again.
    ("Home on the slider", "Home", None, "1 1", dict(base="2", display=" 11 ")),
    ("End on the slider", "End", None, "3", dict(base="16", display=" 3 ")),
    ("Right at the slider's end", "Right", None, "основание 16, больше нет", {}),
    # An assistive tool that sets the slider's value changes the radix as a
    # user's move does.
    ("the slider's value set to 8", None, 8, "3", dict(base="8", display=" 3 ")),
    ("and back to 16", None, 16, "3", dict(base="16", display=" 3 ")),
    ("MC", None, MC, "память очищена", dict(memory="")),
    ("F", "f", None, "F", dict(display=" F ")),
    ("point", "period", None, "F точка", dict(display=" F.")),
    ("a second point", "period", None, "точка уже есть", {}),
    ("8", "8", None, "F точка 8", dict(display=" F.8")),
    ("Backspace", "BackSpace", None, "F точка", dict(display=" F.")),
    # A step at the end rewrites " F." as " F " in its radix, and says so.
    ("End at the slider's end", "End", None, "основание 16, больше нет, F", dict(display=" F ")),
    ("Esc", "Escape", None, "0", dict(display=" 0 ")),
    ("1 after it", "1", None, "1", dict(display=" 1 ")),
    ("MS of 1", None, MS, "в памяти 1", dict(memory="M")),
    # " 1 " -> " 0 " -> " 1 ": no text change, but the key is answered.
    ("a new 1 that looks like the old", "1", None, "1", dict(display=" 1 ")),
    ("the slider's value set to 10", None, 10, "1", dict(base="10")),
    ("a digit radix 10 refuses", "a", None, "нет цифры A в основании 10", {}),
    ("MR, in the memory's radix", None, MR, "основание 16, из памяти 1", dict(base="16")),
    ("M+", None, M_PLUS, "в памяти 2", dict(memory="M")),
    ("C", None, C, "0, память очищена", dict(display=" 0 ", memory="")),
    ("MR on an empty memory", None, MR, "память пуста", {}),
    ("Ctrl+C", "ctrl+c", None, "скопировано 0", {}),
    # A full number takes no more keys, and says so.
] + [("digit %d of 15" % (i + 1), d.lower(), None, " ".join(FULL[:i + 1]),
      dict(display=" %s " % FULL[:i + 1])) for i, d in enumerate(FULL)] + [
    ("a digit past it", "7", None, "число заполнено", {}),
    ("the point on it", "period", None, "число заполнено", {}),
    ("Backspace on it", "BackSpace", None, "число заполнено", {}),
    ("CE", None, "Сбросить число", "0", dict(display=" 0 ")),
]
for what, typed, action, said, after in STEPS:
    if action == "Основание":
        slider[0].queryComponent().grabFocus()
        wait_for(lambda: slider[0].getState().contains(pyatspi.STATE_FOCUSED), "the slider's focus")
        continue
    if isinstance(action, int):
        step(what, lambda: setattr(slider[0].queryValue(), "currentValue", action), said, **after)
        continue
    step(what, lambda: xdotool("key", typed) if typed else by_name[action].queryAction().doAction(0),
         said, **after)
    if what == "M+":
        check(status_bars[0].name == "1, основание 16, в памяти 2",
              "the status bar after M+ (%r)" % status_bars[0].name)
check(len(events) == seen and len(notices) == noticed,
      "no event beyond those (%d, %d)" % (len(events) - seen, len(notices) - noticed))

# ---- A random session: every press, typed or clicked, and
# every move of the slider gets exactly one answer, within 100 ms of it (a
# press that opens a message box is answered once the box is closed).
SESSION_PRESSES = int(os.environ.get("PCALC_SESSION_PRESSES", "150"))
SESSION_SEED = int(os.environ.get("PCALC_SESSION_SEED", "33"))
TYPED = list("0123456789abcdef") * 3 + ["period", "plus", "minus", "asterisk", "slash", "Return",
                                        "Return", "Escape", "BackSpace", "BackSpace", "ctrl+c",
                                        "ctrl+v"]
# First the two boxes a key can open: a product too large to show, and a
# division by zero.
BOXES = "9 9 9 9 9 asterisk 9 9 9 9 9 Return slash 0 Return".split()
ACTIONS = ["Знак числа", "Сбросить число", "Квадрат числа", "Обратное число", MS, MR, MC, M_PLUS]


def box_open():
    """A message box of pcalc's is showing."""
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "pcalc":
            for child in app:
                if child.name != TITLE and child.getRole() in (pyatspi.ROLE_ALERT,
                                                               pyatspi.ROLE_DIALOG):
                    if child.getState().contains(pyatspi.STATE_SHOWING):
                        return True
    return False


def pointer_to(obj):
    x, y, w, h = obj.queryComponent().getExtents(pyatspi.DESKTOP_COORDS)
    # Not --sync: a move to where the pointer already is would wait for good.
    xdotool("mousemove", str(x + w // 2), str(y + h // 2))


def click():
    # xdotool sleeps its --delay (100 ms) after the button is up unless told not to.
    xdotool("click", "--delay", "0", "1")


def answered(count, timeout_s):
    end = time.monotonic() + timeout_s
    while len(notices) < count and time.monotonic() < end:
        pump()
        time.sleep(0.001)
    return time.monotonic() if len(notices) >= count else None


def session():
    rng = random.Random(SESSION_SEED)
    by_name[C].queryAction().doAction(0)
    wait_for(lambda: len(notices) > noticed, "the answer to C")
    time.sleep(0.2)
    pump()
    start = len(notices)
    latencies, boxed, log, unanswered = [], 0, [], []
    radix = 16
    for n in range(len(BOXES) + SESSION_PRESSES):
        roll = rng.random() if n >= len(BOXES) else 0
        if n < len(BOXES):
            what = BOXES[n]
            act = lambda: xdotool("key", what)
        elif roll < 0.7:
            what = rng.choice(TYPED)
            act = lambda: xdotool("key", what)
        elif roll < 0.9:
            # Clicked, not pressed through the action: a press that opens a
            # box would hold the action's call until the box is closed.
            what = rng.choice(ACTIONS)
            pointer_to(by_name[what])
            act = click
        else:
            radix = rng.choice([r for r in range(2, 17) if r != radix])
            what = "radix %d" % radix
            act = lambda: setattr(slider[0].queryValue(), "currentValue", radix)
        sent = time.monotonic()
        act()
        got = answered(start + n + 1, 0.5)
        if got is None and box_open():
            boxed += 1
            xdotool("key", "Return")
            got = answered(start + n + 1, DEADLINE_S)
            # With no window manager here, nothing gives the main window the
            # focus back.
            xdotool("windowfocus", "--sync", window)
        elif got is not None:
            latencies.append((got - sent, what))
        if got is None:
            unanswered.append(what)
            break
        log.append("%s: %s" % (what, notices[-1]))
    time.sleep(0.3)
    pump()
    extra = len(notices) - start - len(log)
    check(not unanswered and extra == 0 and all(notices[start:]),
          "%d presses, then a random session of %d (seed %d): one answer each (%d boxes closed)"
          % (len(BOXES), SESSION_PRESSES, SESSION_SEED, boxed)
          + ("" if not unanswered else ", none after %s" % unanswered[0])
          + ("" if extra == 0 else ", %d answers too many" % extra))
    if unanswered or extra:
        print("     " + "\n     ".join(log[-10:]))
    latencies.sort()
    if latencies:
        check(latencies[-1][0] < 0.1, "each answer within 100 ms of its press: median %.0f ms, "
              "slowest %s" % (1000 * latencies[len(latencies) // 2][0],
                              ", ".join("%.0f ms (%s)" % (1000 * t, w) for t, w in
                                        reversed(latencies[-3:]))))
    # Back to radix 16 and a cleared calculator, where the next checks start.
    if radix != 16:
        slider[0].queryValue().currentValue = 16
    by_name[C].queryAction().doAction(0)


session()

# ---- Each key pressed by its spoken name does what the name says, from a
# cleared calculator in radix 16.
BY_NAME = [([digit], " %s " % digit) for digit in DIGITS[1:]] + [
    (["1", "0"], " 10 "),
    (["1", "Точка", "8"], " 1.8"),
    (["5", "Знак числа"], "-5 "),
    (["7", "Сложить", "2", "Равно"], " 9 "),
    (["7", "Вычесть", "2", "Равно"], " 5 "),
    (["7", "Умножить", "2", "Равно"], " E "),
    (["8", "Разделить", "2", "Равно"], " 4 "),
    (["3", "Квадрат числа", "Равно"], " 9 "),
    (["0", "Точка", "8", "Обратное число", "Равно"], " 2.0"),
    (["1", "2", "Удалить последний символ"], " 1 "),
    (["5", MS, "Сбросить число", MR], " 5 "),
    (["5", MS, M_PLUS, "Сбросить число", MR], " A "),
    (["5", MS, MC, "Сбросить число", MR], " 0 "),
    (["5", C], " 0 "),
]
for presses, display in BY_NAME:
    for name in [C] + presses:
        by_name[name].queryAction().doAction(0)
    ok = settled(lambda: text_of(fields["Дисплей"]) == reading("Дисплей", display))
    check(bool(ok), "%s shows %r (got %r)" % (" ".join(presses), display,
                                             text_of(fields["Дисплей"])))
check(text_of(fields["Индикатор памяти"]) == EMPTY_MEMORY, "C cleared the memory")
by_name[C].queryAction().doAction(0)
for presses, what in [(["Знак числа", "9", "Точка", "5"], "a signed number with a point"),
                      (["1", "2", "Точка"], "a trailing point"),
                      (["F"] * 14 + ["Точка", "F"], "17 characters"),
                      ([MS], "a full memory")]:
    for name in presses:
        by_name[name].queryAction().doAction(0)
    for name in FIELDS:
        every_query(fields[name], "%s, %s" % (name, what))
    by_name[C].queryAction().doAction(0)
# A long paste with blanks and Cyrillic.
subprocess.run(["xclip", "-selection", "clipboard"], input=("  12 абв\tконец  " * 5000).encode(),
               check=True, timeout=DEADLINE_S)
xdotool("windowfocus", "--sync", window)
xdotool("key", "ctrl+v")
wait_for(lambda: "конец" in text_of(fields["Дисплей"]), "the long paste")
every_query(fields["Дисплей"], "the display after a long paste")
xdotool("key", "Escape")

# ---- Both windows carry the icon. The about window is a frame named by its
# title, which says so when it becomes active (a reader's title command and
# its window's announcement need both), with a named text of many lines.
activated = []
pyatspi.Registry.registerEventListener(
    lambda event: activated.append((event.source.getRoleName(), event.source.name)),
    "window:activate")
icon = window_icon(window)
check(bool(icon), "the main window has _NET_WM_ICON %s" % icon)
xdotool("windowfocus", "--sync", window)
xdotool("key", "F1")
about = wait_for(lambda: xdotool("search", "--name", "^О программе$"), "the about window")[0]
icon = window_icon(about)
check(bool(icon), "the about window has _NET_WM_ICON %s" % icon)


def about_text():
    for app in pyatspi.Registry.getDesktop(0):
        if app is not None and app.name == "pcalc":
            for child in app:
                if child.name == "О программе":
                    texts = find_all(child, lambda o: "Text" in pyatspi.listInterfaces(o)
                                     and o.getRole() != pyatspi.ROLE_PUSH_BUTTON)
                    return texts[0] if texts else None
    return None


# The toolkit's own about text: every query answers, in its own way.
memo = wait_for(about_text, "the about text on the bus")
every_query(memo, "the about text", own_rules=False)
about_frame = memo.parent
check(about_frame.getRoleName() == "frame" and about_frame.name == "О программе",
      "the about window is a %s named %r" % (about_frame.getRoleName(), about_frame.name))
check(settled(lambda: ("frame", "О программе") in activated),
      "the about window says it is active: %s" % activated)
states = memo.getState()
lines = text_of(memo).count("\n") + 1
check(memo.getRoleName() == "text" and memo.name == "Текст о программе"
      and states.contains(pyatspi.STATE_MULTI_LINE) and states.contains(pyatspi.STATE_FOCUSED)
      and memo.description.endswith("%d строки" % lines),
      "its text is a focused multi-line %s named %r, described %r (%d lines)"
      % (memo.getRoleName(), memo.name, memo.description, lines))

if failures:
    print("%d check(s) failed" % len(failures))
    sys.exit(1)
print("All checks over the bus passed.")
