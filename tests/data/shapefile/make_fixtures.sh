#!/bin/sh
# Makes the shapefile fixtures with Debian's shapelib tools (shpcreate, shpadd).
# Only the main files (.shp) are kept; the index and attribute files that the
# tools write alongside are removed.
set -e
cd "$(dirname "$0")"
rm -f arcs.* polygons.* points.*

# Arcs: a single line, a two-part line, a short segment, a null record and a
# longer line, all in degrees.
shpcreate arcs arc
shpadd arcs 10.0 50.0 10.5 50.25 11.0 50.1 11.5 50.6
shpadd arcs 10.2 50.9 10.4 50.7 10.6 50.8 + 11.1 50.3 11.4 50.2 11.9 50.05 12.0 50.0
shpadd arcs 11.2 50.5 11.3 50.55
shpadd arcs
shpadd arcs 10.0 51.0 10.25 50.75 10.5 50.875 10.75 50.625 11.0 50.75 11.25 50.5

# Polygons: a square, a square with a hole, a null record, three islands.
shpcreate polygons polygon
shpadd polygons 10.0 50.0 10.0 50.5 10.5 50.5 10.5 50.0 10.0 50.0
shpadd polygons 11.0 50.0 11.0 51.0 12.0 51.0 12.0 50.0 11.0 50.0 \
    + 11.25 50.25 11.75 50.25 11.75 50.75 11.25 50.75 11.25 50.25
shpadd polygons
shpadd polygons 10.1 50.6 10.1 50.8 10.3 50.8 10.1 50.6 \
    + 10.4 50.6 10.4 50.9 10.7 50.9 10.4 50.6 \
    + 10.8 50.6 10.8 50.7 10.9 50.7 10.9 50.6 10.8 50.6

# Points: read for their header only.
shpcreate points point
shpadd points 10.5 50.5
shpadd points 11.5 50.25

rm -f arcs.shx arcs.dbf polygons.shx polygons.dbf points.shx points.dbf
