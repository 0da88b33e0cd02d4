#include "svg.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <typeinfo>

#include "encoding.h"
#include "graphobj.h"
#include "pointobj.h"

namespace zrimport {

namespace {

constexpr double kFarthest = 1e12;
constexpr std::string_view kReplacement = "\xEF\xBF\xBD";  // U+FFFD

bool Drawable(const SvgPoint& p) {
    return std::isfinite(p.x) && std::isfinite(p.y) && std::fabs(p.x) <= kFarthest &&
           std::fabs(p.y) <= kFarthest;
}

// Decimals of the coordinates: two for maps of 100 units and more (the
// surface projection gives 1000), more for smaller ones so that their shapes
// do not collapse.
int DecimalsFor(double size) {
    if (!(size < 100)) return 2;
    const int more = 2 - static_cast<int>(std::floor(std::log10(size)));
    return std::min(2 + std::max(more, 0), 15);
}

// The exact product a * scale (a >= 0, below 2^52 / scale) rounded to the
// nearest whole number as std::to_chars rounds: fma gives the sign of
// a * scale - c without rounding, so ties (0.125) go to the even neighbour
// and values just below a tie (2.675) stay below.
double RoundedProduct(double a, double scale) {
    double q = std::floor(a * scale);
    if (std::fma(a, scale, -q) < 0) q -= 1;  // q is the whole part of the exact product
    if (std::fma(a, scale, -(q + 1)) >= 0) q += 1;
    const double half = std::fma(a, scale, -(q + 0.5));
    if (half > 0 || (half == 0 && std::fmod(q, 2) != 0)) q += 1;
    return q;
}

constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// A coordinate of a map's usual size with `Decimals` decimals, written at
// `at` as a whole number of hundredths (or whatever the decimals make). The
// product rounded by the multiplication is off the exact one by at most half
// a unit in its last place, far less than the margin around a tie below:
// away from ties it rounds as the exact product does, near one
// RoundedProduct decides. The end of what was written, or null for values of
// 1e9 and more.
template <int Decimals>
char* WriteScaled(char* at, double v) {
    constexpr double kScale = [] {
        double s = 1;
        for (int d = 0; d < Decimals; ++d) s *= 10;
        return s;
    }();
    const double a = std::fabs(v);
    if (!(a < 1e9)) return nullptr;  // keeps a * scale well inside 2^52
    const double t = a * kScale;
    const auto whole = static_cast<unsigned long long>(t);
    const double fraction = t - static_cast<double>(whole);  // exact
    unsigned long long n = whole + (fraction > 0.5 ? 1 : 0);
    if (std::fabs(fraction - 0.5) <= t * 0x1p-50)
        n = static_cast<unsigned long long>(RoundedProduct(a, kScale));
    const bool minus = v < 0 && n != 0;
    // Digits from the last: decimals, point, whole part, sign.
    char digits[24];
    char* p = digits + sizeof digits;
    const auto pair = [&p](unsigned long long two) {
        p -= 2;
        std::memcpy(p, kDigitPairs + 2 * two, 2);
    };
    if constexpr (Decimals > 0) {
        for (int d = Decimals; d >= 2; d -= 2) {
            pair(n % 100);
            n /= 100;
        }
        if constexpr (Decimals % 2 != 0) {
            *--p = static_cast<char>('0' + n % 10);
            n /= 10;
        }
        *--p = '.';
    }
    for (; n >= 100; n /= 100) pair(n % 100);
    if (n >= 10)
        pair(n);
    else
        *--p = static_cast<char>('0' + n);
    if (minus) *--p = '-';
    const size_t length = static_cast<size_t>(digits + sizeof digits - p);
    std::memcpy(at, p, length);
    return at + length;
}

// Room a coordinate takes at most: a finite double in fixed notation with up
// to 15 decimals.
constexpr size_t kCoordRoom = 400;

// A coordinate written at `at` (kCoordRoom bytes): fixed with that many
// decimals (as printf's "%.*f" rounds), and a value that rounds to zero as
// zero, never as -0. The end of what was written.
char* WriteCoord(char* at, double v, int decimals) {
    char* end = nullptr;
    switch (decimals) {
        case 2: end = WriteScaled<2>(at, v); break;
        case 3: end = WriteScaled<3>(at, v); break;
        case 4: end = WriteScaled<4>(at, v); break;
        case 5: end = WriteScaled<5>(at, v); break;
        case 6: end = WriteScaled<6>(at, v); break;
        default: break;
    }
    if (end) return end;
    end = std::to_chars(at, at + kCoordRoom, v, std::chars_format::fixed, decimals).ptr;
    if (at[0] == '-' && std::all_of(at + 1, end, [](char c) { return c == '0' || c == '.'; })) {
        std::memmove(at, at + 1, static_cast<size_t>(end - at - 1));
        --end;
    }
    return end;
}

void AppendCoord(std::string& out, double v, int decimals) {
    char buf[kCoordRoom];
    out.append(buf, static_cast<size_t>(WriteCoord(buf, v, decimals) - buf));
}

std::string CoordText(double v, int decimals) {
    std::string out;
    AppendCoord(out, v, decimals);
    return out;
}

// A width or radius, to four significant digits.
std::string Length(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.4g", v);
    return buf;
}

// A pixel count: the whole number at or above v, forgiving rounding noise.
std::string Pixels(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.0f", std::ceil(v - 1e-6));
    return buf;
}

// Characters of a UTF-8 text (for the legend's width).
size_t CodePoints(const std::string& s) {
    return static_cast<size_t>(std::count_if(
        s.begin(), s.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

struct Extent {
    double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
    bool Empty() const { return !(minX <= maxX); }
    // Points that are drawable (finite), so plain comparisons do.
    void Add(const SvgPoint& p) {
        if (p.x < minX) minX = p.x;
        if (p.x > maxX) maxX = p.x;
        if (p.y < minY) minY = p.y;
        if (p.y > maxY) maxY = p.y;
    }
};

// The path data of a shape's drawable points, appended to `d`; nothing
// when none is drawable.
void AppendPathData(std::string& d, const SvgShape& s, bool yUp, int decimals) {
    const bool closed = s.Kind == SvgKind::Polygon;
    bool any = false;
    for (const std::vector<SvgPoint>& part : s.Parts) {
        bool started = false;
        for (SvgPoint p : part) {
            if (!Drawable(p)) continue;
            if (yUp) p.y = -p.y;
            // The point's text made whole, then appended at once.
            char buf[3 + 2 * kCoordRoom];
            char* at = buf;
            const std::string_view step = started ? " L " : (any ? " M " : "M ");
            at = std::copy(step.begin(), step.end(), at);
            at = WriteCoord(at, p.x, decimals);
            *at++ = ' ';
            at = WriteCoord(at, p.y, decimals);
            d.append(buf, static_cast<size_t>(at - buf));
            started = true;
            any = true;
        }
        if (closed && started) d += " Z";
    }
}

// The extent of the shapes' and the frame's drawable points, y turned when the map's y
// grows northwards; a point at the origin when there is none.
Extent MapExtent(const SvgMap& map, SvgShapes& shapes) {
    Extent ext;
    SvgShape s;
    shapes.Restart();
    while (shapes.Next(s))
        for (const auto& part : s.Parts)
            for (SvgPoint p : part) {
                if (!Drawable(p)) continue;
                if (map.YUp) p.y = -p.y;
                ext.Add(p);
                // A circle of a given radius is held whole.
                if (s.Kind == SvgKind::Point && s.Radius > 0 && s.Radius <= kFarthest) {
                    ext.Add({p.x - s.Radius, p.y - s.Radius});
                    ext.Add({p.x + s.Radius, p.y + s.Radius});
                }
            }
    for (SvgPoint p : map.Frame) {
        if (!Drawable(p)) continue;
        if (map.YUp) p.y = -p.y;
        ext.Add(p);
    }
    if (ext.Empty()) ext = {0, 0, 0, 0};
    return ext;
}

// Sizes of the drawing, all in map units but the pixels per unit.
struct Layout {
    double PerUnit = 1;  // pixels
    int Decimals = 2;
    double Margin = 0, Line = 0, Radius = 0, Font = 0;
    double Left = 0, Top = 0, ViewW = 0, ViewH = 0;

    std::string Coord(double v) const { return CoordText(v, Decimals); }
};

Layout LayoutOf(const SvgMap& map, const Extent& ext) {
    Layout l;
    const double w = ext.maxX - ext.minX, h = ext.maxY - ext.minY;
    double size = std::fmax(w, h);
    if (!(size > 0)) size = 100;
    const double pixels = map.MaxSize > 0 && std::isfinite(map.MaxSize) ? map.MaxSize : 1000;
    l.PerUnit = pixels / size;
    l.Decimals = DecimalsFor(size);
    l.Margin = size * 0.02;
    l.Line = size / 800;
    l.Radius = size / 250;
    // A legend takes a column to the right of the map.
    l.Font = size / 36;
    size_t longest = CodePoints(map.Legend.Title);
    for (const LegendEntry& e : map.Legend.Entries)
        longest = std::max(longest, CodePoints(e.Label) + 3);
    const double legendWidth = map.Legend.Entries.empty() ? 0 : l.Font * (2 + 0.62 * longest);
    l.Left = ext.minX - l.Margin;
    l.Top = ext.minY - l.Margin;
    l.ViewW = w + 2 * l.Margin + legendWidth;
    l.ViewH = h + 2 * l.Margin;
    return l;
}

// The document's start: the picture's size and view, the background and
// the group of the shapes.
std::string Opening(const Layout& l) {
    std::string out;
    out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + Pixels(l.ViewW * l.PerUnit) +
           "\" height=\"" + Pixels(l.ViewH * l.PerUnit) + "\" viewBox=\"" + l.Coord(l.Left) + " " +
           l.Coord(l.Top) + " " + l.Coord(l.ViewW) + " " + l.Coord(l.ViewH) + "\">\n";
    out += "<rect x=\"" + l.Coord(l.Left) + "\" y=\"" + l.Coord(l.Top) + "\" width=\"" +
           l.Coord(l.ViewW) + "\" height=\"" + l.Coord(l.ViewH) + "\" fill=\"#dfe9f0\"/>\n";
    out += "<g stroke-linejoin=\"round\" stroke-width=\"" + Length(l.Line) + "\">\n";
    return out;
}

// The record number and title of a shape's element: the end of its start
// tag (record and '>') and, when it has a title, the title element.
void AppendRecordAndTitle(std::string& out, const SvgShape& s) {
    if (s.Record > 0) {
        out += " data-record=\"";
        char buf[24];
        out.append(buf, static_cast<size_t>(std::to_chars(buf, buf + sizeof buf, s.Record).ptr - buf));
        out += '"';
    }
    out += '>';
    if (s.Title.empty()) return;
    out += "<title>";
    AppendXmlText(out, s.Title);
    out += "</title>";
}

// A point shape as a group of circles, appended; nothing when no point is
// drawable.
void AppendPointElement(std::string& out, const SvgShape& s, bool yUp, const Layout& l) {
    const double r = s.Radius > 0 && std::isfinite(s.Radius) ? s.Radius : l.Radius;
    const std::string radius = Length(r);
    const size_t start = out.size();
    // A rim thinner than the circle, whatever the map's line width.
    out += "<g fill=\"";
    out += HexColour(s.Fill);
    out += "\" stroke=\"";
    out += HexColour(s.Stroke);
    out += "\" stroke-width=\"";
    out += Length(std::fmin(l.Line, r / 4));
    out += '"';
    AppendRecordAndTitle(out, s);
    bool any = false;
    for (const auto& part : s.Parts)
        for (SvgPoint p : part) {
            if (!Drawable(p)) continue;
            if (yUp) p.y = -p.y;
            out += "<circle cx=\"";
            AppendCoord(out, p.x, l.Decimals);
            out += "\" cy=\"";
            AppendCoord(out, p.y, l.Decimals);
            out += "\" r=\"";
            out += radius;
            out += "\"/>";
            any = true;
        }
    if (!any) {
        out.resize(start);
        return;
    }
    out += "</g>\n";
}

// One shape as a path, or a group of circles for points, appended to `out`;
// nothing when nothing of it is drawable.
void AppendShapeElement(std::string& out, const SvgShape& s, bool yUp, const Layout& l) {
    if (s.Kind == SvgKind::Point) {
        AppendPointElement(out, s, yUp, l);
        return;
    }
    const size_t start = out.size();
    out += "<path d=\"";
    const size_t data = out.size();
    AppendPathData(out, s, yUp, l.Decimals);
    if (out.size() == data) {
        out.resize(start);
        return;
    }
    out += '"';
    if (s.Kind == SvgKind::Polygon) {
        out += " fill=\"";
        out += HexColour(s.Fill);
        out += s.EvenOdd ? "\" fill-rule=\"evenodd\"" : "\" fill-rule=\"nonzero\"";
    } else {
        out += " fill=\"none\"";
    }
    out += " stroke=\"";
    out += HexColour(s.Stroke);
    out += '"';
    AppendRecordAndTitle(out, s);
    out += "</path>\n";
}

// The legend right of the map; empty when it has no entries.
std::string LegendElement(const Legend& legend, const Extent& ext, const Layout& l) {
    if (legend.Entries.empty()) return "";
    const double font = l.Font;
    const double x = ext.maxX + l.Margin + font;
    double y = ext.minY + font;
    std::string out = "<g font-family=\"sans-serif\" font-size=\"" + Length(font) +
                      "\" fill=\"#202020\">\n<text x=\"" + l.Coord(x) + "\" y=\"" + l.Coord(y) +
                      "\" font-weight=\"bold\">" + XmlText(legend.Title) + "</text>\n";
    for (const LegendEntry& e : legend.Entries) {
        y += font * 1.6;
        out += "<rect x=\"" + l.Coord(x) + "\" y=\"" + l.Coord(y - font) + "\" width=\"" +
               l.Coord(font * 1.2) + "\" height=\"" + l.Coord(font * 1.2) + "\" fill=\"" +
               HexColour(e.Colour) + "\" stroke=\"#404040\" stroke-width=\"" + Length(l.Line) +
               "\"/><text x=\"" + l.Coord(x + font * 1.8) + "\" y=\"" + l.Coord(y) + "\">" +
               XmlText(e.Label) + "</text>\n";
    }
    out += "</g>\n";
    return out;
}

}  // namespace

namespace {

// What XML text makes of each byte: kept, escaped or replaced (markup,
// controls other than tab and line feed, and the lead byte of U+FFFE and
// U+FFFF), or the start of a character beyond ASCII.
enum ByteClass : unsigned char { kKept, kSpecial, kBeyondAscii };
constexpr std::array<ByteClass, 256> kByteClass = [] {
    std::array<ByteClass, 256> t{};
    for (int c = 0; c < 0x20; ++c) t[c] = c == '\t' || c == '\n' ? kKept : kSpecial;
    for (unsigned char c : {'&', '<', '>', '"', '\''}) t[c] = kSpecial;
    for (int c = 0x80; c < 0x100; ++c) t[c] = c == 0xEF ? kSpecial : kBeyondAscii;
    return t;
}();

// `text` escaped for XML, appended run by run. With AsciiOnly, false (and
// part of the text appended) at the first byte beyond ASCII; else `text`
// must be well-formed UTF-8.
template <bool AsciiOnly>
bool AppendEscaped(std::string& out, std::string_view text) {
    size_t run = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const ByteClass kind = kByteClass[c];
        if (kind == kKept || (!AsciiOnly && kind == kBeyondAscii)) continue;
        if (AsciiOnly && c >= 0x80) return false;
        std::string_view with;
        size_t taken = 1;
        switch (c) {
            case '&': with = "&amp;"; break;
            case '<': with = "&lt;"; break;
            case '>': with = "&gt;"; break;
            case '"': with = "&quot;"; break;
            case '\'': with = "&apos;"; break;
            case '\r': with = "&#13;"; break;
            case 0xEF:
                // U+FFFE and U+FFFF are not characters of XML; other
                // characters of this lead byte stay.
                if (i + 2 >= text.size() || static_cast<unsigned char>(text[i + 1]) != 0xBF ||
                    (static_cast<unsigned char>(text[i + 2]) & 0xFE) != 0xBE)
                    continue;
                with = kReplacement;
                taken = 3;
                break;
            default: with = kReplacement; break;
        }
        out.append(text.data() + run, i - run);
        out.append(with);
        i += taken - 1;
        run = i + 1;
    }
    out.append(text.data() + run, text.size() - run);
    return true;
}

}  // namespace

void AppendXmlText(std::string& out, std::string_view text) {
    // Most texts are ASCII: one walk, no copy.
    const size_t start = out.size();
    if (AppendEscaped<true>(out, text)) return;
    out.resize(start);
    if (IsValidUtf8(text))
        AppendEscaped<false>(out, text);
    else
        AppendEscaped<false>(out, ValidUtf8(text));
}

std::string XmlText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    AppendXmlText(out, text);
    return out;
}

bool WriteSvgDocument(const SvgMap& map, SvgShapes& shapes, const SvgSink& out) {
    const Extent ext = MapExtent(map, shapes);
    const Layout layout = LayoutOf(map, ext);
    if (!out(Opening(layout))) return false;
    // Shapes go out in pieces of about this size.
    constexpr size_t kPiece = 1 << 20;
    std::string piece;
    SvgShape s;
    shapes.Restart();
    while (shapes.Next(s)) {
        AppendShapeElement(piece, s, map.YUp, layout);
        if (piece.size() >= kPiece) {
            if (!out(piece)) return false;
            piece.clear();
        }
    }
    piece += "</g>\n";
    piece += LegendElement(map.Legend, ext, layout);
    piece += "</svg>\n";
    return out(piece);
}

namespace {

// The shapes of a list, one at a time.
class ListedShapes : public SvgShapes {
  public:
    explicit ListedShapes(const std::vector<SvgShape>& shapes) : Shapes_(shapes) {}
    void Restart() override { Next_ = 0; }
    bool Next(SvgShape& shape) override {
        if (Next_ >= Shapes_.size()) return false;
        shape = Shapes_[Next_++];
        return true;
    }

