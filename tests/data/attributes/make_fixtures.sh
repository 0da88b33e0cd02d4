#!/bin/sh
# Makes the attribute-table fixtures with Debian's shapelib tools (dbfcreate,
# dbfadd). The reader tests also use the engine's fixtures in ../bde (written
# by shapelib, python3-dbf and pyshp) and the sample's regions.dbf.
set -e
cd "$(dirname "$0")"
rm -f name_area.dbf

# The fields NAME and AREA; the third record's AREA fills all 8 characters.
dbfcreate name_area -s NAME 12 -n AREA 8 2
dbfadd name_area "Nordwald" 10.75
dbfadd name_area "Suedtal" 0.5
dbfadd name_area "Ostmark" 12345.67
