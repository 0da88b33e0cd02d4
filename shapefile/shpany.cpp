// Reading main files of every shape type into the reader's shape objects,
// through zrArcViewShapeReader's record loop and the one record parser
// (shprecord.h); what is its own is the header's Z and M ranges and the
// classes the shapes are made as.
#include "shpany.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "shpload.h"

namespace {

using zrshp::kFileCode;
using zrshp::kHeaderSize;

}  // namespace

// Z and M are owned here as separate new[] arrays; either may be null, since delete[] does nothing
// then.
zrArcViewMeasures::~zrArcViewMeasures() {
    delete[] Z;
    delete[] M;
}

zrArcViewPointZMShape::~zrArcViewPointZMShape() = default;
zrArcViewMultiPointShape::~zrArcViewMultiPointShape() = default;
zrArcViewArcZMShape::~zrArcViewArcZMShape() = default;
zrArcViewPolygonZMShape::~zrArcViewPolygonZMShape() = default;

zrArcViewAnyShapeReader::zrArcViewAnyShapeReader()
    : FileShapeType(zrShapeNull), ZMin(0), ZMax(0), MMin(0), MMax(0) {}

// The base constructor finishes before these initialisers run, so the file's type and ranges start
// as null and zero whatever the base did with the file; ReadAnyShapes fills them in.
zrArcViewAnyShapeReader::zrArcViewAnyShapeReader(char* file)
    : zrArcViewShapeReader(file), FileShapeType(zrShapeNull), ZMin(0), ZMax(0), MMin(0), MMax(0) {}

zrArcViewAnyShapeReader::~zrArcViewAnyShapeReader() = default;

namespace {

// The kind of shape the projections and the writer see for a family.
long PlainTypeOf(zrShapeFamily f) {
    // Multi-points pass as arcs. The default takes multi-patches along with polygons; the None and
    // Null families never get here, because ReadAnyHeader turns them down first.
    switch (f) {
        case zrShapeFamily::Point:
            return zrShapePoint;
        case zrShapeFamily::MultiPoint:
        case zrShapeFamily::Arc:
            return zrShapeArc;
        default:
            return zrShapePolygon;
    }
}

}  // namespace

void zrArcViewAnyShapeReader::ReadAnyShapes(char* file) {
    ReadStatus_ = zrShapeReadStatus{};
    // The failure is set before the file is touched, so the early return after a failed open needs
    // no status of its own.
    ReadStatus_.Why = zrShapeReadStatus::CannotOpen;
    try {
        std::unique_ptr<char[]> buffer;
        ifstream istr;
        if (!OpenToRead(file, istr, buffer)) return;
        if (!ReadAnyHeader(istr)) return;
        // With no records, nothing can differ from the file; ReadRecords still runs, and its
        // failure clears the flag again.
        if (NumShapes == 0) KeptAsRead_ = true;
        zrShapeFamily madeAs = zrShapeTypeFamily(FileShapeType);
        // Multi-patches have no class of their own here and are made as polygons, while
        // FileShapeType still gives ReadRecords the type the file declares.
        if (madeAs == zrShapeFamily::MultiPatch) madeAs = zrShapeFamily::Polygon;
        if (!ReadRecords(istr, false, madeAs, FileShapeType)) KeptAsRead_ = false;
    } catch (const std::bad_alloc&) {
        // The whole status is reset, so no detail from the interrupted read stays beside NoMemory.
        ReadStatus_ = zrShapeReadStatus{};
        ReadStatus_.Why = zrShapeReadStatus::NoMemory;
    }
}

bool zrArcViewAnyShapeReader::ReadAnyHeader(ifstream& istr) {
    unsigned char h[kHeaderSize];
    // On failure with any other FileCode, the type and ranges keep what they held before the call.
    if (!ReadHeader(istr, h)) {
        // A header cut short describes nothing, its ranges included.
        if (FileCode == kFileCode) {
            FileShapeType = zrShapeNull;
            ZMin = ZMax = MMin = MMax = 0;
        }
        return false;
    }
    const zrshp::MainHeader header = zrshp::LoadMainHeader(h);
    FileShapeType = header.ShapeType;
    ZMin = header.ZMin;
    ZMax = header.ZMax;
    MMin = header.MMin;
    MMax = header.MMax;
    const zrShapeFamily family = zrShapeTypeFamily(FileShapeType);
    // FileShapeType already holds the refused type at this point, but ShapeType has not been set
    // from it.
    if (family == zrShapeFamily::None || family == zrShapeFamily::Null) {
        ReadStatus_.Why = zrShapeReadStatus::WrongType;
        ReadStatus_.ShapeType = FileShapeType;
        return false;
    }
    // From here the two types may differ: a multi-point file has ShapeType zrShapeArc while
    // FileShapeType keeps its own code.
    ShapeType = PlainTypeOf(family);
    return true;
}