  private:
    const std::vector<SvgShape>& Shapes_;
    size_t Next_ = 0;
};

}  // namespace

std::string SvgDocument(const SvgMap& map) {
    std::string text;
    ListedShapes shapes(map.Shapes);
    WriteSvgDocument(map, shapes, [&text](std::string_view piece) {
        text += piece;
        return true;
    });
    return text;
}

namespace {

// What a map object is drawn as: its points (null for an object without
// points of its own), and whether it is a marker or a closed ring. The map's
// own classes are told by their type alone, others by their bases.
struct ObjectKind {
    const TPtGraphObj* Object = nullptr;
    bool Marker = false;
    bool Closed = false;
};

ObjectKind KindOf(const TGraphObj* obj) {
    if (!obj) return {};
    // Compared by address: no walk of the bases, no comparison of names.
    const std::type_info* type = &typeid(*obj);
    if (type == &typeid(TPolygon)) return {static_cast<const TPolygon*>(obj), false, true};
    if (type == &typeid(TPolyline)) return {static_cast<const TPolyline*>(obj), false, false};
    if (type == &typeid(TPointMarker)) return {static_cast<const TPointMarker*>(obj), true, false};
    const auto* pt = dynamic_cast<const TPtGraphObj*>(obj);
    if (!pt) return {};
    return {pt, dynamic_cast<const TPointMarker*>(pt) != nullptr, pt->IsClosedObject()};
}

// Part `k` of `s`, made when the shape has fewer parts; the parts a shape
// had before keep their room, so that shapes taken one after the other in
// the same SvgShape allocate nothing once they have their size.
std::vector<SvgPoint>& PartAt(SvgShape& s, size_t k) {
    if (k == s.Parts.size()) s.Parts.emplace_back();
    return s.Parts[k];
}

}  // namespace

bool WindowShapes::Next(SvgShape& s) {
    const TLWindow& map = Map_;
    const int count = map.GetNumObjects();
    int& i = Next_;
    ObjectKind first;
    for (; i < count; ++i)
        if ((first = KindOf(map.GetObject(i))).Object) break;
    if (i >= count) return false;
    const int id = first.Object->GetID();
    s.Record = static_cast<long>(id) + 1;
    s.Fill = first.Object->TheBrush.Colour;
    s.Stroke = first.Object->ThePen.Colour;
    s.EvenOdd = false;
    s.Radius = 0;
    s.Title.clear();
    size_t parts = 0;
    // A marker is not closed, but is drawn as a filled circle.
    if (first.Marker) {
        s.Kind = SvgKind::Point;
        s.Radius = static_cast<const TPointMarker*>(first.Object)->GetRadius();
        for (; i < count; ++i) {
            const ObjectKind k = KindOf(map.GetObject(i));
            if (!k.Marker || k.Object->GetID() != id) break;
            const LFloatPoint c = static_cast<const TPointMarker*>(k.Object)->GetCentre();
            PartAt(s, parts++).assign(1, SvgPoint{c.x, c.y});
        }
        s.Parts.resize(parts);
        return true;
    }
    const bool closed = first.Closed;
    s.Kind = closed ? SvgKind::Polygon : SvgKind::Polyline;
    if (closed)
        s.EvenOdd = static_cast<const TPolygon*>(first.Object)->FillMode != TPolygon::fmWinding;
    for (; i < count; ++i) {
        const ObjectKind k = KindOf(map.GetObject(i));
        if (!k.Object || k.Object->GetID() != id || k.Closed != closed || k.Marker) break;
        const std::vector<LFloatPoint>& points = k.Object->Points;
        std::vector<SvgPoint>& part = PartAt(s, parts++);
        part.resize(points.size());
        for (size_t p = 0; p < points.size(); ++p) part[p] = {points[p].x, points[p].y};
    }
    s.Parts.resize(parts);
    return true;
}

std::vector<SvgShape> SvgShapesOf(const TLWindow& map) {
    std::vector<SvgShape> shapes;
    WindowShapes source(map);
    SvgShape s;
    while (source.Next(s)) shapes.push_back(std::move(s));
    return shapes;
}

}  // namespace zrimport
