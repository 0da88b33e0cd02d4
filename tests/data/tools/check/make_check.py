#!/usr/bin/python3
# Makes the fixtures of the check command's tests; run from this folder with
# Debian's python3 (package python3-pyshp for `shapefile`). Each file shows
# one kind of finding; the bytes pyshp would not write are put in by hand.
#   points3d   22 point Z records whose index lists only 8, as shapelib's
#              example 3dpoints.shx does
#   stray      a polygon file with 5 bytes after its last record
#   othertype  a polygon file whose second record is an arc
#   outside    a polygon file whose header box leaves out a point
#   rings      polygons with an open ring, a ring of 3 points, an outer ring
#              wound counter-clockwise, an empty part, a repeated point, a
#              point that is not a number, and a shape with a proper hole;
#              its table has Latin-1 texts with no .cpg and no language
#              driver, and a number field with an overflow mark and a text
#   fewer      two polygons and a table of one record
#   plane      polygons in metres without a .prj
#   badcpg     a .cpg saying UTF-8 over a table of Latin-1 texts
#   multipatch the Go shapefile library's multipatch test file with its index,
#              copied from Debian's golang-github-jonas-p-go-shp-dev: the
#              header's file length and the index's content length are short
#              of the record
import math
import os
import shutil
import struct

import shapefile


def square(x, y, size=1.0):
    # clockwise, closed: the format's outer ring
    return [(x, y), (x, y + size), (x + size, y + size), (x + size, y), (x, y)]


def polygon_content(parts):
    points = [p for part in parts for p in part]
    finite = [p for p in points if all(math.isfinite(c) for c in p)] or [(0, 0)]
    xs = [p[0] for p in finite]
    ys = [p[1] for p in finite]
    body = struct.pack("<i4d2i", 5, min(xs), min(ys), max(xs), max(ys), len(parts), len(points))
    start = 0
    for part in parts:
        body += struct.pack("<i", start)
        start += len(part)
    for p in points:
        body += struct.pack("<2d", *p)
    return body


def arc_content(points):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    body = struct.pack("<i4d2i", 3, min(xs), min(ys), max(xs), max(ys), 1, len(points))
    body += struct.pack("<i", 0)
    for p in points:
        body += struct.pack("<2d", *p)
    return body


