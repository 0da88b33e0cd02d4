#!/bin/sh
# Makes the fixtures of the import's flow with Debian's shapelib tools
# (shpcreate, shpadd, dbfcreate, dbfadd) and python3-dbf:
#   deleted.*   four squares; the table's second record is marked deleted
#               (python3-dbf), so the later values must stay on their shapes
#   damaged.shp three squares, the file cut in the middle of the third record
#   stray.*     three squares and 5 stray bytes after the last record, as
#               pyshp's corrupt_too_long.shp has them
#   middle.shp  three squares, the second record's content length 1 word:
#               damage in the middle of the file
#   overflow.*  four squares whose table holds dBASE's markers for no value:
#               a number that did not fit (*****), blanks, a date 00000000
#               (the table written byte by byte by the Python below, since
#               shapelib's dbfadd cuts numbers that do not fit instead)
#   points.*    a point file, which the import does not read
#   upper/      the sample's regions with the table named regions.DBF
#   streams.*   three arcs whose values are a number, the largest double and
#               a text, for colouring lines
set -e
cd "$(dirname "$0")"
rm -rf deleted.* damaged.* stray.* middle.* overflow.* points.* upper streams.* tmp.*

shpcreate deleted polygon
shpadd deleted 0 0 0 1 1 1 1 0 0 0
shpadd deleted 1 0 1 1 2 1 2 0 1 0
shpadd deleted 2 0 2 1 3 1 3 0 2 0
shpadd deleted 3 0 3 1 4 1 4 0 3 0
dbfcreate deleted -s NAME 12 -n POP 6 0
dbfadd deleted "West" 100
dbfadd deleted "Gone" 200
dbfadd deleted "Middle, east" 300
dbfadd deleted "East" 400
/usr/bin/python3 - <<'PY'
import dbf
t = dbf.Table("deleted.dbf")
t.open(dbf.READ_WRITE)
dbf.delete(t[1])
t.close()
PY

shpcreate tmp polygon
shpadd tmp 0 0 0 1 1 1 1 0 0 0
shpadd tmp 1 0 1 1 2 1 2 0 1 0
shpadd tmp 2 0 2 1 3 1 3 0 2 0
# Each record is 8 + 128 bytes after the 100-byte header: keep 40 bytes of
# the third.
head -c $((100 + 2 * 136 + 40)) tmp.shp >damaged.shp
cp tmp.shp stray.shp
cp tmp.shx stray.shx
printf '12345' >>stray.shp
dbfcreate stray -s NAME 8
dbfadd stray "one"
dbfadd stray "two"
dbfadd stray "three"
cp tmp.shp middle.shp
# The second record's content length (bytes 4 to 7 of its header) becomes 1.
printf '\000\000\000\001' | dd of=middle.shp bs=1 seek=$((100 + 136 + 4)) conv=notrunc 2>/dev/null
rm -f tmp.*

shpcreate overflow polygon
shpadd overflow 0 0 0 1 1 1 1 0 0 0
shpadd overflow 1 0 1 1 2 1 2 0 1 0
shpadd overflow 2 0 2 1 3 1 3 0 2 0
shpadd overflow 3 0 3 1 4 1 4 0 3 0
/usr/bin/python3 - <<'PY'
import struct
fields = [(b"NAME", b"C", 10, 0), (b"POP", b"N", 5, 0), (b"FOUNDED", b"D", 8, 0),
          (b"CODE", b"C", 5, 0)]
rows = [(b"North", b"12345", b"19990101", b"*****"),
        (b"Big", b"*****", b"00000000", b"A1"),
        (b"Blank", b"     ", b"        ", b"B2"),
        (b"South", b"  250", b"20011231", b"00000")]
length = 1 + sum(f[2] for f in fields)
header = struct.pack("<BBBBIHH20x", 3, 126, 1, 1, len(rows), 32 + 32 * len(fields) + 1, length)
out = bytearray(header)
for name, kind, width, decimals in fields:
    out += struct.pack("<11sc4xBB14x", name, kind, width, decimals)
out += b"\r"
for row in rows:
    out += b" " + b"".join(v.ljust(f[2]) for v, f in zip(row, fields))
out += b"\x1a"
open("overflow.dbf", "wb").write(out)
PY

shpcreate points point
shpadd points 10 47
shpadd points 11 48

mkdir upper
cp ../../sample/regions.shp ../../sample/regions.shx upper/
cp ../../sample/regions.dbf upper/regions.DBF

shpcreate streams arc
shpadd streams 0 0 1 1 2 0
shpadd streams 0 1 1 2 2 1
shpadd streams 0 2 1 3 2 2
dbfcreate streams -s FLOW 10
dbfadd streams "12.5"
dbfadd streams "1.7e308"
dbfadd streams "high"
