#!/usr/bin/env python3
"""Writes nul.dbf: a dBASE III table of one character field NAME whose second
value holds a NUL byte inside it, beside a copy of the four roads of
../copy/roads.shp (the shapes only give the table its records)."""
import os
import shutil
import struct

here = os.path.dirname(os.path.abspath(__file__))
rows = [b"north", b"ab\0cd", b"plain", b"south"]
width = 16
header_length = 32 + 32 + 1
record_length = 1 + width
head = struct.pack("<B3BIHH20x", 0x03, 126, 12, 31, len(rows), header_length, record_length)
field = b"NAME".ljust(11, b"\0") + b"C" + b"\0" * 4 + bytes([width, 0]) + b"\0" * 14
body = b"".join(b" " + r.ljust(width, b" ") for r in rows)
with open(os.path.join(here, "nul.dbf"), "wb") as f:
    f.write(head + field + b"\r" + body + b"\x1a")
for ext in (".shp", ".shx"):
    shutil.copyfile(os.path.join(here, "..", "copy", "roads" + ext), os.path.join(here, "nul" + ext))