def write_main(name, contents, box=None, shape_type=5, tail=b""):
    """Writes name.shp and name.shx from record contents; box overrides the header's."""
    points = []
    for c in contents:
        n_parts, n_points = struct.unpack("<2i", c[36:44])
        off = 44 + 4 * n_parts
        for k in range(n_points):
            p = struct.unpack("<2d", c[off + 16 * k:off + 16 * k + 16])
            if all(math.isfinite(v) for v in p):
                points.append(p)
    if box is None:
        xs = [p[0] for p in points]
        ys = [p[1] for p in points]
        box = (min(xs), min(ys), max(xs), max(ys))
    records = b""
    index = b""
    for number, c in enumerate(contents, 1):
        index += struct.pack(">2i", (100 + len(records)) // 2, len(c) // 2)
        records += struct.pack(">2i", number, len(c) // 2) + c

    def header(length):
        return (struct.pack(">7i", 9994, 0, 0, 0, 0, 0, length // 2) +
                struct.pack("<2i", 1000, shape_type) + struct.pack("<4d", *box) +
                struct.pack("<4d", 0, 0, 0, 0))

    with open(name + ".shp", "wb") as f:
        f.write(header(100 + len(records)) + records + tail)
    with open(name + ".shx", "wb") as f:
        f.write(header(100 + len(index)) + index)


def write_table(name, fields, rows, language_driver=None):
    """Writes name.dbf alone (pyshp writes a main file and index beside it)."""
    with shapefile.Writer(name + "_table", shapeType=shapefile.NULL) as w:
        for f in fields:
            w.field(*f)
        for row in rows:
            w.null()
            w.record(*row)
    os.rename(name + "_table.dbf", name + ".dbf")
    for ext in (".shp", ".shx"):
        os.remove(name + "_table" + ext)
    if language_driver is not None:
        with open(name + ".dbf", "r+b") as f:
            f.seek(29)
            f.write(bytes([language_driver]))


# points3d: as shapelib's 3dpoints, an index of 8 entries for 22 records.
with shapefile.Writer("points3d", shapeType=shapefile.POINTZ) as w:
    w.field("ID", "N", size=4)
    for k in range(22):
        w.pointz(10 + k * 0.1, 47 + k * 0.05, 100 + k)
        w.record(k + 1)
with open("points3d.shx", "r+b") as f:
    f.truncate(100 + 8 * 8)
    f.seek(24)
    f.write(struct.pack(">i", (100 + 8 * 8) // 2))

write_main("stray", [polygon_content([square(0, 0)]), polygon_content([square(2, 0)])],
           tail=b"\0\0\0\0\0")
write_main("othertype", [polygon_content([square(0, 0)]), arc_content([(2, 0), (3, 1)])])
write_main("outside", [polygon_content([square(0, 0)]), polygon_content([square(2, 0)])],
           box=(0, 0, 2, 1))

nan = float("nan")
rings = [
    [square(0, 0)],                                   # 1 fine
    [square(2, 0)[:-1]],                              # 2 open
    [[(4, 0), (4, 1), (4, 0)]],                       # 3 three points
    [list(reversed(square(6, 0)))],                   # 4 counter-clockwise
    [square(8, 0), []],                               # 5 an empty part
    [[(10, 0), (10, 1), (10, 1), (11, 1), (11, 0), (10, 0)]],  # 6 a repeated point
    [[(12, 0), (12, nan), (13, 1), (13, 0), (12, 0)]],  # 7 not a number
    [square(14, 0, 3), list(reversed(square(15, 1)))],  # 8 outer ring and its hole
]
write_main("rings", [polygon_content(r) for r in rings])
write_table("rings", [("NAME", "C", 12), ("POP", "N", 6, 0)], [["x", 1]] * 8, language_driver=0)
with open("rings.dbf", "rb") as f:
    data = bytearray(f.read())
# pyshp writes UTF-8 and checks numbers: put the Latin-1 texts and the marks in.
header_length = struct.unpack("<H", data[8:10])[0]
record_length = struct.unpack("<H", data[10:12])[0]
texts = ["Zürich", "Genève", "Bâle", "Chur", "Sion", "Olten", "Thun", "Aarau"]
pops = ["1", "2", "", "******", "n/a", "6", "7", "8"]
for r, (t, p) in enumerate(zip(texts, pops)):
    at = header_length + r * record_length
    data[at + 1:at + 13] = t.encode("latin-1").ljust(12)
    data[at + 13:at + 19] = p.rjust(6).encode("ascii")
with open("rings.dbf", "wb") as f:
    f.write(data)

write_main("fewer", [polygon_content([square(0, 0)]), polygon_content([square(2, 0)])])
write_table("fewer", [("NAME", "C", 8)], [["one"]], language_driver=0x57)

write_main("plane", [polygon_content([square(470000, 6200000, 1000)])])

write_main("badcpg", [polygon_content([square(0, 0)])])
write_table("badcpg", [("NAME", "C", 12)], [["x"]])
with open("badcpg.dbf", "r+b") as f:
    data = bytearray(f.read())
header_length = struct.unpack("<H", data[8:10])[0]
data[header_length + 1:header_length + 13] = "Genève".encode("latin-1").ljust(12)
with open("badcpg.dbf", "wb") as f:
    f.write(data)
with open("badcpg.cpg", "w") as f:
    f.write("UTF-8\n")

go = "/usr/share/gocode/src/github.com/jonas-p/go-shp/test_files/"
for ext in (".shp", ".shx"):
    shutil.copyfile(go + "multipatch" + ext, "multipatch" + ext)
