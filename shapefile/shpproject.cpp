// Projection of the shapes' geographic coordinates and the map objects made
// of their parts. The constants are those of the maps the application has
// always drawn: 3.14159 for pi and 110423.88 surface units per degree.
#include <cmath>
#include <memory>
#include <new>

#include "shpread.h"

namespace {

constexpr double kPi = 3.14159;
constexpr double kUnitsPerDegree = 110423.88;

double Radians(double degrees) { return degrees * kPi * (1.0 / 180); }

template <class Fn>
void ForEachArcPoint(zrArcViewShape** shapes, long n, Fn fn) {
    for (long i = 0; i < n; ++i) {
        auto* arc = dynamic_cast<zrArcViewArcShape*>(shapes[i]);
        if (!arc || !arc->ShapePart) continue;
        for (long j = 0; j < arc->NumParts; ++j) {
            zrArcViewPart& part = arc->ShapePart[j];
            if (!part.Points) continue;
            for (long k = 0; k < part.NumPoints; ++k) fn(part.Points[k]);
        }
    }
}

template <class Fn>
void ForEachPointShape(zrArcViewShape** shapes, long n, Fn fn) {
    for (long i = 0; i < n; ++i) {
        auto* pt = dynamic_cast<zrArcViewPointShape*>(shapes[i]);
        if (pt) fn(pt->Point);
    }
}

// The part's points as floats, or null when there is no such part or it has
// no points.
std::unique_ptr<LFloatPoint[]> FloatPointsOf(const zrArcViewArcShape& shape, int part, int& n) {
    if (part < 0 || part >= shape.NumParts || !shape.ShapePart) return nullptr;
    const zrArcViewPart& p = shape.ShapePart[part];
    if (p.NumPoints <= 0 || !p.Points || p.NumPoints > 0x7fffffff) return nullptr;
    n = static_cast<int>(p.NumPoints);
    auto pts = std::make_unique<LFloatPoint[]>(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
        pts[k].x = static_cast<float>(p.Points[k].x);
        pts[k].y = static_cast<float>(p.Points[k].y);
    }
    return pts;
}

}  // namespace

void zrArcViewShapeReader::ProjectPointToSurface(zrArcViewPoint& p) {
    double c = std::cos(Radians(p.y));
    p.y = (p.y - BoundingBox.top) * kUnitsPerDegree;
    p.x = kUnitsPerDegree * c * (p.x - BoundingBox.left);
}

void zrArcViewShapeReader::ProjectShapesToSurface(double Extent) {
    if (NumShapes == 0) return;
    if (Extent > 0) {
        zrArcViewPoint corner{BoundingBox.right, BoundingBox.bottom};
        ProjectPointToSurface(corner);
        double ax = std::fabs(corner.x), ay = std::fabs(corner.y);
        double m = ax > ay ? ax : ay;
        // A box without extent gives no scale; the factor stays as it was.
        if (m > 0) {
            double factor = Extent / m;
            if (std::isfinite(factor) && factor > 0) ExtentFactor = factor;
        }
    }
    switch (ShapeType) {
        case zrShapeArc:
        case zrShapePolygon:
            ForEachArcPoint(Shapes2, NumShapes, [this](zrArcViewPoint& p) {
                ProjectPointToSurface(p);
                p.x = p.x * ExtentFactor;
                p.y = p.y * ExtentFactor;
            });
            break;
        case zrShapePoint:
            ForEachPointShape(Shapes2, NumShapes,
                              [this](zrArcViewPoint& p) { ProjectPointToSurface(p); });
            break;
        default:
            break;
    }
}

void zrArcViewShapeReader::ProjectPointToScale(zrArcViewPoint& p, TPoint CenterPoint,
                                               zrArcViewPoint CenterLatLong, float LatScale,
                                               float LongScale, short YDirection) {
    p.x = (p.x - CenterLatLong.x) * LongScale + CenterPoint.x;
    p.y = YDirection * (p.y - CenterLatLong.y) * LatScale + CenterPoint.y;
}

void zrArcViewShapeReader::ProjectShapesToScale(TPoint CenterPoint, zrArcViewPoint CenterLatLong,
                                                float latScale, short YDirection) {
    if (NumShapes == 0) return;
    float longScale = static_cast<float>(std::cos(Radians(CenterLatLong.y)) * latScale);
    auto project = [&](zrArcViewPoint& p) {
        ProjectPointToScale(p, CenterPoint, CenterLatLong, latScale, longScale, YDirection);
    };
    switch (ShapeType) {
        case zrShapeArc:
        case zrShapePolygon:
            ForEachArcPoint(Shapes2, NumShapes, project);
            break;
        case zrShapePoint:
            ForEachPointShape(Shapes2, NumShapes, project);
            break;
        default:
            break;
    }
}

TPolyline* zrArcViewArcShape::CreateVORNPolyline(TLWindow* AWindow, int part, Pen* pen) {
    try {
        int n = 0;
        std::unique_ptr<LFloatPoint[]> pts = FloatPointsOf(*this, part, n);
        return pts ? new TPolyline(AWindow, pts.get(), n, 0, pen) : nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

TPolygon* zrArcViewPolygonShape::CreateVORNPolygon(TLWindow* AWindow, int part, Pen* pen,
                                                   Brush* brush) {
    try {
        int n = 0;
        std::unique_ptr<LFloatPoint[]> pts = FloatPointsOf(*this, part, n);
        return pts ? new TPolygon(AWindow, pts.get(), n, 0, pen, brush, 2) : nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
