#include "svg.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "encoding.h"
#include "graphobj.h"
#include "pointobj.h"

namespace zrimport {

namespace {

constexpr double kFarthest = 1e12;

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

// A coordinate; values that round to zero print as zero, never as -0.
std::string CoordText(double v, int decimals) {
    if (std::fabs(v) < 0.5 * std::pow(10.0, -decimals)) v = 0;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", decimals, v);
    return buf;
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
    void Add(const SvgPoint& p) {
        minX = std::fmin(minX, p.x);
        maxX = std::fmax(maxX, p.x);
        minY = std::fmin(minY, p.y);
        maxY = std::fmax(maxY, p.y);
    }
};

std::string PathData(const SvgShape& s, bool yUp, int decimals) {
    std::string d;
    const bool closed = s.Kind == SvgKind::Polygon;
    for (const std::vector<SvgPoint>& part : s.Parts) {
        bool started = false;
        for (SvgPoint p : part) {
            if (!Drawable(p)) continue;
            if (yUp) p.y = -p.y;
            d += started ? " L " : (d.empty() ? "M " : " M ");
            d += CoordText(p.x, decimals) + " " + CoordText(p.y, decimals);
            started = true;
        }
        if (closed && started) d += " Z";
    }
    return d;
}

// The extent of the shapes' and the frame's drawable points, y turned when the map's y
// grows northwards; a point at the origin when there is none.
Extent MapExtent(const SvgMap& map) {
    Extent ext;
    for (const SvgShape& s : map.Shapes)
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

// A point shape as a group of circles; empty when no point is drawable.
std::string PointElement(const SvgShape& s, bool yUp, const Layout& l, const std::string& record,
                         const std::string& title) {
    const double r = s.Radius > 0 && std::isfinite(s.Radius) ? s.Radius : l.Radius;
    std::string circles;
    for (const auto& part : s.Parts)
        for (SvgPoint p : part) {
            if (!Drawable(p)) continue;
            if (yUp) p.y = -p.y;
            circles += "<circle cx=\"" + l.Coord(p.x) + "\" cy=\"" + l.Coord(p.y) + "\" r=\"" +
                       Length(r) + "\"/>";
        }
    if (circles.empty()) return "";
    // A rim thinner than the circle, whatever the map's line width.
    return "<g fill=\"" + HexColour(s.Fill) + "\" stroke=\"" + HexColour(s.Stroke) +
           "\" stroke-width=\"" + Length(std::fmin(l.Line, r / 4)) + "\"" + record + ">" + title +
           circles + "</g>\n";
}

// One shape as a path, or a group of circles for points; empty when
// nothing of it is drawable.
std::string ShapeElement(const SvgShape& s, bool yUp, const Layout& l) {
    const std::string title = s.Title.empty() ? "" : "<title>" + XmlText(s.Title) + "</title>";
    const std::string record =
        s.Record > 0 ? " data-record=\"" + std::to_string(s.Record) + "\"" : "";
    if (s.Kind == SvgKind::Point) return PointElement(s, yUp, l, record, title);
    const std::string d = PathData(s, yUp, l.Decimals);
    if (d.empty()) return "";
    std::string out = "<path d=\"" + d + "\"";
    if (s.Kind == SvgKind::Polygon)
        out += " fill=\"" + HexColour(s.Fill) + "\" fill-rule=\"" +
               (s.EvenOdd ? "evenodd" : "nonzero") + "\"";
    else
        out += " fill=\"none\"";
    out += " stroke=\"" + HexColour(s.Stroke) + "\"" + record + ">" + title + "</path>\n";
    return out;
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

std::string XmlText(std::string_view text) {
    const std::string valid = ValidUtf8(text);
    std::string out;
    out.reserve(valid.size());
    for (size_t i = 0; i < valid.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(valid[i]);
        switch (c) {
            case '&':
                out += "&amp;";
                continue;
            case '<':
                out += "&lt;";
                continue;
            case '>':
                out += "&gt;";
                continue;
            case '"':
                out += "&quot;";
                continue;
            case '\'':
                out += "&apos;";
                continue;
            case '\r':
                out += "&#13;";
                continue;
            case '\t':
            case '\n':
                out += static_cast<char>(c);
                continue;
            default:
                break;
        }
        if (c < 0x20) {
            out += "\xEF\xBF\xBD";
        } else if (c == 0xEF && i + 2 < valid.size() &&
                   static_cast<unsigned char>(valid[i + 1]) == 0xBF &&
                   (static_cast<unsigned char>(valid[i + 2]) == 0xBE ||
                    static_cast<unsigned char>(valid[i + 2]) == 0xBF)) {
            // U+FFFE and U+FFFF are not characters of XML.
            out += "\xEF\xBF\xBD";
            i += 2;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string SvgDocument(const SvgMap& map) {
    const Extent ext = MapExtent(map);
    const Layout layout = LayoutOf(map, ext);
    std::string out = Opening(layout);
    for (const SvgShape& s : map.Shapes) out += ShapeElement(s, map.YUp, layout);
    out += "</g>\n";
    out += LegendElement(map.Legend, ext, layout);
    out += "</svg>\n";
    return out;
}

std::vector<SvgShape> SvgShapesOf(const TLWindow& map) {
    std::vector<SvgShape> shapes;
    for (int i = 0; i < map.GetNumObjects();) {
        const auto* first = dynamic_cast<const TPtGraphObj*>(map.GetObject(i));
        if (!first) {
            ++i;
            continue;
        }
        const int id = first->GetID();
        SvgShape s;
        s.Record = static_cast<long>(id) + 1;
        s.Fill = first->TheBrush.Colour;
        s.Stroke = first->ThePen.Colour;
        // A marker is not closed, but is drawn as a filled circle.
        if (const auto* marker = dynamic_cast<const TPointMarker*>(first)) {
            s.Kind = SvgKind::Point;
            s.Radius = marker->GetRadius();
            for (; i < map.GetNumObjects(); ++i) {
                const auto* m = dynamic_cast<const TPointMarker*>(map.GetObject(i));
                if (!m || m->GetID() != id) break;
                const LFloatPoint c = m->GetCentre();
                s.Parts.push_back({SvgPoint{c.x, c.y}});
            }
            shapes.push_back(std::move(s));
            continue;
        }
        const bool closed = first->IsClosedObject();
        s.Kind = closed ? SvgKind::Polygon : SvgKind::Polyline;
        if (closed)
            s.EvenOdd = static_cast<const TPolygon*>(first)->FillMode != TPolygon::fmWinding;
        for (; i < map.GetNumObjects(); ++i) {
            const auto* obj = dynamic_cast<const TPtGraphObj*>(map.GetObject(i));
            if (!obj || obj->GetID() != id || obj->IsClosedObject() != closed ||
                dynamic_cast<const TPointMarker*>(obj))
                break;
            std::vector<SvgPoint> part;
            for (const LFloatPoint& p : obj->Points) part.push_back({p.x, p.y});
            s.Parts.push_back(std::move(part));
        }
        shapes.push_back(std::move(s));
    }
    return shapes;
}

}  // namespace zrimport
