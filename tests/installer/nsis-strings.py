#!/usr/bin/python3
# The texts a Unicode amd64 NSIS installer or uninstaller (a solid LZMA one,
# as dist/windows/pcalc.nsi makes) holds in its header, one a line: its pages'
# texts from the language file included, so that a check reads what a user
# is shown without running it. A variable or a reference to another text is
# printed as {var N}, {lang N} or {shell N}. With --details, only the texts
# its code prints as it works (DetailPrint: the progress page's status line
# and details), whichever include file's code they come from.
#   nsis-strings.py [--details] SETUP.exe
import lzma
import struct
import sys

CODES = {1: "lang", 2: "shell", 3: "var"}


def header(exe):
    at = exe.find(b"\xef\xbe\xad\xdeNullsoftInst")
    if at < 4:
        sys.exit("nsis-strings: not an NSIS installer")
    length = struct.unpack("<I", exe[at + 16:at + 20])[0]
    props = exe[at + 24:at + 29]
    if props[0] != 0x5D:
        sys.exit("nsis-strings: not a solid LZMA installer")
    lc, lp, pb = props[0] % 9, props[0] // 9 % 5, props[0] // 45
    dictionary = struct.unpack("<I", props[1:5])[0]
    raw = lzma.LZMADecompressor(lzma.FORMAT_RAW, filters=[{
        "id": lzma.FILTER_LZMA1, "lc": lc, "lp": lp, "pb": pb, "dict_size": dictionary}])
    data = raw.decompress(exe[at + 29:], max_length=length + 4)
    if struct.unpack("<I", data[:4])[0] != length:
        sys.exit("nsis-strings: the header's length does not match")
    return data[4:]


def blocks(head):
    # The block table after the flags: pages, sections, entries, strings,
    # language tables, ...; each a 64-bit offset and a count (an amd64 target).
    return [struct.unpack("<qi", head[4 + 12 * i:16 + 12 * i]) for i in range(8)]


def units_of(head):
    """The string table in 16-bit units."""
    table = blocks(head)
    start, end = table[3][0], table[4][0]
    return struct.unpack(f"<{(end - start) // 2}H", head[start:start + (end - start) // 2 * 2])


def text_at(units, i):
    """The text from unit i (a text may share another's tail) and where it ends."""
    text = []
    while i < len(units) and units[i] != 0:
        unit = units[i]
        if unit in CODES or unit == 4:
            i += 1
            if unit == 4:
                text.append(chr(units[i]))
            else:
                number = (units[i] & 0x7F) | ((units[i] & 0x7F00) >> 1)
                text.append(f"{{{CODES[unit]} {number}}}")
        elif unit >= 0x20 or unit in (9, 10, 13):
            # Other control characters mark a text's kind, as the licence
            # page's does: not shown.
            text.append(chr(unit))
        i += 1
    return "".join(text), i


def strings(head):
    units, i = units_of(head), 0
    while i < len(units):
        text, i = text_at(units, i)
        yield text
        i += 1


DETAIL_PRINT = 6  # the opcode of DetailPrint


def details(head):
    # Each entry of the code: an opcode and six arguments, 32-bit each; a
    # DetailPrint's first is its text's offset.
    start, count = blocks(head)[2]
    units = units_of(head)
    for n in range(count):
        which, text = struct.unpack("<2i", head[start + 28 * n:start + 28 * n + 8])
        if which == DETAIL_PRINT:
            yield text_at(units, text)[0]


def main():
    args = sys.argv[1:]
    only_details = args[:1] == ["--details"]
    if only_details:
        args = args[1:]
    if len(args) != 1:
        sys.exit("usage: nsis-strings.py [--details] SETUP.exe")
    with open(args[0], "rb") as f:
        head = header(f.read())
    for text in details(head) if only_details else strings(head):
        if text:
            print(text.replace("\r\n", "\\n").replace("\n", "\\n"))


if __name__ == "__main__":
    main()
