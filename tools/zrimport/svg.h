#pragma once
// The map as an SVG document: polygons, lines and points after projection,
// each with its record number and a title, and a legend to the right.
//
// The caller fills an SvgMap and gets the document's text, or hands the
// shapes over one at a time and gets the document in pieces as it is made
// (so that a large map is never held whole); writing it to a file is the
// caller's. Whatever the model holds, the text is well-formed
// XML: texts are made valid UTF-8, characters XML forbids are replaced by
// U+FFFD, and coordinates that are not finite numbers are left out.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "colour.h"

class TLWindow;

namespace zrimport {

struct SvgPoint {
    double x = 0;
    double y = 0;
};

enum class SvgKind {
    Polygon,   // closed rings, filled; the rings of one shape form one path (holes stay open)
    Polyline,  // open lines, stroked
    Point,     // every point a small filled circle
};

// One shape of the map: its parts (rings, lines, or groups of points) in map units.
struct SvgShape {
    SvgKind Kind = SvgKind::Polygon;
    std::vector<std::vector<SvgPoint>> Parts;
    unsigned long Fill = kPlainFill;  // polygons and points
    unsigned long Stroke = kOutline;  // outlines, lines and point rims
    bool EvenOdd = false;             // polygon fill rule: even-odd, else non-zero
    double Radius = 0;                // points: the circles' radius; 0: a size fitting the map
    long Record = 0;                  // written as data-record when > 0
    std::string Title;                // tooltip (UTF-8); none when empty
};

struct SvgMap {
    std::vector<SvgShape> Shapes;
    zrimport::Legend Legend;  // drawn in a column right of the map when it has entries
    // True when the map's y grows northwards (the surface projection); SVG's
    // y grows downwards, so such maps are turned.
    bool YUp = true;
    // The picture's size in pixels for the map's larger side (margins and
    // legend scale with it), whatever the units of the map. Not a positive
    // finite number: 1000.
    double MaxSize = 1000;
    // Points the picture holds besides the shapes', in map units: the corners
    // of a box drawn around shapes on one point or one line.
    std::vector<SvgPoint> Frame;
};

// The document's text. The drawing's extent is that of the shapes' finite
// points and the frame's; points farther than 1e12 units from the origin are left out, so
// that every number written is finite.
std::string SvgDocument(const SvgMap& map);

// The shapes of a map, one at a time. The document takes them twice: first
// for the drawing's extent, then to draw them.
class SvgShapes {
  public:
    virtual ~SvgShapes() = default;
    // Goes back to the first shape.
    virtual void Restart() = 0;
    // Fills `shape` with the next shape; false after the last.
    virtual bool Next(SvgShape& shape) = 0;
};

// Takes each piece of the document in order; false stops the writing.
using SvgSink = std::function<bool(std::string_view)>;

// The document SvgDocument gives for `map` with the shapes of `shapes` (map's
// own Shapes are not looked at), handed to `out` in pieces as it is made.
// False when `out` refused a piece.
bool WriteSvgDocument(const SvgMap& map, SvgShapes& shapes, const SvgSink& out);

// The shapes of a map window, one at a time, as SvgShapesOf lists them.
class WindowShapes : public SvgShapes {
  public:
    explicit WindowShapes(const TLWindow& map) : Map_(map) {}
    void Restart() override { Next_ = 0; }
    bool Next(SvgShape& shape) override;

  private:
    const TLWindow& Map_;
    int Next_ = 0;
};

// `text` for XML content or an attribute value: & < > " ' escaped, a line
// feed kept, a carriage return as a character reference, other characters XML
// forbids and ill-formed UTF-8 as U+FFFD.
std::string XmlText(std::string_view text);
// The same, appended to `out`.
void AppendXmlText(std::string& out, std::string_view text);

// The polygons, polylines and point markers of a map window as shapes:
// objects that follow each other with the same ID and kind (the parts of one
// shape, the markers of one multipoint) make one shape, whose Record is the
// ID + 1; fill, stroke, fill rule and marker radius are the objects'. Titles
// are left empty for the caller.
std::vector<SvgShape> SvgShapesOf(const TLWindow& map);

}  // namespace zrimport
