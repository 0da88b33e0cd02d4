#!/usr/bin/env python3
"""Writes the crafted bad inputs of each fuzz target (crafted-*.bin).

Inputs the fuzzers found are committed beside them as found-*.bin and are not
made here. Run from anywhere; the files land in the folders beside this script.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def put(target, name, data):
    folder = os.path.join(HERE, target)
    os.makedirs(folder, exist_ok=True)
    if isinstance(data, str):
        data = data.encode("latin-1")
    with open(os.path.join(folder, "crafted-" + name + ".bin"), "wb") as f:
        f.write(data)


# Shapefile main files.
def shp_header(shape_type=5, code=9994, length=50):
    return (struct.pack(">i", code) + b"\0" * 20 + struct.pack(">i", length)
            + struct.pack("<ii", 1000, shape_type) + struct.pack("<4d", 0, 0, 10, 10)
            + b"\0" * 32)


def shp_record(number, starts, points, shape_type=5, parts=None, npoints=None,
               content=None):
    parts = len(starts) if parts is None else parts
    npoints = len(points) if npoints is None else npoints
    body = (struct.pack("<i", shape_type) + struct.pack("<4d", 0, 0, 1, 1)
            + struct.pack("<ii", parts, npoints)
            + b"".join(struct.pack("<i", s) for s in starts)
            + b"".join(struct.pack("<2d", x, y) for x, y in points))
    if content is None:
        content = len(body) // 2
    return struct.pack(">ii", number, content) + body


SQUARE = [(0, 0), (0, 1), (1, 1), (1, 0), (0, 0)]
good = shp_record(1, [0], SQUARE)

put("shapefile", "empty", b"")
put("shapefile", "code-only", struct.pack(">i", 9994))
put("shapefile", "header-cut", shp_header()[:60])
put("shapefile", "code-little-endian", struct.pack("<i", 9994) + shp_header()[4:] + good)
put("shapefile", "record-cut-in-points", shp_header() + good + good[:70])
put("shapefile", "record-cut-in-head", shp_header() + good + good[:6])
put("shapefile", "huge-parts", shp_header() + shp_record(1, [0], SQUARE, parts=0x7FFFFFFF))
put("shapefile", "huge-points", shp_header() + shp_record(1, [0], SQUARE, npoints=0x7FFFFFFF))
put("shapefile", "points-16mb", shp_header() + shp_record(1, [0], SQUARE, npoints=1 << 20))
put("shapefile", "negative-parts", shp_header() + shp_record(1, [0], SQUARE, parts=-1))
put("shapefile", "negative-points", shp_header() + shp_record(1, [0], SQUARE, npoints=-5))
put("shapefile", "zero-parts-with-points", shp_header() + shp_record(1, [], SQUARE))
put("shapefile", "starts-decreasing", shp_header() + shp_record(1, [0, 3, 2], SQUARE))
put("shapefile", "start-past-points", shp_header() + shp_record(1, [0, 9], SQUARE))
put("shapefile", "start-negative", shp_header() + shp_record(1, [-4, 0], SQUARE))
put("shapefile", "first-start-not-zero", shp_header() + shp_record(1, [2, 3], SQUARE) + good)
put("shapefile", "record-type-8", shp_header() + shp_record(1, [0], SQUARE, shape_type=8))
put("shapefile", "null-record-huge-length",
    shp_header() + struct.pack(">ii", 1, 0x7FFFFFFF) + struct.pack("<i", 0) + good)
put("shapefile", "null-record-negative-length",
    shp_header() + struct.pack(">ii", 1, -8) + struct.pack("<i", 0) + good)
put("shapefile", "arc-in-polygon-file",
    shp_header(5) + shp_record(1, [0, 2], SQUARE, shape_type=3) + good)
put("shapefile", "arc-file-cut", shp_header(3) + shp_record(1, [0], SQUARE, shape_type=3)[:50])
put("shapefile", "point-file", shp_header(1) + struct.pack(">ii", 1, 10)
    + struct.pack("<i2d", 1, 5, 5))
put("shapefile", "multipoint-file", shp_header(8) + good)
put("shapefile", "negative-content-length", shp_header() + shp_record(1, [0], SQUARE, content=-1))

# dBASE tables.
def dbf(fields, records, version=3, count=None, header_len=None, record_len=None,
        terminator=b"\r", end=b"\x1a"):
    desc = b""
    for name, kind, width, dec in fields:
        desc += (name.encode().ljust(11, b"\0")[:11] + kind.encode() + b"\0" * 4
                 + bytes([width & 0xFF, dec & 0xFF]) + b"\0" * 14)
    hlen = 32 + len(desc) + len(terminator) if header_len is None else header_len
    rlen = 1 + sum(f[2] for f in fields) if record_len is None else record_len
    n = len(records) if count is None else count
    head = struct.pack("<B3BIHH20x", version, 125, 1, 1, n, hlen, rlen)
    body = b"".join(records)
    return head + desc + terminator + body + end


F = [("NAME", "C", 8, 0), ("AREA", "N", 6, 2)]
R = [b" Aldford 12.50", b"*Deleted  0.25", b" Bexley   3.00"]

put("dbf", "empty", b"")
put("dbf", "prefix-cut", dbf(F, R)[:20])
put("dbf", "fields-cut", dbf(F, R)[:50])
put("dbf", "header-longer-than-file", dbf(F, R, header_len=4000))
put("dbf", "header-length-zero", dbf(F, R, header_len=0))
put("dbf", "no-terminator", dbf(F, R, terminator=b"", header_len=32 + 64))
put("dbf", "width-zero", dbf([("NAME", "C", 0, 0), ("AREA", "N", 6, 2)], R, record_len=15))
put("dbf", "record-length-wrong", dbf(F, R, record_len=40))
put("dbf", "record-length-zero", dbf(F, R, record_len=0))
put("dbf", "count-huge", dbf(F, R, count=0xFFFFFFFF))
put("dbf", "count-more-than-held", dbf(F, R, count=50))
put("dbf", "last-record-cut", dbf(F, R, end=b"")[:-5])
put("dbf", "end-mark-early", dbf(F, [R[0], b"\x1a" + R[2][1:], R[2]]))
put("dbf", "version-unknown", dbf(F, R, version=0x07))
put("dbf", "version-vfp", dbf(F, R, version=0x30))
put("dbf", "name-eleven-chars", dbf([("ABCDEFGHIJK", "C", 8, 0), ("AREA", "N", 6, 2)], R))
put("dbf", "wide-character-field", dbf([("TEXT", "C", 300 & 0xFF, 300 >> 8)],
                                        [b" " + b"x" * 300], record_len=301))
put("dbf", "many-fields-no-records",
    dbf([("F%d" % i, "C", 1, 0) for i in range(300)], []))
put("dbf", "unknown-field-type", dbf([("BLOB", "?", 4, 0)], [b" abcd"]))

# Tables for the attribute reader: the damaged ones it must refuse quietly and
# odd ones it must read whole.
for name in ["empty", "fields-cut", "record-length-wrong", "count-huge", "count-more-than-held",
             "last-record-cut", "end-mark-early", "name-eleven-chars", "wide-character-field",
             "many-fields-no-records"]:
    with open(os.path.join(HERE, "dbf", "crafted-" + name + ".bin"), "rb") as f:
        put("attributes", name, f.read())
put("attributes", "one-field", dbf([("NAME", "C", 8, 0)], [R[0][:9]]))
put("attributes", "same-names", dbf([("A", "C", 3, 0)] * 6, [b" " + b"abc" * 6, b" " + b"xyz" * 6]))
put("attributes", "nul-in-values", dbf(F, [b" ab\0cd\0\0 1\0.50"]))

# Record files for the arrays.
put("arrays", "empty", "")
put("arrays", "no-line-feed", "INTS\t3\t\nINTS\t1\t2\t3")
put("arrays", "count-huge", "INTS\t2147483647\t\nINTS\t1\t2\t\n")
put("arrays", "count-too-wide", "INTS\t99999999999999999999\t\nINTS\t1\t\n")
put("arrays", "count-negative", "INTS\t-5\t\nINTS\t1\t2\t\n")
put("arrays", "count-not-a-number", "INTS\tmany\t\nINTS\t1\t\n")
put("arrays", "count-more-than-lines", "STRINGS\t40\t\nSTRINGS\ta\n")
put("arrays", "overlong-line", "STRINGS\t2\t\nSTRINGS\t" + "y" * 600 + "\nSTRINGS\tb\n")
put("arrays", "overlong-header", "H" * 5000 + "\t1\t\n" + "H" * 5000 + "\t7\t\n")
put("arrays", "no-tabs", "just some text\nand more\n")
put("arrays", "nul-bytes", "STRINGS\t2\t\nSTRINGS\ta\0b\nSTRINGS\t\0\n")
put("arrays", "carriage-returns", "MULT\t2\t\r\nMULT\t1.5\tx\r\nMULT\tnan\ty\r\n")
put("arrays", "extreme-reals", "D\t4\t\nD\t1e999\t-1e999\tnan\t4.9e-324\t\n")
put("arrays", "extreme-ints", "I\t3\t\nI\t2147483648\t-2147483649\t9223372036854775808\t\n")
put("arrays", "many-short-lines", "S\t30\t\n" + "\n" * 40)

# Date and time texts. The harness takes two 4-byte day counts first.
def dates(step, day, text):
    return struct.pack(">ii", step, day) + text.encode("latin-1")


put("dates", "empty", dates(0, 0, ""))
put("dates", "long-no-separator", dates(1, 1, "1" * 400))
put("dates", "long-month-name", dates(1, 1, "Septemberrrr" + "r" * 300))
put("dates", "year-overflow", dates(1, 1, "99999999999999999999"))
put("dates", "compact-huge", dates(0x7FFFFFFF, 0x7FFFFFFF, "21474836471231"))
put("dates", "separated-extremes", dates(-1, 0x7FFFFFFF, "2147483647/-2147483648/9999"))
put("dates", "separated-many-fields", dates(5, 5, "1/2/3/4/5/6/7/8"))
put("dates", "month-name-short", dates(3, 3, "07Ma"))
put("dates", "month-name-compact", dates(3, 3, "31Dec9999"))
put("dates", "last-valid-year", dates(0x7FFFFFFF, -1, "12/31/9999"))
put("dates", "leap-day", dates(0x7FFFFFFF, -0x80000000, "02/29/2000"))
put("dates", "time-huge", dates(1, 1, "2147483647:99 PM"))
put("dates", "time-negative", dates(1, 1, "-2147483648 -5AM"))
put("dates", "time-seconds", dates(1, 1, "23:59:59"))
put("dates", "time-separator-last", dates(1, 1, "12:"))
put("dates", "nul-inside", dates(1, 1, "12/\0/1998"))

# List-cell texts. The harness takes MaxLength and the selected item first.
def cells(max_length, choice, text):
    return bytes([max_length, choice]) + text.encode("latin-1")


put("listcell", "selection-past-items", cells(255, 0, "9a\tb"))
put("listcell", "selection-high-byte", cells(255, 0, "\xffa\tb\tc"))
put("listcell", "selection-only", cells(10, 0, "3"))
put("listcell", "slash", cells(10, 0, "/\tAlpha\tBeta"))
put("listcell", "max-length-zero", cells(0, 1, "Alpha\nBeta\nGamma"))
put("listcell", "max-length-cut", cells(2, 1, "Alpha\nBeta\nGamma"))
put("listcell", "duplicates", cells(255, 0, "Beta\nAlpha\nBeta"))
put("listcell", "empty-items", cells(255, 2, "\n\n\n"))
put("listcell", "tabs-in-items", cells(255, 1, "a\tb\nc\td\ne"))
put("listcell", "long-list", cells(255, 200, "\n".join("item%d" % i for i in range(220))))
put("listcell", "long-item", cells(255, 0, "x" * 3000))
