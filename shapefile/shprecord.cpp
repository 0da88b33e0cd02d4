// Records of every shape type made into shapes (see shprecord.h). Each field
// is checked against the content before anything is allocated for it, and a
// shape is handed out only once the whole record was sound.
#include "shprecord.h"

#include <cstring>
#include <vector>

#include "shpany.h"
#include "shpload.h"

namespace zrshp {
namespace {

// Bytes of a record's content ahead of its counted arrays, type included.
std::uint64_t FixedBytes(long type) {
    switch (zrShapeTypeFamily(type)) {
        case zrShapeFamily::Point:
            return type == zrShapePointZ ? 28 : 20;
        case zrShapeFamily::MultiPoint:
            return 40;
        case zrShapeFamily::Arc:
        case zrShapeFamily::Polygon:
        case zrShapeFamily::MultiPatch:
            return 44;
        default:
            return 4;
    }
}

// Content length, in 16-bit words, of the arc or polygon record the writer
// makes of these counts.
long ArcContentWords(long numParts, long numPoints) {
    return 22 + 2 * numParts + 8 * numPoints;
}

bool Keeps(const RecordRule& rule, long type) {
    if (type == zrShapeNull) return true;
    if (rule.Keeps == zrShapeNull) return type == zrShapeArc || type == zrShapePolygon;
    return type == rule.Keeps;
}

std::unique_ptr<zrArcViewShape> NullShapeOf(zrShapeFamily f) {
    switch (f) {
        case zrShapeFamily::Point:
            return std::make_unique<zrArcViewPointShape>();
        case zrShapeFamily::MultiPoint:
            return std::make_unique<zrArcViewMultiPointShape>();
        case zrShapeFamily::Arc:
            return std::make_unique<zrArcViewArcShape>();
        default:
            return std::make_unique<zrArcViewPolygonShape>();
    }
}

// Points as the shape holds them; on a little-endian host their bytes are
// already the layout of zrArcViewPoint.
static_assert(sizeof(zrArcViewPoint) == 16, "a point is two doubles back to back");

void CopyPoints(const unsigned char* from, zrArcViewPoint* to, std::uint64_t n) {
    if constexpr (kHostIsLittle) {
        std::memcpy(to, from, static_cast<std::size_t>(16 * n));
    } else {
        for (std::uint64_t k = 0; k < n; ++k) to[k] = LoadPoint(from + 16 * k);
    }
}

double* CopyValues(const std::vector<double>& v, std::uint64_t from = 0) {
    if (v.size() <= from) return nullptr;
    const std::size_t n = v.size() - static_cast<std::size_t>(from);
    auto out = std::make_unique<double[]>(n);
    std::memcpy(out.get(), v.data() + from, sizeof(double) * n);
    return out.release();
}

// A record's Z and M sections, as read.
struct Measures {
    bool HasZ = false;
    bool HasM = false;
    double ZMin = 0, ZMax = 0, MMin = 0, MMax = 0;
    std::vector<double> Z, M;
};

// Reads the Z section of `n` values at `at` (when the type has Z) and the M
// section after it, which the file may leave off; false when a Z section is
// not all there.
bool LoadMeasures(const Content& c, std::uint64_t at, std::uint64_t n, long type, Measures& out) {
    auto load = [&](double& lo, double& hi, std::vector<double>& values) {
        lo = LoadLEDouble(c.Bytes + at);
        hi = LoadLEDouble(c.Bytes + at + 8);
        values.resize(static_cast<std::size_t>(n));
        for (std::uint64_t k = 0; k < n; ++k) values[k] = LoadLEDouble(c.Bytes + at + 16 + 8 * k);
        at += 16 + 8 * n;
    };
    auto holds = [&] { return c.Size >= at && c.Size - at >= 16 + 8 * n; };
    if (zrShapeTypeHasZ(type)) {
        if (!holds()) return false;
        out.HasZ = true;
        load(out.ZMin, out.ZMax, out.Z);
    }
    if (zrShapeTypeHasM(type) && holds()) {
        out.HasM = true;
        load(out.MMin, out.MMax, out.M);
    }
    return true;
}

// The values of the points from `first` on: the shape's own points.
void StoreMeasures(const Measures& from, zrArcViewMeasures& to, long n, std::uint64_t first = 0) {
    to.NumValues = n;
    if (n <= 0) return;
    if (from.HasZ) {
        to.ZMin = from.ZMin;
        to.ZMax = from.ZMax;
        to.Z = CopyValues(from.Z, first);
    }
    if (from.HasM) {
        to.MMin = from.MMin;
        to.MMax = from.MMax;
        to.M = CopyValues(from.M, first);
    }
}

Parsed ParsePoint(const Content& c, long type, std::unique_ptr<zrArcViewShape>& out) {
    const zrArcViewPoint p = LoadPoint(c.Bytes + 4);
    if (type == zrShapePoint) {
        auto shape = std::make_unique<zrArcViewPointShape>();
        shape->Point = p;
        out = std::move(shape);
        return {};
    }
    auto shape = std::make_unique<zrArcViewPointZMShape>();
    shape->Point = p;
    shape->NumValues = 1;
    std::uint64_t at = 20;
    if (type == zrShapePointZ) {
        double z = LoadLEDouble(c.Bytes + at);
        shape->ZMin = shape->ZMax = z;
        shape->Z = new double[1]{z};
        at += 8;
    }
    if (c.Size >= at + 8) {
        double m = LoadLEDouble(c.Bytes + at);
        shape->MMin = shape->MMax = m;
        shape->M = new double[1]{m};
    }
    out = std::move(shape);
    return {};
}

Parsed ParseMultiPoint(const Content& c, long type, std::unique_ptr<zrArcViewShape>& out) {
    const std::int32_t count = LoadLE32(c.Bytes + 36);
    if (count < 0) return {Reason::CountsPastRecord};
    const auto n = static_cast<std::uint64_t>(count);
    if (c.Size - 40 < 16 * n) return {Reason::CountsPastRecord};
    Measures m;
    if (!LoadMeasures(c, 40 + 16 * n, n, type, m)) return {Reason::CountsPastRecord};

    auto shape = std::make_unique<zrArcViewMultiPointShape>();
    shape->Box = LoadBox(c.Bytes + 4);
    shape->NumPoints = count;
    if (n > 0) {
        shape->ShapePart = new zrArcViewPart[1];
        shape->NumParts = 1;
        zrArcViewPart& part = shape->ShapePart[0];
        part.Points = new zrArcViewPoint[static_cast<std::size_t>(n)];
        part.NumPoints = count;
        CopyPoints(c.Bytes + 40, part.Points, n);
    }
    StoreMeasures(m, *shape, count);
    out = std::move(shape);
    return {};
}

// The closed outline of a triangle strip: every other vertex forwards, the
// rest backwards, back to the first.
void StripOutline(std::uint64_t n, std::vector<std::uint64_t>& order) {
    for (std::uint64_t k = 0; k < n; k += 2) order.push_back(k);
    for (std::uint64_t k = (n - 1) % 2 == 1 ? n - 1 : n - 2;; k -= 2) {
        order.push_back(k);
        if (k == 1) break;
    }
    order.push_back(0);
}

// The closed outline of a triangle fan: its vertices in order, back to the first.
void FanOutline(std::uint64_t n, std::vector<std::uint64_t>& order) {
    for (std::uint64_t k = 0; k < n; ++k) order.push_back(k);
    order.push_back(0);
}

// A record with parts, once its counts and part starts are checked: where
// its points lie in the content and where each part starts.
struct PartsRecord {
    const Content& C;
    std::uint64_t NumParts;
    std::uint64_t NumPoints;
    std::uint64_t PointsAt;

