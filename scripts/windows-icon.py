#!/usr/bin/python3
# pcalc.ico, each size drawn at its own size: 16 to 32 px from the artwork
# drawn on their pixel grid (dist/windows/icon/pcalc-N.svg), the larger ones
# from ui/io.github.pcalc.svg itself. The .ico is committed, so a build needs
# no SVG renderer and its bytes do not follow the renderer's or the fonts'
# version; this script makes it again, with docs/icon-sizes.png beside it and
# the installer's picture (its welcome and last pages' left side).
#
#   windows-icon.py           writes dist/windows/pcalc.ico, dist/windows/wizard.bmp
#                             and docs/icon-sizes.png
#   windows-icon.py --check   fails, naming the size, unless all three are what
#                             the artwork gives now
#
# Needs rsvg-convert (Debian's librsvg2-bin). Sizes under 256 are stored as
# 32-bit bitmaps, as every Windows reads them; the 256 px one as PNG.
import os
import struct
import subprocess
import sys
import tempfile
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
ICO = os.path.join(ROOT, "dist", "windows", "pcalc.ico")
PICTURE = os.path.join(ROOT, "docs", "icon-sizes.png")
WIZARD = os.path.join(ROOT, "dist", "windows", "wizard.bmp")
WIZARD_SIZE, WIZARD_ICON = (164, 314), 128
HINTED = (16, 20, 24, 32)
SIZES = (16, 20, 24, 32, 40, 48, 64, 256)


def source(size):
    if size in HINTED:
        return os.path.join(ROOT, "dist", "windows", "icon", f"pcalc-{size}.svg")
    return os.path.join(ROOT, "ui", "io.github.pcalc.svg")


def read_png(data):
    """Rows of RGBA bytes from an 8-bit RGBA, non-interlaced PNG (what rsvg-convert writes)."""
    pos, idat, width = 8, b"", 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if (depth, colour, interlace) != (8, 6, 0):
                sys.exit(f"windows-icon: expected an 8-bit RGBA PNG, got depth {depth} colour {colour}")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, stride, rows, prior = zlib.decompress(idat), width * 4, [], bytearray(width * 4)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            left = line[i - 4] if i >= 4 else 0
            up, corner = prior[i], prior[i - 4] if i >= 4 else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append(bytes(line))
        prior = line
    return rows


def write_png(rows):
    width, height = len(rows[0]) // 4, len(rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body))

    raw = b"".join(b"\0" + row for row in rows)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


def render(size, folder):
    out = os.path.join(folder, f"{size}.png")
    subprocess.run(["rsvg-convert", "-w", str(size), "-h", str(size), "-o", out, source(size)], check=True)
    with open(out, "rb") as f:
        rows = read_png(f.read())
    if len(rows) != size or len(rows[0]) != size * 4:
        sys.exit(f"windows-icon: {source(size)} did not render at {size} px")
    return rows