bool zrArcViewAnyShapeReader::FileHasZ() const { return zrShapeTypeHasZ(FileShapeType); }

bool zrArcViewAnyShapeReader::FileHasM() const { return zrShapeTypeHasM(FileShapeType); }

bool zrArcViewAnyShapeReader::CanWriteShapes() const {
    // Only plain arc and polygon files pass. Comparing the two types also refuses a reader whose
    // ShapeType was changed after the header was read.
    if (FileCode != kFileCode ||
        (FileShapeType != zrShapeArc && FileShapeType != zrShapePolygon) ||
        ShapeType != FileShapeType || !KeptAsRead_)
        return false;
    for (long i = 0; i < NumShapes; ++i) {
        const zrArcViewShape* shape = Shapes2[i];
        auto* arc = dynamic_cast<const zrArcViewArcShape*>(shape);
        // A null entry fails the first cast and so refuses the write. A shape of a class with
        // measures is refused even if it carries no Z or M values.
        if (!arc || dynamic_cast<const zrArcViewMeasures*>(shape)) return false;
        if (FileShapeType == zrShapePolygon && !dynamic_cast<const zrArcViewPolygonShape*>(shape))
            return false;
        // Null records are allowed among the others, but a shape of another type is not.
        if (arc->ShapeType != zrShapeNull && arc->ShapeType != FileShapeType) return false;
    }
    return true;
}

void zrArcViewAnyShapeReader::ProjectAnyShapesToSurface(double Extent) {
    if (NumShapes == 0) return;
    ProjectShapesToSurface(Extent);
    // Only single-point files go on to the loop; multi-points carry the arc type and are left to
    // the base call.
    if (ShapeType != zrShapePoint) return;
    for (long i = 0; i < NumShapes; ++i) {
        auto* pt = dynamic_cast<zrArcViewPointShape*>(Shapes2[i]);
        if (!pt) continue;
        // The stored coordinates are overwritten, so the unscaled values are gone afterwards.
        pt->Point.x *= ExtentFactor;
        pt->Point.y *= ExtentFactor;
    }
}

// Running out of memory gives null instead of an exception; otherwise the caller owns the reader.
zrArcViewAnyShapeReader* CreateArcViewAnyShapeReader(char* filename) {
    try {
        return new zrArcViewAnyShapeReader(filename);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

const zrArcViewMeasures* GetMeasures(const zrArcViewShape* shape) {
    auto* m = dynamic_cast<const zrArcViewMeasures*>(shape);
    // Having the class is not enough: a shape with neither Z nor M yields null, as does a null
    // shape.
    return m && (m->HasZ() || m->HasM()) ? m : nullptr;
}

long GetNumMarkers(const zrArcViewShape* shape) {
    if (!shape || shape->ShapeType == zrShapeNull) return 0;
    if (dynamic_cast<const zrArcViewPointShape*>(shape)) return 1;
    auto* multi = dynamic_cast<const zrArcViewMultiPointShape*>(shape);
    // Shapes of other kinds, arcs without the multi-point class included, count as having no
    // markers.
    if (!multi || !multi->ShapePart) return 0;
    long n = 0;
    for (long i = 0; i < multi->NumParts; ++i)
        if (multi->ShapePart[i].Points && multi->ShapePart[i].NumPoints > 0)
            n += multi->ShapePart[i].NumPoints;
    return n;
}

TPointMarker* CreateVORNMarker(const zrArcViewShape* shape, int point, TLWindow* AWindow,
                               float radius, Pen* pen, Brush* brush) {
    // This check also makes the static_cast below valid: a count above zero for a shape that is
    // not a point means a multi-point with a non-null ShapePart.
    if (point < 0 || point >= GetNumMarkers(shape)) return nullptr;
    const zrArcViewPoint* p = nullptr;
    if (auto* pt = dynamic_cast<const zrArcViewPointShape*>(shape)) {
        p = &pt->Point;
    } else {
        auto* multi = static_cast<const zrArcViewMultiPointShape*>(shape);
        // The index runs across all parts. With parts of 3 and 4 points, point 5 leaves k = 2
        // after the first part and picks Points[2] of the second.
        long k = point;
        for (long i = 0; i < multi->NumParts && !p; ++i) {
            const zrArcViewPart& part = multi->ShapePart[i];
            // Skips the same parts as GetNumMarkers, so that the index and the count agree.
            if (!part.Points || part.NumPoints <= 0) continue;
            if (k < part.NumPoints)
                p = &part.Points[k];
            else
                k -= part.NumPoints;
        }
    }
    if (!p) return nullptr;
    try {
        // Narrowing to float rounds large coordinates: 1234567.89 becomes 1234567.875.
        LFloatPoint centre(static_cast<float>(p->x), static_cast<float>(p->y));
        return new TPointMarker(AWindow, centre, radius, 0, pen, brush);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
