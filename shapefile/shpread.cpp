// Reading and writing shapefile main files.
//
// The record loops read each record in three pieces (record header and type,
// box and counts, then part starts and points as whole arrays straight into
// the shape's own memory), so that a large file costs little more than
// reading its bytes. Damaged records end the reading cleanly: nothing is
// allocated beyond what the file can hold, and the shapes read before stay.
#include "shpread.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

constexpr long kFileCode = 9994;
constexpr int kHeaderSize = 100;
// Records claiming more bytes than this are checked against the file's size
// before anything is allocated for them.
constexpr std::uint64_t kUncheckedRecordBytes = 16u << 20;

constexpr std::streamsize kStreamBuffer = 1 << 16;

constexpr bool kHostIsLittle = std::endian::native == std::endian::little;

std::int32_t LoadLE32(const unsigned char* p) {
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
        static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24);
}

std::int32_t LoadBE32(const unsigned char* p) {
    return static_cast<std::int32_t>(
        static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
        static_cast<std::uint32_t>(p[2]) << 8 | static_cast<std::uint32_t>(p[3]));
}

double LoadLEDouble(const unsigned char* p) {
    std::uint64_t bits = 0;
    for (int i = 7; i >= 0; --i) bits = bits << 8 | p[i];
    return std::bit_cast<double>(bits);
}

