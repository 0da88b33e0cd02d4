#pragma once
// Coordinates that the library's projections can use: longitude and latitude
// in degrees.
//
// A shapefile in a projected coordinate system (UTM, a national grid: metres)
// says so in the .prj beside it, or the user names the system (--source-crs:
// an EPSG code, a PROJ string or a .prj file), which overrides the .prj. Its
// points are converted to longitude and latitude on the system's own datum
// with PROJ, before the library projects them; a geographic system leaves
// them as they are.
//
// A file with neither, whose coordinates are beyond degrees, is drawn as a
// plane: the tool's own fit (ProjectPlaneToSurface), one scale on both axes,
// north up, since nothing says where on the earth it lies. Shapes on one
// point or one line get a box around them, so that there is something to
// scale the map to. A bounding box that is not finite or is upside down is
// refused.
//
// Messages are returned without the tool's name, starting with the file's
// name as the caller gives it.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "outcome.h"

class zrArcViewShapeReader;
class zrDoubleRect;
class zrArcViewPoint;

namespace zrimport {

// A coordinate system and the way from it to longitude and latitude. The
// definition is WKT (a .prj, ESRI's or OGC's), an authority code
// ("EPSG:27700") or a PROJ string ("+proj=utm +zone=33").
class LonLatConverter {
  public:
    explicit LonLatConverter(const std::string& definition);
    ~LonLatConverter();
    LonLatConverter(const LonLatConverter&) = delete;
    LonLatConverter& operator=(const LonLatConverter&) = delete;

    // False when PROJ cannot read the text or find the way to degrees; Error() says why.
    bool Ok() const;
    const std::string& Error() const;
    // True when the system is longitude and latitude already: nothing to convert.
    bool IsGeographic() const;
    // The system's name, e.g. "WGS 84 / UTM zone 33N".
    const std::string& Name() const;
    // Converts `n` points given as x (easting), y (northing) pairs `stride`
    // bytes apart to longitude and latitude in place. False when a point
    // does not convert to finite values (those points are left NaN).
    bool ToLonLat(double* x, double* y, size_t n, size_t stride = 2 * sizeof(double)) const;

  private:
    struct State;
    std::unique_ptr<State> State_;
};

// The definition behind a --source-crs value: the text of the file it names
// (a .prj or WKT file), else the value itself. `error` is set when a file
// is named but cannot be read.
std::string CrsDefinition(const std::string& value, std::string* error = nullptr);

// The .prj beside a shapefile (same name, ".prj" or ".PRJ"): its text and
// path; nullopt when there is none or it is not a regular file.
std::optional<std::string> PrjBeside(const std::string& shpPath, std::string* prjPath = nullptr);

// Converts every point of the reader's shapes (arcs, polygons, points) to
// longitude and latitude, sets each arc's Box and the reader's bounding box
// to those of the converted points. "" when done, else why not (the first
// record, counted from 1, whose points do not convert); the shapes may then
// be partly converted.
std::string ConvertShapes(zrArcViewShapeReader& reader, const LonLatConverter& converter,
                          const std::string& file);

// True when `box` lies within longitude ±180 and latitude ±90 (with a little
// slack for rounding).
bool IsDegreesBox(const zrDoubleRect& box);

// Why `box` cannot be drawn, or "": a box that is not finite or is inverted.
// `degreesFrom` names what says the coordinates are degrees ("the .prj",
// "--source-crs EPSG:4326"); when it is not empty the box must also lie
// within degrees.
std::string CheckBoundingBox(const zrDoubleRect& box, const std::string& file,
                             const std::string& degreesFrom = "");

// Gives a box with no width or no height (one point, shapes on one line) an
// extent around its shapes: a missing side takes the length of the other;
// with neither, a square of 0.01 degree (`degrees`) or 1000 units. The
// reader's box is replaced. A line for the summary, or "" when the box had
// an area.
std::string WidenFlatBox(zrArcViewShapeReader& reader, bool degrees, const std::string& file);

// The plane drawing: every point moved and scaled with one factor so that
// the box's larger side is `extent` long, x growing east from the box's left
// edge and y growing north to 0 at its top edge, as the library's surface
// projection places longitude and latitude.
void ProjectPlaneToSurface(zrArcViewShapeReader& reader, double extent);
// Where that drawing puts the point `p` of a file whose box is `box`.
zrArcViewPoint PlanePoint(const zrDoubleRect& box, double extent, zrArcViewPoint p);

// What PrepareCoordinates did.
struct CoordinateReport {
    bool Converted = false;          // points converted to longitude and latitude
    bool Plane = false;              // not degrees and no system: to be drawn as a plane
    bool Widened = false;            // the box was flat and now holds the shapes with room
    std::string System;              // the system PROJ read, when there is one
    std::vector<std::string> Notes;  // lines for the summary
};

// The whole step for the import: the system (`sourceCrs`, a --source-crs
// value, else the .prj beside `shpPath`), the conversion when it is
// projected, the bounding box checked and widened. Done when the shapes are
// ready for the library's projection (or, with report.Plane, for
// ProjectPlaneToSurface); else kExitUsage for a --source-crs PROJ does not
// read, kExitFile for a file that cannot be drawn, with the message.
Outcome PrepareCoordinates(zrArcViewShapeReader& reader, const std::string& shpPath,
                           const std::string& sourceCrs, CoordinateReport& report);

}  // namespace zrimport
