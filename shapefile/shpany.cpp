// Reading main files of every shape type into the reader's shape objects.
//
// Each record's content is taken whole, as its length states, and parsed
// from memory, so that nothing is read or allocated beyond what the record
// holds; a record is checked in full before its shape is made.
#include "shpany.h"

#include "shpload.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

using zrshp::kFileCode;
using zrshp::kHeaderSize;
using zrshp::kRecordHeaderSize;
using zrshp::LoadBE32;
using zrshp::LoadBox;
using zrshp::LoadLE32;
using zrshp::LoadLEDouble;
constexpr std::streamsize kStreamBuffer = 1 << 16;

enum class Family { kNone, kPoint, kMultiPoint, kArc, kPolygon, kMultiPatch };

Family FamilyOf(long type) {
    switch (type) {
        case 1:
        case 11:
        case 21:
            return Family::kPoint;
        case 8:
        case 18:
        case 28:
            return Family::kMultiPoint;
        case 3:
        case 13:
        case 23:
            return Family::kArc;
        case 5:
        case 15:
        case 25:
            return Family::kPolygon;
        case 31:
            return Family::kMultiPatch;
        default:
            return Family::kNone;
    }
}

bool TypeHasZ(long type) {
    return type == 11 || type == 13 || type == 15 || type == 18 || type == 31;
}

bool TypeHasM(long type) {
    return TypeHasZ(type) || type == 21 || type == 23 || type == 25 || type == 28;
}

// The kind of shape the projections and writer see for a family.
long PlainTypeOf(Family f) {
    switch (f) {
        case Family::kPoint:
            return 1;
        case Family::kMultiPoint:
        case Family::kArc:
            return 3;
        case Family::kPolygon:
        case Family::kMultiPatch:
            return 5;
        default:
            return 0;
    }
}

// Bytes of a record's content up to its counted arrays, shape type included.
std::uint64_t FixedBytes(long type) {
    switch (type) {
        case 0:
            return 4;
        case 1:
        case 21:
            return 20;
        case 11:
            return 28;
        case 8:
        case 18:
        case 28:
            return 40;
        default:
            return 44;
    }
}

using Reason = zrAnyReadStatus::Code;

// One record's content, held whole.
struct Content {
    const unsigned char* Bytes;
    std::uint64_t Size;
};

std::unique_ptr<zrArcViewShape> NullShapeOf(Family f) {
    switch (f) {
        case Family::kPoint:
            return std::make_unique<zrArcViewPointShape>();
        case Family::kMultiPoint:
            return std::make_unique<zrArcViewMultiPointShape>();
        case Family::kArc:
            return std::make_unique<zrArcViewArcShape>();
        default:
            return std::make_unique<zrArcViewPolygonShape>();
    }
}

double* CopyValues(const std::vector<double>& v) {
    if (v.empty()) return nullptr;
    auto out = std::make_unique<double[]>(v.size());
    std::memcpy(out.get(), v.data(), sizeof(double) * v.size());
    return out.release();
}

// Z and M of `n` values from `at`; M only when the content still holds its
// range and every value.
struct Measures {
    bool HasZ = false;
    bool HasM = false;
    double ZMin = 0, ZMax = 0, MMin = 0, MMax = 0;
    std::vector<double> Z, M;
};

// Reads the Z section (when `withZ`) and the optional M section after it;
// false when a Z section the type requires is not all there.
bool LoadMeasures(const Content& c, std::uint64_t at, std::uint64_t n, bool withZ, bool withM,
                  Measures& out) {
    if (withZ) {
        if (c.Size < at || c.Size - at < 16 + 8 * n) return false;
        out.HasZ = true;
        out.ZMin = LoadLEDouble(c.Bytes + at);
        out.ZMax = LoadLEDouble(c.Bytes + at + 8);
        out.Z.resize(static_cast<std::size_t>(n));
        for (std::uint64_t k = 0; k < n; ++k) out.Z[k] = LoadLEDouble(c.Bytes + at + 16 + 8 * k);
        at += 16 + 8 * n;
    }
    if (withM && c.Size >= at && c.Size - at >= 16 + 8 * n) {
        out.HasM = true;
        out.MMin = LoadLEDouble(c.Bytes + at);
        out.MMax = LoadLEDouble(c.Bytes + at + 8);
        out.M.resize(static_cast<std::size_t>(n));
        for (std::uint64_t k = 0; k < n; ++k) out.M[k] = LoadLEDouble(c.Bytes + at + 16 + 8 * k);
    }
    return true;
}

