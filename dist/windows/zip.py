#!/usr/bin/python3
# Writes a zip whose bytes depend only on the files' contents and names: a
# folder entry for each folder the names are in, then the entries in the
# order given, each dated SOURCE_DATE_EPOCH, rw-r--r-- (folders rwxr-xr-x).
#   zip.py OUT.zip NAME=FILE...
import os
import sys
import time
import zipfile

stamp = time.gmtime(max(int(os.environ.get("SOURCE_DATE_EPOCH", "315532800")), 315532800))
with zipfile.ZipFile(sys.argv[1], "w") as archive:
    folders = []
    for entry in sys.argv[2:]:
        parts = entry.split("=", 1)[0].split("/")[:-1]
        for depth in range(1, len(parts) + 1):
            folder = "/".join(parts[:depth]) + "/"
            if folder not in folders:
                folders.append(folder)
    for folder in folders:
        info = zipfile.ZipInfo(folder, date_time=stamp[:6])
        info.external_attr = 0o40755 << 16 | 0x10  # the Unix mode, and MS-DOS's directory bit
        info.create_system = 3
        archive.writestr(info, b"")
    for entry in sys.argv[2:]:
        name, path = entry.split("=", 1)
        info = zipfile.ZipInfo(name, date_time=stamp[:6])
        info.compress_type = zipfile.ZIP_DEFLATED
        info.external_attr = 0o100644 << 16
        info.create_system = 3
        with open(path, "rb") as f:
            archive.writestr(info, f.read(), compresslevel=9)
