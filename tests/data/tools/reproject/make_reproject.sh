#!/bin/sh
# Makes the reprojection fixtures with GDAL's ogr2ogr (gdal-bin) from small
# longitude/latitude files written here:
#   lonlat.*        two polygons (one with a hole) near 10 to 14 E, 46 to 49 N,
#                   with a geographic .prj (WGS 84)
#   utm.*           lonlat reprojected to UTM zone 33N (metres), with its .prj
#   utm_degrees.*   utm converted back to degrees (WGS 84) by ogr2ogr
#   bng.*           two lines in Scotland on the British National Grid, .prj
#   bng_degrees.*   bng converted to degrees on its own datum (OSGB 1936)
#   bng_plane.csv   bng's coordinates as ogr2ogr reads them (WKT), for the
#                   plane drawing of the file without its .prj
#   bng_srs.*       bng without its .prj converted by ogr2ogr -s_srs EPSG:27700
#                   to degrees on the same datum (EPSG:4277)
#   onepoint.*      a single point (WGS 84)
#   oneline.*       one multipoint record whose points lie on a parallel
set -e
cd "$(dirname "$0")"
rm -f lonlat.* utm.* utm_degrees.* bng.* bng_degrees.* bng_plane.* bng_srs.* onepoint.* oneline.*

cat >lonlat.geojson <<'JSON'
{"type": "FeatureCollection", "features": [
{"type": "Feature", "properties": {"NAME": "west"},
 "geometry": {"type": "Polygon", "coordinates": [
  [[10.0,46.5],[10.0,49.0],[11.5,49.0],[12.6,48.1],[11.2,47.2],[10.0,46.5]],
  [[10.5,47.5],[11.0,47.5],[11.0,48.0],[10.5,48.0],[10.5,47.5]]]}},
{"type": "Feature", "properties": {"NAME": "east"},
 "geometry": {"type": "Polygon", "coordinates": [
  [[12.6,48.1],[14.0,49.0],[14.0,46.0],[11.2,47.2],[12.6,48.1]]]}}
]}
JSON
cat >scot.geojson <<'JSON'
{"type": "FeatureCollection", "features": [
{"type": "Feature", "properties": {"NAME": "Tay"},
 "geometry": {"type": "LineString", "coordinates": [[-4.6,56.4],[-3.9,56.5],[-3.4,56.4],[-2.9,56.45]]}},
{"type": "Feature", "properties": {"NAME": "Spey"},
 "geometry": {"type": "LineString", "coordinates": [[-4.4,57.0],[-3.8,57.3],[-3.1,57.67]]}}
]}
JSON
ogr2ogr -f "ESRI Shapefile" lonlat.shp lonlat.geojson -a_srs EPSG:4326
ogr2ogr -f "ESRI Shapefile" utm.shp lonlat.shp -t_srs EPSG:32633
ogr2ogr -f "ESRI Shapefile" utm_degrees.shp utm.shp -t_srs EPSG:4326
ogr2ogr -f "ESRI Shapefile" bng.shp scot.geojson -s_srs EPSG:4277 -t_srs EPSG:27700
ogr2ogr -f "ESRI Shapefile" bng_degrees.shp bng.shp -t_srs EPSG:4277
ogr2ogr -f CSV bng_plane.csv bng.shp -lco GEOMETRY=AS_WKT
mkdir -p noprj
cp bng.shp bng.shx bng.dbf noprj/
ogr2ogr -f "ESRI Shapefile" bng_srs.shp noprj/bng.shp -s_srs EPSG:27700 -t_srs EPSG:4277
rm -r noprj
cat >onepoint.geojson <<'JSON'
{"type": "FeatureCollection", "features": [
{"type": "Feature", "properties": {"NAME": "Bergen"},
 "geometry": {"type": "Point", "coordinates": [5.3221, 60.3913]}}
]}
JSON
cat >oneline.geojson <<'JSON'
{"type": "FeatureCollection", "features": [
{"type": "Feature", "properties": {"NAME": "stations"},
 "geometry": {"type": "MultiPoint", "coordinates": [[8.0, 50.0], [8.5, 50.0], [9.5, 50.0]]}}
]}
JSON
ogr2ogr -f "ESRI Shapefile" onepoint.shp onepoint.geojson -a_srs EPSG:4326
ogr2ogr -f "ESRI Shapefile" oneline.shp oneline.geojson -a_srs EPSG:4326
rm -f lonlat.geojson scot.geojson onepoint.geojson oneline.geojson *.cpg
