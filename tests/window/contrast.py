#!/usr/bin/python3
# Contrast of the captions in a screenshot of pcalc's main window (import
# -window): for each key, its face (the commonest colour inside its bevel)
# against its caption's ink (the pixel inside the bevel that differs most from
# the face), and the display's and indicators' text against their
# background. Prints one line a control and the lowest ratio of the red keys.
#
#   contrast.py WINDOW.png [SCALE]
import subprocess
import sys
from collections import Counter

RED = {"BackSpace": (0, 40, 81, 33), "CE": (88, 40, 49, 33), "C": (144, 40, 49, 33),
       "MC": (0, 80, 33, 33), "/": (136, 80, 33, 33), "MR": (0, 112, 33, 33),
       "*": (136, 112, 33, 33), "MS": (0, 144, 33, 33), "---": (136, 144, 33, 33),
       "=": (168, 144, 25, 65), "М+": (0, 176, 33, 33), "+": (136, 176, 33, 33)}
OTHER = {"7": (40, 80, 33, 33), "Sqr": (168, 80, 25, 33), "+/-": (72, 176, 33, 33)}
FIELDS = {"display": (36, 0, 157, 25), "memory": (8, 0, 25, 25), "base": (8, 272, 25, 17)}
CLIENT_HEIGHT = 292


def channel(c):
    c /= 255
    return c / 12.92 if c <= 0.04045 else ((c + 0.055) / 1.055) ** 2.4


def luminance(rgb):
    r, g, b = (channel(c) for c in rgb)
    return 0.2126 * r + 0.7152 * g + 0.0722 * b


def ratio(a, b):
    la, lb = sorted((luminance(a), luminance(b)))
    return (lb + 0.05) / (la + 0.05)


def load(path):
    ppm = subprocess.run(["convert", path, "-depth", "8", "ppm:-"], check=True,
                         capture_output=True).stdout
    fields = ppm.split(maxsplit=4)
    width, height = int(fields[1]), int(fields[2])
    data = fields[4]
    return width, height, lambda x, y: tuple(data[3 * (y * width + x):3 * (y * width + x) + 3])


def measure(pixel, rect, top, scale, inset):
    x0, y0, w, h = (round(v * scale) for v in rect)
    y0 += top
    dx, dy = round(w * inset), round(h * inset)
    inside = [pixel(x, y) for y in range(y0 + dy, y0 + h - dy) for x in range(x0 + dx, x0 + w - dx)]
    face = Counter(inside).most_common(1)[0][0]
    ink = max(inside, key=lambda p: ratio(p, face))
    return face, ink, ratio(face, ink)


def main():
    path = sys.argv[1]
    scale = float(sys.argv[2]) if len(sys.argv) > 2 else 1.0
    width, height, pixel = load(path)
    top = height - round(CLIENT_HEIGHT * scale)  # the menu bar above the client area
    hex_ = lambda p: "#%02x%02x%02x" % p
    lowest = None
    for group, controls, inset in (("red key", RED, 0.15), ("key", OTHER, 0.15),
                                   ("field", FIELDS, 0.08)):
        for name, rect in controls.items():
            face, ink, r = measure(pixel, rect, top, scale, inset)
            print("%-8s %-10s face %s  ink %s  %5.2f:1" % (group, name, hex_(face), hex_(ink), r))
            if group == "red key":
                lowest = r if lowest is None else min(lowest, r)
    print("lowest red caption: %.2f:1" % lowest)


main()