void StoreMeasures(const Measures& from, zrArcViewMeasures& to, long n) {
    to.NumValues = n;
    if (from.HasZ && n > 0) {
        to.ZMin = from.ZMin;
        to.ZMax = from.ZMax;
        to.Z = CopyValues(from.Z);
    }
    if (from.HasM && n > 0) {
        to.MMin = from.MMin;
        to.MMax = from.MMax;
        to.M = CopyValues(from.M);
    }
}

Reason ParsePoint(const Content& c, long type, std::unique_ptr<zrArcViewShape>& out) {
    zrArcViewPoint p{LoadLEDouble(c.Bytes + 4), LoadLEDouble(c.Bytes + 12)};
    if (type == 1) {
        auto shape = std::make_unique<zrArcViewPointShape>();
        shape->Point = p;
        out = std::move(shape);
        return Reason::arsComplete;
    }
    auto shape = std::make_unique<zrArcViewPointZMShape>();
    shape->Point = p;
    shape->NumValues = 1;
    std::uint64_t at = 20;
    if (type == 11) {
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
    return Reason::arsComplete;
}

// Points of a record as the shape holds them, copied from the content.
void CopyPoints(const unsigned char* from, zrArcViewPoint* to, std::uint64_t n) {
    for (std::uint64_t k = 0; k < n; ++k) {
        to[k].x = LoadLEDouble(from + 16 * k);
        to[k].y = LoadLEDouble(from + 16 * k + 8);
    }
}

Reason ParseMultiPoint(const Content& c, long type, std::unique_ptr<zrArcViewShape>& out) {
    std::int32_t count = LoadLE32(c.Bytes + 36);
    if (count < 0) return Reason::arsCountsExceedLength;
    auto n = static_cast<std::uint64_t>(count);
    if (c.Size - 40 < 16 * n) return Reason::arsCountsExceedLength;
    Measures m;
    if (!LoadMeasures(c, 40 + 16 * n, n, TypeHasZ(type), TypeHasM(type), m))
        return Reason::arsCountsExceedLength;

    auto shape = std::make_unique<zrArcViewMultiPointShape>();
    shape->Box = LoadBox(c.Bytes + 4);
    shape->NumPoints = count;
    if (n > 0) {
        shape->ShapePart = new zrArcViewPart[1];
        shape->NumParts = 1;
        zrArcViewPart& part = shape->ShapePart[0];
        part.PartStart = 0;
        part.Points = new zrArcViewPoint[static_cast<std::size_t>(n)];
        part.NumPoints = count;
        CopyPoints(c.Bytes + 40, part.Points, n);
    }
    StoreMeasures(m, *shape, count);
    out = std::move(shape);
    return Reason::arsComplete;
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

template <class ShapeClass>
std::unique_ptr<ShapeClass> MakePartsShape(const zrDoubleRect& box, long numPoints,
                                           const std::vector<std::uint64_t>& starts,
                                           const std::vector<std::uint64_t>& ends,
                                           const zrArcViewPoint* points) {
    auto shape = std::make_unique<ShapeClass>();
    shape->Box = box;
    shape->NumPoints = numPoints;
    const std::size_t parts = starts.size();
    if (parts > 0) {
        shape->ShapePart = new zrArcViewPart[parts];
        shape->NumParts = static_cast<long>(parts);
    }
    for (std::size_t i = 0; i < parts; ++i) {
        zrArcViewPart& part = shape->ShapePart[i];
        part.PartStart = static_cast<long>(starts[i]);
        std::uint64_t k = ends[i] - starts[i];
        if (k == 0) continue;
        part.Points = new zrArcViewPoint[static_cast<std::size_t>(k)];
        part.NumPoints = static_cast<long>(k);
        std::memcpy(part.Points, points + starts[i], sizeof(zrArcViewPoint) * k);
    }
    return shape;
}

Reason ParseParts(const Content& c, long type, std::unique_ptr<zrArcViewShape>& out) {
    std::int32_t numParts = LoadLE32(c.Bytes + 36);
    std::int32_t numPoints = LoadLE32(c.Bytes + 40);
    if (numParts < 0 || numPoints < 0) return Reason::arsCountsExceedLength;
    if (numParts == 0 && numPoints > 0) return Reason::arsBadPartStart;
    auto np = static_cast<std::uint64_t>(numParts);
    auto n = static_cast<std::uint64_t>(numPoints);
    const bool patch = type == 31;
    std::uint64_t pointsAt = 44 + 4 * np * (patch ? 2 : 1);
    if (c.Size < pointsAt || c.Size - pointsAt < 16 * n) return Reason::arsCountsExceedLength;
    Measures m;
    if (!LoadMeasures(c, pointsAt + 16 * n, n, TypeHasZ(type), TypeHasM(type), m))
        return Reason::arsCountsExceedLength;

    std::vector<std::uint64_t> starts(static_cast<std::size_t>(np)), ends(starts.size());
    std::uint64_t previous = 0;
    for (std::uint64_t i = 0; i < np; ++i) {
        std::int32_t s = LoadLE32(c.Bytes + 44 + 4 * i);
        if (s < 0 || static_cast<std::uint64_t>(s) < previous || static_cast<std::uint64_t>(s) > n)
            return Reason::arsBadPartStart;
        starts[i] = previous = static_cast<std::uint64_t>(s);
    }
    for (std::uint64_t i = 0; i < np; ++i) ends[i] = i + 1 < np ? starts[i + 1] : n;

    std::vector<zrArcViewPoint> points(static_cast<std::size_t>(n));
    CopyPoints(c.Bytes + pointsAt, points.data(), n);
    const zrDoubleRect box = LoadBox(c.Bytes + 4);

    if (!patch) {
        std::unique_ptr<zrArcViewArcShape> shape;
        if (FamilyOf(type) == Family::kArc) {
            if (type == 3)
                shape =
                    MakePartsShape<zrArcViewArcShape>(box, numPoints, starts, ends, points.data());
            else
                shape = MakePartsShape<zrArcViewArcZMShape>(box, numPoints, starts, ends,
                                                            points.data());
        } else {
            if (type == 5)
                shape = MakePartsShape<zrArcViewPolygonShape>(box, numPoints, starts, ends,
                                                              points.data());
            else
                shape = MakePartsShape<zrArcViewPolygonZMShape>(box, numPoints, starts, ends,
                                                                points.data());
        }
        if (auto* measures = dynamic_cast<zrArcViewMeasures*>(shape.get()))
            StoreMeasures(m, *measures, numPoints);
        out = std::move(shape);
        return Reason::arsComplete;
    }

    // A multipatch: strips and fans become outlines, rings stay; Z and M go
    // with the points they belong to.
    std::vector<std::uint64_t> order, outStarts, outEnds;
    for (std::uint64_t i = 0; i < np; ++i) {
        std::int32_t kind = LoadLE32(c.Bytes + 44 + 4 * np + 4 * i);
        std::uint64_t k = ends[i] - starts[i];
        std::vector<std::uint64_t> local;
        if (kind == 0 && k >= 3)
            StripOutline(k, local);
        else if (kind == 1 && k >= 3)
            FanOutline(k, local);
        else
            for (std::uint64_t j = 0; j < k; ++j) local.push_back(j);
        outStarts.push_back(order.size());
        for (std::uint64_t j : local) order.push_back(starts[i] + j);
        outEnds.push_back(order.size());
    }
    std::vector<zrArcViewPoint> outline(order.size());
    Measures om;
    om.HasZ = m.HasZ;
    om.HasM = m.HasM;
    om.ZMin = m.ZMin;
    om.ZMax = m.ZMax;
    om.MMin = m.MMin;
    om.MMax = m.MMax;
    for (std::size_t j = 0; j < order.size(); ++j) {
        outline[j] = points[order[j]];
        if (m.HasZ) om.Z.push_back(m.Z[order[j]]);
        if (m.HasM) om.M.push_back(m.M[order[j]]);
    }
    auto shape = MakePartsShape<zrArcViewPolygonZMShape>(box, static_cast<long>(outline.size()),
                                                         outStarts, outEnds, outline.data());
    StoreMeasures(om, *shape, static_cast<long>(outline.size()));
    out = std::move(shape);
    return Reason::arsComplete;
}

// Makes the shape of one record of a file of type `fileType`.
Reason ParseRecord(const Content& c, long fileType, std::int32_t contentLength,
                   std::unique_ptr<zrArcViewShape>& out) {
    if (c.Size < 4) return Reason::arsLengthTooShort;
    long type = LoadLE32(c.Bytes);
    if (type != 0 && type != fileType) return Reason::arsOtherType;
    if (c.Size < FixedBytes(type)) return Reason::arsLengthTooShort;
    Reason r = Reason::arsComplete;
    switch (FamilyOf(type)) {
        case Family::kNone:
            out = NullShapeOf(FamilyOf(fileType));
            break;
        case Family::kPoint:
            r = ParsePoint(c, type, out);
            break;
        case Family::kMultiPoint:
            r = ParseMultiPoint(c, type, out);
            break;
        default:
            r = ParseParts(c, type, out);
            break;
    }
    if (r != Reason::arsComplete) return r;
    out->ShapeType = type;
    out->ContentLength = contentLength;
    return r;
}

bool ReadExact(std::istream& in, void* dst, std::uint64_t n) {
    if (n == 0) return true;
    in.read(static_cast<char*>(dst), static_cast<std::streamsize>(n));
    return static_cast<std::uint64_t>(in.gcount()) == n;
}

}  // namespace

zrArcViewMeasures::~zrArcViewMeasures() {
    delete[] Z;
    delete[] M;
}

zrArcViewPointZMShape::~zrArcViewPointZMShape() = default;
zrArcViewMultiPointShape::~zrArcViewMultiPointShape() = default;
zrArcViewArcZMShape::~zrArcViewArcZMShape() = default;
zrArcViewPolygonZMShape::~zrArcViewPolygonZMShape() = default;

const char* zrAnyReadStatusText(int Reason) {
    switch (Reason) {
        case zrAnyReadStatus::arsNone:
            return "nothing read";
        case zrAnyReadStatus::arsComplete:
            return "every record read";
        case zrAnyReadStatus::arsCannotOpen:
            return "the file cannot be opened";
        case zrAnyReadStatus::arsNotShapefile:
            return "the file code is not 9994";
        case zrAnyReadStatus::arsHeaderCutShort:
            return "the file ends inside its 100-byte header";
        case zrAnyReadStatus::arsUnknownType:
            return "the header's shape type is not one of the format's";
        case zrAnyReadStatus::arsRecordCutShort:
            return "the file ends inside a record";
        case zrAnyReadStatus::arsLengthTooShort:
            return "a record's content length is too small for its shape type";
        case zrAnyReadStatus::arsCountsExceedLength:
            return "a record's counts need more bytes than its content length";
        case zrAnyReadStatus::arsBadPartStart:
            return "a record's part starts are out of order or past its points";
        case zrAnyReadStatus::arsOtherType:
            return "a record's shape type is neither null nor the file's";
        case zrAnyReadStatus::arsOutOfMemory:
            return "out of memory";
        default:
            return "unknown reason";
    }
}

zrArcViewAnyShapeReader::zrArcViewAnyShapeReader()
    : FileShapeType(0), ZMin(0), ZMax(0), MMin(0), MMax(0) {}

zrArcViewAnyShapeReader::zrArcViewAnyShapeReader(char* file)
    : zrArcViewShapeReader(file), FileShapeType(0), ZMin(0), ZMax(0), MMin(0), MMax(0) {}

zrArcViewAnyShapeReader::~zrArcViewAnyShapeReader() = default;

void zrArcViewAnyShapeReader::ReadAnyShapes(char* file) {
    AnyReadStatus = zrAnyReadStatus();
    try {
        if (file) {
            std::size_t n = std::strlen(file);
            auto copy = std::make_unique<char[]>(n + 1);
            std::memcpy(copy.get(), file, n + 1);
            delete[] FileName;
            FileName = copy.release();
        }
    } catch (const std::bad_alloc&) {
        AnyReadStatus.Reason = zrAnyReadStatus::arsOutOfMemory;
        return;
    }
    AnyReadStatus.Reason = zrAnyReadStatus::arsCannotOpen;
    if (!FileName) return;

    // A larger stream buffer only speeds the read up; without the memory for
    // it the stream's own buffer serves.
    std::unique_ptr<char[]> buffer;
    try {
        buffer = std::make_unique<char[]>(kStreamBuffer);
    } catch (const std::bad_alloc&) {
    }
    ifstream istr;
    if (buffer) istr.rdbuf()->pubsetbuf(buffer.get(), kStreamBuffer);
    istr.open(FileName, std::ios::binary);
    if (!istr) return;
    istr.seekg(0, std::ios::end);
    const std::streamoff end = istr.tellg();
    istr.seekg(0);
    if (end < 0 || !istr) return;
    const auto size = static_cast<std::uint64_t>(end);

    unsigned char h[kHeaderSize];
    if (!ReadExact(istr, h, 4)) {
        FileCode = 0;
        AnyReadStatus.Reason = zrAnyReadStatus::arsNotShapefile;
        return;
    }
    FileCode = LoadBE32(h);
    if (FileCode != kFileCode) {
        AnyReadStatus.Reason = zrAnyReadStatus::arsNotShapefile;
        return;
    }
    if (!ReadExact(istr, h + 4, kHeaderSize - 4)) {
        FileLength = FileVersion = ShapeType = FileShapeType = 0;
        BoundingBox = zrDoubleRect{0, 0, 0, 0};
        ZMin = ZMax = MMin = MMax = 0;
        AnyReadStatus.Reason = zrAnyReadStatus::arsHeaderCutShort;
        return;
    }
    const zrshp::MainHeader header = zrshp::LoadMainHeader(h);
    FileLength = header.FileLength;
    FileVersion = header.Version;
    FileShapeType = header.ShapeType;
    BoundingBox = header.Box;
    ZMin = header.ZMin;
    ZMax = header.ZMax;
    MMin = header.MMin;
    MMax = header.MMax;
    const Family family = FamilyOf(FileShapeType);
    if (family == Family::kNone) {
        ShapeType = FileShapeType;
        AnyReadStatus.Reason = zrAnyReadStatus::arsUnknownType;
        return;
    }
    ShapeType = PlainTypeOf(family);

    std::vector<unsigned char> content;
    std::uint64_t offset = kHeaderSize;
    long record = 0;
    auto stop = [&](int reason, long type) {
        AnyReadStatus.Reason = reason;
        AnyReadStatus.Record = record;
        AnyReadStatus.Offset = static_cast<long long>(offset);
        AnyReadStatus.RecordType = type;
    };
    while (offset < size) {
        ++record;
        unsigned char head[kRecordHeaderSize];
        if (size - offset < kRecordHeaderSize || !ReadExact(istr, head, sizeof head))
            return stop(zrAnyReadStatus::arsRecordCutShort, 0);
        const std::int32_t length = LoadBE32(head + 4);
        if (length < 2) return stop(zrAnyReadStatus::arsLengthTooShort, 0);
        const std::uint64_t bytes = 2 * static_cast<std::uint64_t>(length);
        if (size - offset - kRecordHeaderSize < bytes) {
            unsigned char t[4];
            long type = ReadExact(istr, t, sizeof t) ? LoadLE32(t) : 0;
            return stop(zrAnyReadStatus::arsRecordCutShort, type);
        }
        std::unique_ptr<zrArcViewShape> shape;
        Reason r;
        try {
            content.resize(static_cast<std::size_t>(bytes));
            if (!ReadExact(istr, content.data(), bytes))
                return stop(zrAnyReadStatus::arsRecordCutShort, 0);
            r = ParseRecord(Content{content.data(), bytes}, FileShapeType, length, shape);
        } catch (const std::bad_alloc&) {
            r = Reason::arsOutOfMemory;
        }
        if (r != Reason::arsComplete)
            return stop(r, content.size() >= 4 ? LoadLE32(content.data()) : 0);
        const long before = NumShapes;
        AddShape(shape.release());
        if (NumShapes == before) return stop(zrAnyReadStatus::arsOutOfMemory, 0);
        offset += kRecordHeaderSize + bytes;
    }
    AnyReadStatus.Reason = zrAnyReadStatus::arsComplete;
}

bool zrArcViewAnyShapeReader::FileHasZ() const { return TypeHasZ(FileShapeType); }

bool zrArcViewAnyShapeReader::FileHasM() const { return TypeHasM(FileShapeType); }

bool zrArcViewAnyShapeReader::CanWriteShapes() const {
    if (FileCode != kFileCode || (FileShapeType != 3 && FileShapeType != 5) ||
        ShapeType != FileShapeType)
        return false;
    for (long i = 0; i < NumShapes; ++i) {
        const zrArcViewShape* shape = Shapes2[i];
        auto* arc = dynamic_cast<const zrArcViewArcShape*>(shape);
        if (!arc || dynamic_cast<const zrArcViewMeasures*>(shape)) return false;
        if (FileShapeType == 5 && !dynamic_cast<const zrArcViewPolygonShape*>(shape)) return false;
        if (arc->ShapeType != 0 && arc->ShapeType != FileShapeType) return false;
        // Points ahead of the first part are not held, and bytes after the
        // content are not kept, so such records would not be written as read.
        if (arc->NumParts > 0 && arc->ShapePart && arc->ShapePart[0].PartStart != 0) return false;
        if (arc->ShapeType != 0 &&
            2 * static_cast<long long>(arc->ContentLength) !=
                44 + 4LL * arc->NumParts + 16LL * arc->NumPoints)
            return false;
    }
    return true;
}

void zrArcViewAnyShapeReader::ProjectAnyShapesToSurface(double Extent) {
    if (NumShapes == 0) return;
    ProjectShapesToSurface(Extent);
    if (ShapeType != 1) return;
    for (long i = 0; i < NumShapes; ++i) {
        auto* pt = dynamic_cast<zrArcViewPointShape*>(Shapes2[i]);
        if (!pt) continue;
        pt->Point.x *= ExtentFactor;
        pt->Point.y *= ExtentFactor;
    }
}

zrArcViewAnyShapeReader* CreateArcViewAnyShapeReader(char* filename) {
    try {
        return new zrArcViewAnyShapeReader(filename);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

const zrArcViewMeasures* GetMeasures(const zrArcViewShape* shape) {
    auto* m = dynamic_cast<const zrArcViewMeasures*>(shape);
    return m && (m->HasZ() || m->HasM()) ? m : nullptr;
}

long GetNumMarkers(const zrArcViewShape* shape) {
    if (!shape || shape->ShapeType == 0) return 0;
    if (dynamic_cast<const zrArcViewPointShape*>(shape)) return 1;
    auto* multi = dynamic_cast<const zrArcViewMultiPointShape*>(shape);
    if (!multi || !multi->ShapePart) return 0;
    long n = 0;
    for (long i = 0; i < multi->NumParts; ++i)
        if (multi->ShapePart[i].Points && multi->ShapePart[i].NumPoints > 0)
            n += multi->ShapePart[i].NumPoints;
    return n;
}

TPointMarker* CreateVORNMarker(const zrArcViewShape* shape, int point, TLWindow* AWindow,
                               float radius, Pen* pen, Brush* brush) {
    if (point < 0 || point >= GetNumMarkers(shape)) return nullptr;
    const zrArcViewPoint* p = nullptr;
    if (auto* pt = dynamic_cast<const zrArcViewPointShape*>(shape)) {
        p = &pt->Point;
    } else {
        auto* multi = static_cast<const zrArcViewMultiPointShape*>(shape);
        long k = point;
        for (long i = 0; i < multi->NumParts && !p; ++i) {
            const zrArcViewPart& part = multi->ShapePart[i];
            if (!part.Points || part.NumPoints <= 0) continue;
            if (k < part.NumPoints)
                p = &part.Points[k];
            else
                k -= part.NumPoints;
        }
    }
    if (!p) return nullptr;
    try {
        LFloatPoint centre(static_cast<float>(p->x), static_cast<float>(p->y));
        return new TPointMarker(AWindow, centre, radius, 0, pen, brush);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
