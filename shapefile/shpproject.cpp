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

// A part's points as floats, on the stack for a part of up to kSmall points
// (most parts), else on the heap; the map object copies them.
struct FloatPoints {
    static constexpr long kSmall = 256;
    // Room only: each point is made as it is converted.
    alignas(LFloatPoint) unsigned char Small[kSmall * sizeof(LFloatPoint)];
    std::unique_ptr<LFloatPoint[]> Large;
    LFloatPoint* Points = nullptr;
    int Count = 0;
};

// The part's points as floats in `out`; false when there is no such part or
// it has no points.
bool FloatPointsOf(const zrArcViewArcShape& shape, int part, FloatPoints& out) {
    if (part < 0 || part >= shape.NumParts || !shape.ShapePart) return false;
    const zrArcViewPart& p = shape.ShapePart[part];
    if (p.NumPoints <= 0 || !p.Points || p.NumPoints > 0x7fffffff) return false;
    out.Count = static_cast<int>(p.NumPoints);
    unsigned char* room = out.Small;
    if (p.NumPoints > FloatPoints::kSmall) {
        out.Large = std::make_unique<LFloatPoint[]>(static_cast<size_t>(out.Count));
        room = reinterpret_cast<unsigned char*>(out.Large.get());
    }
    for (int k = 0; k < out.Count; ++k)
        new (room + k * sizeof(LFloatPoint))
            LFloatPoint(static_cast<float>(p.Points[k].x), static_cast<float>(p.Points[k].y));
    out.Points = std::launder(reinterpret_cast<LFloatPoint*>(room));
    return true;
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
        FloatPoints pts;
        return FloatPointsOf(*this, part, pts)
                   ? new TPolyline(AWindow, pts.Points, pts.Count, 0, pen)
                   : nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

TPolygon* zrArcViewPolygonShape::CreateVORNPolygon(TLWindow* AWindow, int part, Pen* pen,
                                                   Brush* brush) {
    try {
        FloatPoints pts;
        return FloatPointsOf(*this, part, pts)
                   ? new TPolygon(AWindow, pts.Points, pts.Count, 0, pen, brush, 2)
                   : nullptr;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
