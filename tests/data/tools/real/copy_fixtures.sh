#!/bin/sh
# Copies real shapefiles from Debian packages for the import tool's tests:
#   fylk-val.*     Norwegian county boundaries as 97 lines in metres of UTM
#                  zone 33N (WGS 84), with no .prj: a plane file
#   fylk-val-ll.*  the same lines in longitude and latitude
# Both come from r-cran-maptools (its shapes/ folder). The package file is
# fetched with apt-get download and unpacked with dpkg -x, so R itself need
# not be installed.
set -e
cd "$(dirname "$0")"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
(cd "$scratch" && apt-get download r-cran-maptools >/dev/null && dpkg -x r-cran-maptools_*.deb x)
shapes="$scratch/x/usr/lib/R/site-library/maptools/shapes"
for name in fylk-val fylk-val-ll; do
    for ext in shp shx dbf; do cp "$shapes/$name.$ext" .; done
done
