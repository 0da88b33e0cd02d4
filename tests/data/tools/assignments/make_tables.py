#!/usr/bin/python3
# Makes the tables of the replay tests: the sample's regions.dbf (NAME C 20,
# AREA N 10 2, POP N 9) changed one way each, for --dbf beside the sample's
# regions.shp; run from this folder with Debian's python3 (package
# python3-pyshp for `shapefile`).
#   renamed.dbf  POP renamed INHAB
#   retyped.dbf  AREA a text field of the same width
#   missing.dbf  AREA left out
import os

import shapefile

source = shapefile.Reader("../../sample/regions.shp")
rows = [list(r) for r in source.records()]

variants = {
    "renamed": ([("NAME", "C", 20, 0), ("AREA", "N", 10, 2), ("INHAB", "N", 9, 0)], None),
    "retyped": ([("NAME", "C", 20, 0), ("AREA", "C", 10, 0), ("POP", "N", 9, 0)], None),
    "missing": ([("NAME", "C", 20, 0), ("POP", "N", 9, 0)], 1),
}
for name, (fields, drop) in variants.items():
    with shapefile.Writer(name + "_t", shapeType=shapefile.NULL) as w:
        for f in fields:
            w.field(*f)
        for row in rows:
            values = [v for k, v in enumerate(row) if k != drop]
            if fields[1][1] == "C":
                values[1] = "%.2f" % values[1]
            w.null()
            w.record(*values)
    os.rename(name + "_t.dbf", name + ".dbf")
    for ext in (".shp", ".shx"):
        os.remove(name + "_t" + ext)
