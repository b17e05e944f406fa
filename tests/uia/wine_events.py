#!/usr/bin/python3
# What a Windows program raised for UI Automation clients, read from Wine's
# trace of it (WINEDEBUG=+uiautomation): Wine 10 accepts a notification or a
# property change and logs it, but delivers neither to a client.
#
#   wine_events.py TRACE [LINES]
# prints, in the order raised, within the first LINES lines of TRACE if
# given:
#   notification KIND PROCESSING TEXT    each UiaRaiseNotificationEvent
#   range VALUE                          each RangeValue.Value change
import re
import sys

# Wine writes a wide string as L"..." with \n, \r, \t, \\, \" and \HHHH
# (any other character outside printable ASCII, four hex digits) escaped, and
# "..." after it when it cut the string short.
ESCAPES = {"n": "\n", "r": "\r", "t": "\t", "\\": "\\", '"': '"'}


def wide_string(text, at):
    """The string starting at text[at] (L"), and where it ends."""
    if text.startswith("(null)", at):
        return None, at + len("(null)")
    assert text.startswith('L"', at), text[at:]
    i, out = at + 2, []
    while text[i] != '"':
        if text[i] == "\\":
            if text[i + 1] in ESCAPES:
                out.append(ESCAPES[text[i + 1]])
                i += 2
            else:
                out.append(chr(int(text[i + 1 : i + 5], 16)))
                i += 5
        else:
            out.append(text[i])
            i += 1
    i += 1
    if text.startswith("...", i):
        out.append("…")
        i += 3
    return "".join(out), i


NOTIFICATION = re.compile(r"UiaRaiseNotificationEvent \(\w+, (-?\d+), (-?\d+), ")
RANGE_VALUE = re.compile(
    r"UiaRaiseAutomationPropertyChangedEvent \(\w+, 30047, .*\{VT_R8: ([-0-9.]+)\}\)"
)


def main():
    limit = int(sys.argv[2]) if len(sys.argv) > 2 else None
    with open(sys.argv[1], encoding="utf-8", errors="replace") as trace:
        for number, line in enumerate(trace):
            if limit is not None and number >= limit:
                break
            found = NOTIFICATION.search(line)
            if found:
                text, _ = wide_string(line, found.end())
                print(f"notification {found[1]} {found[2]} {text}")
                continue
            found = RANGE_VALUE.search(line)
            if found:
                print(f"range {float(found[1]):g}")


if __name__ == "__main__":
    main()
