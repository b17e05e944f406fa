#!/usr/bin/python3
# The texts a Unicode amd64 NSIS installer or uninstaller (a solid LZMA one,
# as dist/windows/pcalc.nsi makes) holds in its header, one a line: its pages'
# texts from the language file included, so that a check reads what a user
# is shown without running it. A variable or a reference to another text is
# printed as {var N}, {lang N} or {shell N}.
#   nsis-strings.py SETUP.exe
import lzma
import struct
import sys

CODES = {1: "lang", 2: "shell", 3: "var"}


def header(exe):
    at = exe.find(b"\xef\xbe\xad\xdeNullsoftInst")
    if at < 4:
        sys.exit(f"nsis-strings: {sys.argv[1]} is no NSIS installer")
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


def strings(head):
    # The block table after the flags: pages, sections, entries, strings,
    # language tables, ...; each a 64-bit offset and a count (an amd64 target).
    blocks = [struct.unpack("<qi", head[4 + 12 * i:16 + 12 * i]) for i in range(8)]
    start, end = blocks[3][0], blocks[4][0]
    units = struct.unpack(f"<{(end - start) // 2}H", head[start:start + (end - start) // 2 * 2])
    text, i = [], 0
    while i < len(units):
        unit = units[i]
        if unit == 0:
            yield "".join(text)
            text = []
        elif unit in CODES or unit == 4:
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


def main():
    if len(sys.argv) != 2:
        sys.exit("usage: nsis-strings.py SETUP.exe")
    with open(sys.argv[1], "rb") as f:
        for text in strings(header(f.read())):
            if text:
                print(text.replace("\r\n", "\\n").replace("\n", "\\n"))


if __name__ == "__main__":
    main()
