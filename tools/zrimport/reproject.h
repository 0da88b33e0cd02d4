#pragma once
// Coordinates that the library's projections can use: longitude and latitude
// in degrees.
//
// A shapefile in a projected coordinate system (UTM, a national grid: metres)
// says so in the .prj beside it. Its points are converted to longitude and
// latitude on the system's own datum with PROJ, before the library projects
// them; a geographic .prj leaves them as they are. A file without a .prj must
// already be in degrees. A bounding box that is not finite or has no extent
// is refused, since the projections scale the map to it.
//
// Messages are returned without the tool's name, starting with the file's
// name as the caller gives it.
#include <memory>
#include <optional>
#include <string>

#include "outcome.h"

class zrArcViewShapeReader;
class zrDoubleRect;

namespace zrimport {

// A coordinate system read from a .prj (WKT, ESRI's or OGC's) and the way
// from it to longitude and latitude.
class LonLatConverter {
  public:
    explicit LonLatConverter(const std::string& wkt);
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

// Why `box` cannot be drawn, or "": a box that is not finite, is inverted, or
// has no extent at all (a polygon file also needs both sides). `degrees`:
// the box must lie within longitude ±180 and latitude ±90; `hasPrj` tells
// the message whether a .prj said so.
std::string CheckBoundingBox(const zrDoubleRect& box, long shapeType, const std::string& file,
                             bool degrees, bool hasPrj);

// What PrepareCoordinates did.
struct CoordinateReport {
    bool Converted = false;  // points converted to longitude and latitude
    std::string System;      // the .prj's system, when there is one PROJ reads
    std::string Note;        // a line for the summary, or ""
};

// The whole step for the import: the .prj beside `shpPath`, the conversion
// when it is projected, and the bounding box checked. Done when the shapes
// are ready for the library's projection, else kExitFile and the message for
// the user, e.g.
// "scot.shp: coordinates look like metres (x up to 470000) and there is no
// .prj; give the .prj or convert the file to degrees".
Outcome PrepareCoordinates(zrArcViewShapeReader& reader, const std::string& shpPath,
                           CoordinateReport& report);

}  // namespace zrimport