def bitmap(rows):
    """An icon entry as Windows' own: a bottom-up BGRA DIB of twice the height, then the AND mask."""
    size = len(rows)
    header = struct.pack("<IiiHHIIiiII", 40, size, size * 2, 1, 32, 0, 0, 0, 0, 0, 0)
    pixels = b"".join(bytes(row[i + c] for i in range(0, len(row), 4) for c in (2, 1, 0, 3))
                      for row in reversed(rows))
    mask_stride = (size + 31) // 32 * 4
    mask = b""
    for row in reversed(rows):
        bits = bytearray(mask_stride)
        for x in range(size):
            if row[x * 4 + 3] == 0:
                bits[x // 8] |= 0x80 >> (x % 8)
        mask += bytes(bits)
    return header + pixels + mask


def ico(images):
    entries = [(size, write_png(rows) if size == 256 else bitmap(rows)) for size, rows in images]
    out = struct.pack("<HHH", 0, 1, len(entries))
    offset = 6 + 16 * len(entries)
    for size, data in entries:
        out += struct.pack("<BBBBHHII", size % 256, size % 256, 0, 0, 1, 32, len(data), offset)
        offset += len(data)
    return out + b"".join(data for _, data in entries)


def picture(images):
    """The sizes side by side on a light grey, bottom-aligned; under them 16 to 32 px at 8 times."""
    background = bytes((0xf0, 0xf0, 0xf0, 0xff))
    gap, zoom = 16, 8
    width = gap + sum(size + gap for size, _ in images)
    big = [(size * zoom, [bytes(b for i in range(0, len(row), 4) for b in row[i:i + 4] * zoom)
                          for row in rows for _ in range(zoom)])
           for size, rows in images if size in HINTED]
    width = max(width, gap + sum(size + gap for size, _ in big))
    top_height = max(size for size, _ in images)
    height = gap + top_height + gap + max(size for size, _ in big) + gap
    canvas = [bytearray(background * width) for _ in range(height)]

    def paste(rows, left, top):
        for y, row in enumerate(rows):
            line = canvas[top + y]
            for x in range(len(row) // 4):
                r, g, b, a = row[x * 4:x * 4 + 4]
                under = line[(left + x) * 4:(left + x) * 4 + 3]
                line[(left + x) * 4:(left + x) * 4 + 3] = bytes(
                    (c * a + u * (255 - a) + 127) // 255 for c, u in zip((r, g, b), under))

    left = gap
    for size, rows in images:
        paste(rows, left, gap + top_height - size)
        left += size + gap
    left = gap
    for size, rows in big:
        paste(rows, left, gap + top_height + gap)
        left += size + gap
    return write_png([bytes(line) for line in canvas])


def wizard(icon):
    """Modern UI's 164 by 314 picture: the icon on the window's grey, darker downwards; a BMP."""
    width, height = WIZARD_SIZE
    top, bottom = (0xf4, 0xf3, 0xf0), (0xc4, 0xc0, 0xb8)
    rows = []
    for y in range(height):
        shade = [t + (b - t) * y // (height - 1) for t, b in zip(top, bottom)]
        rows.append(bytearray(bytes(shade) * width))
    left, down = (width - WIZARD_ICON) // 2, 40
    for y, row in enumerate(icon):
        line = rows[down + y]
        for x in range(WIZARD_ICON):
            r, g, b, a = row[x * 4:x * 4 + 4]
            at = (left + x) * 3
            line[at:at + 3] = bytes((c * a + u * (255 - a) + 127) // 255 for c, u in zip((r, g, b), line[at:at + 3]))
    stride = (width * 3 + 3) // 4 * 4
    pixels = b"".join(bytes(row[i + c] for i in range(0, len(row), 3) for c in (2, 1, 0)).ljust(stride, b"\0")
                      for row in reversed(rows))
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(pixels), 2835, 2835, 0, 0)
    return b"BM" + struct.pack("<IHHI", 14 + len(info) + len(pixels), 0, 0, 14 + len(info)) + info + pixels


def main():
    check = sys.argv[1:] == ["--check"]
    if sys.argv[1:] and not check:
        sys.exit(__doc__ or "usage: windows-icon.py [--check]")
    with tempfile.TemporaryDirectory() as folder:
        images = [(size, render(size, folder)) for size in SIZES]
        made = {ICO: ico(images), PICTURE: picture(images), WIZARD: wizard(render(WIZARD_ICON, folder))}
    if not check:
        for path, data in made.items():
            with open(path, "wb") as f:
                f.write(data)
        print(f"windows-icon: wrote {os.path.relpath(ICO, ROOT)} ({len(made[ICO])} bytes), "
              f"{os.path.relpath(WIZARD, ROOT)} and {os.path.relpath(PICTURE, ROOT)}")
        return
    with open(ICO, "rb") as f:
        committed = f.read()
    stale = [str(size) for size, rows in images
             if ico([(size, rows)])[22:] not in committed]
    if stale or committed != made[ICO]:
        sys.exit(f"windows-icon: dist/windows/pcalc.ico is not what the artwork gives now "
                 f"(sizes {', '.join(stale) or 'none, but its layout'}): run scripts/windows-icon.py")
    for path in (PICTURE, WIZARD):
        with open(path, "rb") as f:
            if f.read() != made[path]:
                sys.exit(f"windows-icon: {os.path.relpath(path, ROOT)} is not what the artwork gives now: "
                         "run scripts/windows-icon.py")
    print(f"windows-icon: pcalc.ico ({', '.join(map(str, SIZES))} px), wizard.bmp and "
          "docs/icon-sizes.png are current")


if __name__ == "__main__":
    main()