void PutLE32(std::vector<unsigned char>& out, long val) {
    auto v = static_cast<std::uint32_t>(val);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

void PutBE32(std::vector<unsigned char>& out, long val) {
    auto v = static_cast<std::uint32_t>(val);
    for (int i = 3; i >= 0; --i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

void PutLEDouble(std::vector<unsigned char>& out, double val) {
    auto v = std::bit_cast<std::uint64_t>(val);
    for (int i = 0; i < 8; ++i) out.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

void PutBox(std::vector<unsigned char>& out, const zrDoubleRect& r) {
    PutLEDouble(out, r.left);
    PutLEDouble(out, r.bottom);
    PutLEDouble(out, r.right);
    PutLEDouble(out, r.top);
}

zrDoubleRect LoadBox(const unsigned char* p) {
    zrDoubleRect r;
    r.left = LoadLEDouble(p);
    r.bottom = LoadLEDouble(p + 8);
    r.right = LoadLEDouble(p + 16);
    r.top = LoadLEDouble(p + 24);
    return r;
}

// Big-endian doubles: the little-endian bytes reversed.
double LoadBEDouble(const unsigned char* p) {
    unsigned char b[8];
    std::memcpy(b, p, sizeof b);
    zrEndianConverter::Switch(b, sizeof b);
    return LoadLEDouble(b);
}

void PutBEDouble(std::vector<unsigned char>& out, double val) {
    PutLEDouble(out, val);
    zrEndianConverter::Switch(out.data() + out.size() - 8, 8);
}

zrArcViewPoint LoadPoint(const unsigned char* p) { return {LoadLEDouble(p), LoadLEDouble(p + 8)}; }

void PutPoint(std::vector<unsigned char>& out, const zrArcViewPoint& p) {
    PutLEDouble(out, p.x);
    PutLEDouble(out, p.y);
}

bool ReadExact(std::istream& in, void* dst, std::uint64_t n) {
    if (n == 0) return true;
    in.read(static_cast<char*>(dst), static_cast<std::streamsize>(n));
    return static_cast<std::uint64_t>(in.gcount()) == n;
}

bool Skip(std::istream& in, std::uint64_t n) {
    if (n == 0) return true;
    in.ignore(static_cast<std::streamsize>(n));
    return static_cast<std::uint64_t>(in.gcount()) == n;
}

// Whether the stream still holds `n` bytes; false when it cannot tell.
bool Holds(std::istream& in, std::uint64_t n) {
    std::streampos here = in.tellg();
    if (here < 0) return false;
    in.seekg(0, std::ios::end);
    std::streampos end = in.tellg();
    in.seekg(here);
    if (end < 0 || !in) return false;
    return end >= here && static_cast<std::uint64_t>(end - here) >= n;
}

// The bytes of a stream taken in large blocks, for the record loops that read
// to the end of the stream: one stream call per block instead of several per
// record, which is most of the cost of a file of many small records.
class BlockReader {
  public:
    explicit BlockReader(std::istream& in)
        : in_(in), storage_(new char[kBlock + kAlign]), buffer_(Aligned(storage_.get())) {}

    bool Read(void* dst, std::uint64_t n) {
        char* out = static_cast<char*>(dst);
        while (n > 0) {
            if (pos_ == end_) {
                // A large piece goes straight into its destination.
                if (n >= kBlock) return ReadExact(in_, out, n);
                if (!Fill()) return false;
            }
            std::uint64_t k = n < end_ - pos_ ? n : end_ - pos_;
            std::memcpy(out, buffer_ + pos_, static_cast<size_t>(k));
            pos_ += k;
            out += k;
            n -= k;
        }
        return true;
    }

    bool SkipBytes(std::uint64_t n) {
        std::uint64_t k = n < end_ - pos_ ? n : end_ - pos_;
        pos_ += k;
        return k == n || Skip(in_, n - k);
    }

    bool HoldsBytes(std::uint64_t n) {
        std::uint64_t held = end_ - pos_;
        if (held >= n) return true;
        // A block cut short by the end of the stream holds all there is.
        if (in_.eof()) return false;
        return Holds(in_, n - held);
    }

    // Puts the stream back at the first byte not yet taken, where reading
    // piece by piece would have left it.
    void GiveBack() {
        if (pos_ == end_) return;
        in_.clear();
        in_.seekg(-static_cast<std::streamoff>(end_ - pos_), std::ios::cur);
        pos_ = end_ = 0;
    }

  private:
    static constexpr std::uint64_t kBlock = 1 << 20;
    // The system copies a file's bytes several times faster into a
    // cache-line aligned buffer than into one at malloc's 16-byte offset.
    static constexpr std::uintptr_t kAlign = 64;

    static char* Aligned(char* p) {
        auto at = reinterpret_cast<std::uintptr_t>(p);
        return p + ((kAlign - at % kAlign) % kAlign);
    }

    bool Fill() {
        if (in_.eof()) return false;
        in_.read(buffer_, static_cast<std::streamsize>(kBlock));
        pos_ = 0;
        end_ = static_cast<std::uint64_t>(in_.gcount());
        return end_ > 0;
    }

    std::istream& in_;
    std::unique_ptr<char[]> storage_;
    char* buffer_;
    std::uint64_t pos_ = 0;
    std::uint64_t end_ = 0;
};

bool ReadExact(BlockReader& in, void* dst, std::uint64_t n) { return in.Read(dst, n); }
bool Skip(BlockReader& in, std::uint64_t n) { return in.SkipBytes(n); }
bool Holds(BlockReader& in, std::uint64_t n) { return in.HoldsBytes(n); }

// Points arrive as little-endian doubles, x then y, which is their memory
// layout on a little-endian host.
static_assert(sizeof(zrArcViewPoint) == 16, "a point is two doubles back to back");

void FixPointOrder(zrArcViewPoint* pts, long n) {
    if constexpr (!kHostIsLittle) {
        for (long k = 0; k < n; ++k) {
            zrEndianConverter::Switch(&pts[k].x, 8);
            zrEndianConverter::Switch(&pts[k].y, 8);
        }
    } else {
        (void)pts;
        (void)n;
    }
}

// Reads an arc or polygon record's content once its content length and shape
// type are known, and fills `shape` only when the whole record was sound.
template <class Source>
bool ReadArcContent(Source& in, long contentLength, long type, zrArcViewArcShape& shape,
                    std::vector<std::int32_t>& starts) {
    if (type == 0) {
        // A null record carries its type alone; further content, if any, is
        // passed over as its length says.
        long extra = contentLength * 2 - 4;
        if (extra > 0 && !Skip(in, static_cast<std::uint64_t>(extra))) return false;
        delete[] shape.ShapePart;
        shape.ShapePart = nullptr;
        shape.ContentLength = contentLength;
        shape.ShapeType = 0;
        shape.Box = zrDoubleRect{0, 0, 0, 0};
        shape.NumParts = 0;
        shape.NumPoints = 0;
        return true;
    }
    if (type != 3 && type != 5) return false;

    unsigned char fixed[40];
    if (!ReadExact(in, fixed, sizeof fixed)) return false;
    long numParts = LoadLE32(fixed + 32);
    long numPoints = LoadLE32(fixed + 36);
    if (numParts < 0 || numPoints < 0 || (numParts == 0 && numPoints > 0)) return false;
    std::uint64_t need =
        4 * static_cast<std::uint64_t>(numParts) + 16 * static_cast<std::uint64_t>(numPoints);
    if (need > kUncheckedRecordBytes && !Holds(in, need)) return false;

    starts.resize(static_cast<size_t>(numParts));
    if (!ReadExact(in, starts.data(), 4 * static_cast<std::uint64_t>(numParts))) return false;
    long previous = 0;
    for (std::int32_t& s : starts) {
        if constexpr (!kHostIsLittle) zrEndianConverter::Switch(&s, 4);
        if (s < previous || s > numPoints) return false;
        previous = s;
    }

    zrArcViewPart* parts =
        numParts > 0 ? new zrArcViewPart[static_cast<size_t>(numParts)] : nullptr;
    // Points ahead of the first part belong to no part.
    bool ok = numParts == 0 || Skip(in, 16 * static_cast<std::uint64_t>(starts[0]));
    for (long i = 0; ok && i < numParts; ++i) {
        zrArcViewPart& part = parts[i];
        part.PartStart = starts[static_cast<size_t>(i)];
        long next = i + 1 < numParts ? starts[static_cast<size_t>(i + 1)] : numPoints;
        part.NumPoints = next - part.PartStart;
        if (part.NumPoints == 0) continue;
        part.Points = new zrArcViewPoint[static_cast<size_t>(part.NumPoints)];
        ok = ReadExact(in, part.Points, 16 * static_cast<std::uint64_t>(part.NumPoints));
        if (ok) FixPointOrder(part.Points, part.NumPoints);
    }
    if (!ok) {
        delete[] parts;
        return false;
    }

    delete[] shape.ShapePart;
    shape.ShapePart = parts;
    shape.ContentLength = contentLength;
    shape.ShapeType = type;
    shape.Box = LoadBox(fixed);
    shape.NumParts = numParts;
    shape.NumPoints = numPoints;
    return true;
}

// Reads the content length and everything after it into `shape`.
bool ReadArcRecordBody(std::istream& in, zrArcViewArcShape& shape) {
    unsigned char head[8];
    if (!ReadExact(in, head, sizeof head)) return false;
    std::vector<std::int32_t> starts;
    try {
        return ReadArcContent(in, LoadBE32(head), LoadLE32(head + 4), shape, starts);
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// A record after its record number, as the writer puts it. A null shape is
// written as its content length and type alone.
void EncodeArcBody(const zrArcViewArcShape& shape, std::vector<unsigned char>& out) {
    PutBE32(out, shape.ContentLength);
    PutLE32(out, shape.ShapeType);
    if (shape.ShapeType == 0) return;
    PutBox(out, shape.Box);
    PutLE32(out, shape.NumParts);
    PutLE32(out, shape.NumPoints);
    if (!shape.ShapePart) return;
    for (long i = 0; i < shape.NumParts; ++i) PutLE32(out, shape.ShapePart[i].PartStart);
    for (long i = 0; i < shape.NumParts; ++i) {
        const zrArcViewPart& part = shape.ShapePart[i];
        if (!part.Points || part.NumPoints <= 0) continue;
        if constexpr (kHostIsLittle) {
            auto bytes = reinterpret_cast<const unsigned char*>(part.Points);
            out.insert(out.end(), bytes, bytes + 16 * part.NumPoints);
        } else {
            for (long k = 0; k < part.NumPoints; ++k) {
                PutLEDouble(out, part.Points[k].x);
                PutLEDouble(out, part.Points[k].y);
            }
        }
    }
}

// A null shape whose content length counts more than its type is padded
// with zeros, so that the records after it stay where their lengths say.
void WriteNullPadding(std::ostream& out, const zrArcViewArcShape& shape) {
    if (shape.ShapeType != 0 || shape.ContentLength <= 2) return;
    static const char zeros[4096] = {};
    std::uint64_t left = 2 * static_cast<std::uint64_t>(shape.ContentLength) - 4;
    while (left > 0 && out) {
        std::uint64_t n = left < sizeof zeros ? left : sizeof zeros;
        out.write(zeros, static_cast<std::streamsize>(n));
        left -= n;
    }
}

void EncodeNullBody(std::vector<unsigned char>& out) {
    PutBE32(out, 2);
    PutLE32(out, 0);
}

void WriteBytes(std::ostream& out, const std::vector<unsigned char>& bytes) {
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
}

// The stream operators' one value: read whole or not at all, and written
// through a byte buffer (a failed allocation marks the stream bad).
template <std::size_t N, class T, class Load>
ifstream& ReadValue(ifstream& istr, T& val, Load load) {
    unsigned char b[N];
    if (ReadExact(istr, b, N)) val = load(b);
    return istr;
}

template <class T, class Put>
ofstream& WriteValue(ofstream& ostr, const T& val, Put put) {
    try {
        std::vector<unsigned char> b;
        put(b, val);
        WriteBytes(ostr, b);
    } catch (const std::bad_alloc&) {
        ostr.setstate(std::ios::badbit);
    }
    return ostr;
}

char* CopyName(const char* s) {
    size_t n = std::strlen(s);
    char* copy = new char[n + 1];
    std::memcpy(copy, s, n + 1);
    return copy;
}

}  // namespace

void zrEndianConverter::Switch(void* val, int size) {
    auto* b = static_cast<unsigned char*>(val);
    for (int i = 0; i < size / 2; ++i) {
        unsigned char t = b[i];
        b[i] = b[size - 1 - i];
        b[size - 1 - i] = t;
    }
}

zrArcViewShape::~zrArcViewShape() = default;

int zrArcViewShape::operator==(const zrArcViewShape& OtherShape) { return &OtherShape == this; }

zrArcViewPointShape::~zrArcViewPointShape() = default;

zrArcViewArcShape::zrArcViewArcShape()
    : Box{0, 0, 0, 0}, NumParts(0), NumPoints(0), ShapePart(nullptr) {}

zrArcViewArcShape::zrArcViewArcShape(long numparts)
    : Box{0, 0, 0, 0}, NumParts(numparts), NumPoints(0), ShapePart(nullptr) {
    if (numparts > 0)
        ShapePart = new zrArcViewPart[static_cast<size_t>(numparts)];
    else
        NumParts = 0;
}

zrArcViewArcShape::~zrArcViewArcShape() { delete[] ShapePart; }

zrArcViewPolygonShape::~zrArcViewPolygonShape() = default;

zrArcViewShapeReader::zrArcViewShapeReader()
    : FileName(nullptr),
      FileCode(0),
      FileLength(0),
      FileVersion(0),
      BoundingBox{0, 0, 0, 0},
      ExtentFactor(1.0),
      ShapeType(0),
      NumShapes(0),
      Shapes2(nullptr),
      Capacity_(0),
      CapacityOf_(nullptr) {}

zrArcViewShapeReader::zrArcViewShapeReader(char* file) : zrArcViewShapeReader() {
    if (file) FileName = CopyName(file);
}

zrArcViewShapeReader::~zrArcViewShapeReader() {
    delete[] FileName;
    DeleteShapes();
}

void zrArcViewShapeReader::ReadShapes(char* file) {
    try {
        if (file) {
            char* copy = CopyName(file);
            delete[] FileName;
            FileName = copy;
        }
    } catch (const std::bad_alloc&) {
        return;
    }
    if (!FileName) return;
    // A larger stream buffer than the default halves the system calls of a
    // large file's many small records.
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[kStreamBuffer]);
    ifstream istr;
    if (buffer) istr.rdbuf()->pubsetbuf(buffer.get(), kStreamBuffer);
    istr.open(FileName, std::ios::binary);
    if (!istr) return;
    PrepareToReadShapes(istr);
    if (FileCode != kFileCode) return;
    switch (ShapeType) {
        case 1:
            ReadPoints(istr);
            break;
        case 3:
            ReadArcs(istr);
            break;
        case 5:
            ReadPolygons(istr);
            break;
        default:
            break;
    }
}

void zrArcViewShapeReader::PrepareToReadShapes(ifstream& istr) {
    unsigned char code[4];
    if (!ReadExact(istr, code, sizeof code)) {
        FileCode = 0;
        return;
    }
    FileCode = LoadBE32(code);
    if (FileCode != kFileCode) return;
    ReadHeaderAfterCode(istr);
}

void zrArcViewShapeReader::ReadHeaderAfterCode(ifstream& istr) {
    unsigned char h[kHeaderSize - 4];
    if (!ReadExact(istr, h, sizeof h)) {
        // A header cut short describes nothing: no type, so no records.
        FileLength = FileVersion = ShapeType = 0;
        BoundingBox = zrDoubleRect{0, 0, 0, 0};
        return;
    }
    FileLength = LoadBE32(h + 20);
    FileVersion = LoadLE32(h + 24);
    ShapeType = LoadLE32(h + 28);
    BoundingBox = LoadBox(h + 32);
}

namespace {

// Reads records into `reader` until the source ends (or one record, when
// `justOne`); false when a damaged record stopped the reading.
template <class ShapeClass, class Source>
bool ReadRecordLoop(zrArcViewShapeReader& reader, Source& in, bool justOne) {
    std::vector<std::int32_t> starts;
    do {
        // Record number, content length and shape type in one go; the record
        // number is not kept.
        unsigned char head[12];
        if (!ReadExact(in, head, sizeof head)) return true;
        ShapeClass* shape = nullptr;
        try {
            shape = new ShapeClass;
            if (!ReadArcContent(in, LoadBE32(head + 4), LoadLE32(head + 8), *shape, starts)) {
                delete shape;
                return false;
            }
            long before = reader.GetNumShapes();
            reader.AddShape(shape);
            if (reader.GetNumShapes() == before) return false;
        } catch (const std::bad_alloc&) {
            delete shape;
            return false;
        }
    } while (!justOne);
    return true;
}

}  // namespace

template <class ShapeClass>
void zrArcViewShapeReader::ReadRecords(ifstream& istr, bool justOne) {
    bool sound;
    if (justOne) {
        // One record only: nothing may be taken from the stream beyond it.
        sound = ReadRecordLoop<ShapeClass>(*this, istr, true);
    } else {
        std::unique_ptr<BlockReader> in;
        try {
            in = std::make_unique<BlockReader>(istr);
        } catch (const std::bad_alloc&) {
        }
        if (in) {
            sound = ReadRecordLoop<ShapeClass>(*this, *in, false);
            if (!sound) in->GiveBack();
        } else {
            sound = ReadRecordLoop<ShapeClass>(*this, istr, false);
        }
    }
    if (!sound) istr.setstate(std::ios::failbit);
}

void zrArcViewShapeReader::ReadArcs(ifstream& istr) { ReadRecords<zrArcViewArcShape>(istr, false); }

void zrArcViewShapeReader::ReadPolygons(ifstream& istr) {
    ReadRecords<zrArcViewPolygonShape>(istr, false);
}

void zrArcViewShapeReader::ReadPolygon(ifstream& istr) {
    ReadRecords<zrArcViewPolygonShape>(istr, true);
}

void zrArcViewShapeReader::ReadPoints(ifstream&) {}

void zrArcViewShapeReader::WriteShapes(char* file) {
    const char* target = file ? file : FileName;
    if (!target) return;
    ofstream ostr(target, std::ios::binary | std::ios::trunc);
    if (!ostr) return;
    try {
        std::vector<unsigned char> h;
        h.reserve(kHeaderSize);
        PutBE32(h, FileCode);
        h.insert(h.end(), 20, 0);
        PutBE32(h, FileLength);
        PutLE32(h, FileVersion);
        PutLE32(h, ShapeType);
        PutBox(h, BoundingBox);
        h.insert(h.end(), 32, 0);
        WriteBytes(ostr, h);
    } catch (const std::bad_alloc&) {
        return;
    }
    switch (ShapeType) {
        case 1:
            WritePoints(ostr);
            break;
        case 3:
            WriteArcs(ostr);
            break;
        case 5:
            WritePolygons(ostr);
            break;
        default:
            break;
    }
}

void zrArcViewShapeReader::WriteRecords(ofstream& ostr) {
    try {
        std::vector<unsigned char> rec;
        for (long i = 0; i < NumShapes && ostr; ++i) {
            rec.clear();
            PutBE32(rec, i + 1);
            // An entry that is no arc shape (or none at all) keeps its place
            // as a null record.
            auto* arc = dynamic_cast<zrArcViewArcShape*>(Shapes2[i]);
            if (arc) {
                EncodeArcBody(*arc, rec);
                WriteBytes(ostr, rec);
                WriteNullPadding(ostr, *arc);
            } else {
                EncodeNullBody(rec);
                WriteBytes(ostr, rec);
            }
        }
    } catch (const std::bad_alloc&) {
    }
}

void zrArcViewShapeReader::WriteArcs(ofstream& ostr) { WriteRecords(ostr); }
void zrArcViewShapeReader::WritePolygons(ofstream& ostr) { WriteRecords(ostr); }
void zrArcViewShapeReader::WritePolylines(ofstream& ostr) { WriteRecords(ostr); }
void zrArcViewShapeReader::WritePoints(ofstream&) {}

void zrArcViewShapeReader::AddShape(zrArcViewShape* NewShape) {
    if (Shapes2 != CapacityOf_) Capacity_ = NumShapes;
    if (NumShapes == Capacity_) {
        long grown = Capacity_ < 8 ? 8 : Capacity_ + Capacity_ / 2;
        auto** larger = new (std::nothrow) zrArcViewShape*[static_cast<size_t>(grown)];
        if (!larger) {
            // The reader owns what it is handed, even when it cannot keep it.
            delete NewShape;
            return;
        }
        if (NumShapes > 0) std::memcpy(larger, Shapes2, sizeof(*Shapes2) * NumShapes);
        delete[] Shapes2;
        Shapes2 = larger;
        Capacity_ = grown;
        CapacityOf_ = larger;
    }
    Shapes2[NumShapes++] = NewShape;
}

void zrArcViewShapeReader::DeleteShapes() {
    if (Shapes2) {
        for (long i = 0; i < NumShapes; ++i) delete Shapes2[i];
        delete[] Shapes2;
        Shapes2 = nullptr;
    }
    NumShapes = 0;
    Capacity_ = 0;
    CapacityOf_ = nullptr;
}

zrArcViewShapeReader* CreateArcViewShapeReader(char* filename) {
    try {
        return new zrArcViewShapeReader(filename);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void DeleteShapeReader(zrArcViewShapeReader* sr) { delete sr; }

ifstream& operator>>(ifstream& istr, long& val) { return ReadValue<4>(istr, val, LoadLE32); }
ofstream& operator<<(ofstream& ostr, long& val) { return WriteValue(ostr, val, PutLE32); }
ifstream& operator>>=(ifstream& istr, long& val) { return ReadValue<4>(istr, val, LoadBE32); }
ofstream& operator<<=(ofstream& ostr, long& val) { return WriteValue(ostr, val, PutBE32); }

ifstream& operator>>(ifstream& istr, double& val) { return ReadValue<8>(istr, val, LoadLEDouble); }
ofstream& operator<<(ofstream& ostr, double& val) { return WriteValue(ostr, val, PutLEDouble); }
ifstream& operator>>=(ifstream& istr, double& val) { return ReadValue<8>(istr, val, LoadBEDouble); }
ofstream& operator<<=(ofstream& ostr, double& val) { return WriteValue(ostr, val, PutBEDouble); }

ifstream& operator>>(ifstream& istr, zrDoubleRect& rect) {
    return ReadValue<32>(istr, rect, LoadBox);
}
ofstream& operator<<(ofstream& ostr, zrDoubleRect& rect) { return WriteValue(ostr, rect, PutBox); }

ifstream& operator>>(ifstream& istr, zrArcViewPoint& p) {
    return ReadValue<16>(istr, p, LoadPoint);
}
ofstream& operator<<(ofstream& ostr, zrArcViewPoint& p) { return WriteValue(ostr, p, PutPoint); }

ifstream& operator>>(ifstream& istr, zrArcViewPointShape& shape) { return istr >> shape.Point; }

ofstream& operator<<(ofstream& ostr, zrArcViewPointShape& shape) { return ostr << shape.Point; }

ifstream& operator>>(ifstream& istr, zrArcViewArcShape& shape) {
    if (!ReadArcRecordBody(istr, shape)) istr.setstate(std::ios::failbit);
    return istr;
}

ofstream& operator<<(ofstream& ostr, zrArcViewArcShape& shape) {
    try {
        std::vector<unsigned char> b;
        EncodeArcBody(shape, b);
        WriteBytes(ostr, b);
        WriteNullPadding(ostr, shape);
    } catch (const std::bad_alloc&) {
        ostr.setstate(std::ios::badbit);
    }
    return ostr;
}

ifstream& operator>>(ifstream& istr, zrArcViewPolygonShape& shape) {
    return istr >> static_cast<zrArcViewArcShape&>(shape);
}

ofstream& operator<<(ofstream& ostr, zrArcViewPolygonShape& shape) {
    return ostr << static_cast<zrArcViewArcShape&>(shape);
}