    std::uint64_t Start(std::uint64_t i) const {
        return static_cast<std::uint64_t>(LoadLE32(C.Bytes + 44 + 4 * i));
    }
    std::uint64_t End(std::uint64_t i) const { return i + 1 < NumParts ? Start(i + 1) : NumPoints; }
    const unsigned char* PointBytes(std::uint64_t k) const { return C.Bytes + PointsAt + 16 * k; }
};

// Counts that fit the content and part starts in order within the points.
Reason CheckParts(const Content& c, long type, PartsRecord& r) {
    const Counts n = LoadCounts(c.Bytes + 36);
    if (n.Parts < 0 || n.Points < 0) return Reason::CountsPastRecord;
    if (n.Parts == 0 && n.Points > 0) return Reason::BadPartStarts;
    r.NumParts = static_cast<std::uint64_t>(n.Parts);
    r.NumPoints = static_cast<std::uint64_t>(n.Points);
    // A multipatch has a part type after each part start.
    const std::uint64_t perPart = type == zrShapeMultiPatch ? 8 : 4;
    r.PointsAt = 44 + perPart * r.NumParts;
    if (c.Size < r.PointsAt || c.Size - r.PointsAt < 16 * r.NumPoints)
        return Reason::CountsPastRecord;
    std::uint64_t previous = 0;
    for (std::uint64_t i = 0; i < r.NumParts; ++i) {
        const std::int32_t s = LoadLE32(c.Bytes + 44 + 4 * i);
        if (s < 0 || static_cast<std::uint64_t>(s) < previous ||
            static_cast<std::uint64_t>(s) > r.NumPoints)
            return Reason::BadPartStarts;
        previous = static_cast<std::uint64_t>(s);
    }
    return Reason::Complete;
}

// A shape of `ShapeClass` holding the record's parts from the first part's
// start on.
template <class ShapeClass>
std::unique_ptr<ShapeClass> MakePartsShape(const PartsRecord& r) {
    auto shape = std::make_unique<ShapeClass>();
    const std::uint64_t first = r.NumParts > 0 ? r.Start(0) : 0;
    std::unique_ptr<zrArcViewPart[]> parts;
    if (r.NumParts > 0) parts = std::make_unique<zrArcViewPart[]>(static_cast<std::size_t>(r.NumParts));
    for (std::uint64_t i = 0; i < r.NumParts; ++i) {
        zrArcViewPart& part = parts[static_cast<std::size_t>(i)];
        const std::uint64_t start = r.Start(i);
        const std::uint64_t k = r.End(i) - start;
        part.PartStart = static_cast<long>(start - first);
        part.NumPoints = static_cast<long>(k);
        if (k == 0) continue;
        part.Points = new zrArcViewPoint[static_cast<std::size_t>(k)];
        CopyPoints(r.PointBytes(start), part.Points, k);
    }
    shape->ShapePart = parts.release();
    shape->NumParts = static_cast<long>(r.NumParts);
    shape->NumPoints = static_cast<long>(r.NumPoints - first);
    shape->Box = LoadBox(r.C.Bytes + 4);
    return shape;
}

// A multipatch: strips and fans become outlines, rings stay; Z and M go with
// the points they belong to.
std::unique_ptr<zrArcViewShape> MakePatchShape(const PartsRecord& r, const Measures& m) {
    std::vector<std::uint64_t> order, outStarts, outEnds;
    for (std::uint64_t i = 0; i < r.NumParts; ++i) {
        const std::int32_t kind = LoadLE32(r.C.Bytes + 44 + 4 * r.NumParts + 4 * i);
        const std::uint64_t start = r.Start(i), k = r.End(i) - start;
        std::vector<std::uint64_t> local;
        if (kind == 0 && k >= 3)
            StripOutline(k, local);
        else if (kind == 1 && k >= 3)
            FanOutline(k, local);
        else
            for (std::uint64_t j = 0; j < k; ++j) local.push_back(j);
        outStarts.push_back(order.size());
        for (std::uint64_t j : local) order.push_back(start + j);
        outEnds.push_back(order.size());
    }
    auto shape = std::make_unique<zrArcViewPolygonZMShape>();
    shape->Box = LoadBox(r.C.Bytes + 4);
    shape->NumPoints = static_cast<long>(order.size());
    if (!outStarts.empty()) {
        shape->ShapePart = new zrArcViewPart[outStarts.size()];
        shape->NumParts = static_cast<long>(outStarts.size());
    }
    for (std::size_t i = 0; i < outStarts.size(); ++i) {
        zrArcViewPart& part = shape->ShapePart[i];
        part.PartStart = static_cast<long>(outStarts[i]);
        const std::uint64_t k = outEnds[i] - outStarts[i];
        if (k == 0) continue;
        part.Points = new zrArcViewPoint[static_cast<std::size_t>(k)];
        part.NumPoints = static_cast<long>(k);
        for (std::uint64_t j = 0; j < k; ++j)
            part.Points[j] = LoadPoint(r.PointBytes(order[outStarts[i] + j]));
    }
    Measures om;
    om.HasZ = m.HasZ;
    om.HasM = m.HasM;
    om.ZMin = m.ZMin;
    om.ZMax = m.ZMax;
    om.MMin = m.MMin;
    om.MMax = m.MMax;
    for (std::uint64_t j : order) {
        if (m.HasZ) om.Z.push_back(m.Z[j]);
        if (m.HasM) om.M.push_back(m.M[j]);
    }
    StoreMeasures(om, *shape, static_cast<long>(order.size()));
    return shape;
}

Parsed ParseParts(const Content& c, long type, zrShapeFamily madeAs,
                  std::unique_ptr<zrArcViewShape>& out) {
    PartsRecord r{c, 0, 0, 0};
    if (Reason why = CheckParts(c, type, r); why != Reason::Complete) return {why, type};
    Measures m;
    if (!LoadMeasures(c, r.PointsAt + 16 * r.NumPoints, r.NumPoints, type, m))
        return {Reason::CountsPastRecord, type};

    Parsed parsed{Reason::Complete, type};
    if (type == zrShapeMultiPatch) {
        out = MakePatchShape(r, m);
        return parsed;
    }
    const std::uint64_t first = r.NumParts > 0 ? r.Start(0) : 0;
    parsed.AsRead = first == 0 && c.Size == r.PointsAt + 16 * r.NumPoints;
    if (type == zrShapeArc || type == zrShapePolygon) {
        if (madeAs == zrShapeFamily::Arc)
            out = MakePartsShape<zrArcViewArcShape>(r);
        else
            out = MakePartsShape<zrArcViewPolygonShape>(r);
        return parsed;
    }
    const long kept = static_cast<long>(r.NumPoints - first);
    if (zrShapeTypeFamily(type) == zrShapeFamily::Arc) {
        auto shape = MakePartsShape<zrArcViewArcZMShape>(r);
        StoreMeasures(m, *shape, kept, first);
        out = std::move(shape);
    } else {
        auto shape = MakePartsShape<zrArcViewPolygonZMShape>(r);
        StoreMeasures(m, *shape, kept, first);
        out = std::move(shape);
    }
    return parsed;
}

}  // namespace

Parsed ParseRecord(const Content& c, long words, const RecordRule& rule,
                   std::unique_ptr<zrArcViewShape>& out) {
    if (words == 0) {
        // A null record without even its type: held with the length of its type.
        out = NullShapeOf(rule.MadeAs);
        out->ContentLength = 2;
        return {Reason::Complete, zrShapeNull, false};
    }
    if (c.Size < 4) return {Reason::BadContentLength};
    const long type = LoadLE32(c.Bytes);
    if (!Keeps(rule, type)) return {Reason::WrongType, type};
    if (c.Size < FixedBytes(type)) return {Reason::BadContentLength, type};
    Parsed parsed{Reason::Complete, type};
    switch (zrShapeTypeFamily(type)) {
        case zrShapeFamily::Point:
            parsed = ParsePoint(c, type, out);
            break;
        case zrShapeFamily::MultiPoint:
            parsed = ParseMultiPoint(c, type, out);
            break;
        case zrShapeFamily::Arc:
        case zrShapeFamily::Polygon:
        case zrShapeFamily::MultiPatch:
            parsed = ParseParts(c, type, rule.MadeAs, out);
            break;
        default:
            out = NullShapeOf(rule.MadeAs);
            break;
    }
    parsed.Type = type;
    if (parsed.Why != Reason::Complete) return parsed;
    out->ShapeType = type;
    out->ContentLength = words;
    if (type == zrShapeArc || type == zrShapePolygon) {
        auto* arc = static_cast<zrArcViewArcShape*>(out.get());
        out->ContentLength = ArcContentWords(arc->NumParts, arc->NumPoints);
    }
    return parsed;
}

}  // namespace zrshp
