#!/bin/sh
# Makes the bundled sample with Debian's shapelib tools (shpcreate, shpadd,
# dbfcreate, dbfadd): made-up regions and rivers in a box from longitude 10 to
# 14 and latitude 46 to 49, with one attribute record per region.
set -e
cd "$(dirname "$0")"
rm -f regions.* rivers.*

shpcreate regions polygon
# Northwest, northeast, centre (with a lake), southwest, southeast, and an
# island group of two parts.
shpadd regions 10.0 48.0 10.0 49.0 11.5 49.0 11.8 48.4 11.0 48.0 10.0 48.0
shpadd regions 11.5 49.0 14.0 49.0 14.0 48.2 12.6 48.1 11.8 48.4 11.5 49.0
shpadd regions 11.0 48.0 11.8 48.4 12.6 48.1 12.4 47.3 11.2 47.2 11.0 48.0 \
    + 11.6 47.6 12.0 47.6 12.0 47.9 11.6 47.9 11.6 47.6
shpadd regions 10.0 46.5 10.0 48.0 11.0 48.0 11.2 47.2 10.8 46.5 10.0 46.5
shpadd regions 12.4 47.3 12.6 48.1 14.0 48.2 14.0 46.5 12.2 46.5 12.4 47.3
shpadd regions 10.9 46.0 10.9 46.4 11.5 46.4 11.6 46.0 10.9 46.0 \
    + 11.9 46.1 12.0 46.4 12.3 46.3 12.2 46.0 11.9 46.1

dbfcreate regions -s NAME 20 -n AREA 10 2 -n POP 9 0
dbfadd regions "Nordwald" 10520.75 182300
dbfadd regions "Osthuegel" 14388.10 246150
dbfadd regions "Seenmitte" 8321.40 512900
dbfadd regions "Suedtal" 9102.55 98400
dbfadd regions "Ostmark" 13777.00 301250
dbfadd regions "Inselgruppe" 1210.30 7350

shpcreate rivers arc
shpadd rivers 10.2 48.9 10.9 48.5 11.4 48.2 12.1 47.95 12.9 47.6 13.9 47.4
shpadd rivers 11.0 46.6 11.3 47.0 11.5 47.5 11.7 47.75 + 12.0 47.8 12.3 47.5 12.8 47.1
