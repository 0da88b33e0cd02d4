// Reading and writing shapefile main files.
//
// The record loop takes each record's content whole, in place in a large
// block of the file where it lies within one, and hands it to the one record
// parser (shprecord.h), which both readers share; so a large file costs
// little more than reading its bytes. Each record ends where its content
// length says. Damaged records end the reading cleanly: nothing is allocated
// beyond what the file can hold, and the shapes read before stay.
#include "shpread.h"

#include "shpalloc.h"
#include "shpload.h"
#include "shprecord.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

namespace {

using zrshp::kFileCode;
constexpr int kHeaderSize = static_cast<int>(zrshp::kHeaderSize);
// Records claiming more bytes than this are checked against the file's size
// before anything is allocated for them.
constexpr std::uint64_t kUncheckedRecordBytes = 16u << 20;

constexpr std::streamsize kStreamBuffer = 1 << 16;

using zrshp::kHostIsLittle;
using zrshp::LoadBE32;
using zrshp::LoadBEDouble;
using zrshp::LoadBox;
using zrshp::LoadLE32;
using zrshp::LoadLEDouble;
using zrshp::LoadPoint;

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

void PutBEDouble(std::vector<unsigned char>& out, double val) {
    PutLEDouble(out, val);
    zrEndianConverter::Switch(out.data() + out.size() - 8, 8);
}

void PutPoint(std::vector<unsigned char>& out, const zrArcViewPoint& p) {
    PutLEDouble(out, p.x);
    PutLEDouble(out, p.y);
}

bool ReadExact(std::istream& in, void* dst, std::uint64_t n) {
    if (n == 0) return true;
    in.read(static_cast<char*>(dst), static_cast<std::streamsize>(n));
    return static_cast<std::uint64_t>(in.gcount()) == n;
}

// Reads up to `n` bytes; how many there were.
std::uint64_t ReadUpTo(std::istream& in, void* dst, std::uint64_t n) {
    in.read(static_cast<char*>(dst), static_cast<std::streamsize>(n));
    return static_cast<std::uint64_t>(in.gcount());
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

    bool Read(void* dst, std::uint64_t n) { return ReadSome(dst, n) == n; }

    // Takes up to `n` bytes; how many there were.
    std::uint64_t ReadSome(void* dst, std::uint64_t n) {
        char* out = static_cast<char*>(dst);
        std::uint64_t got = 0;
        while (got < n) {
            if (pos_ == end_) {
                // A large piece goes straight into its destination.
                if (n - got >= kBlock) return got + ReadUpTo(in_, out, n - got);
                if (!Fill()) return got;
            }
            std::uint64_t k = n - got < end_ - pos_ ? n - got : end_ - pos_;
            std::memcpy(out, buffer_ + pos_, static_cast<size_t>(k));
            pos_ += k;
            out += k;
            got += k;
        }
        return got;
    }

    // The next `n` bytes where they lie in the block, or null when the block
    // does not hold them all (nothing is taken then).
    const char* TakeInPlace(std::uint64_t n) {
        if (end_ - pos_ < n) return nullptr;
        const char* p = buffer_ + pos_;
        pos_ += n;
        return p;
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
    static constexpr std::uint64_t kBlock = 256 << 10;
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

std::uint64_t ReadUpTo(BlockReader& in, void* dst, std::uint64_t n) { return in.ReadSome(dst, n); }
bool Holds(BlockReader& in, std::uint64_t n) { return in.HoldsBytes(n); }

// `n` bytes of the source in one piece: in place in the block when it holds
// them, else copied into `scratch`; null when the source ends first.
const unsigned char* Take(BlockReader& in, std::uint64_t n, std::vector<unsigned char>& scratch) {
    if (const char* p = in.TakeInPlace(n)) return reinterpret_cast<const unsigned char*>(p);
    scratch.resize(static_cast<std::size_t>(n));
    return in.Read(scratch.data(), n) ? scratch.data() : nullptr;
}

const unsigned char* Take(std::istream& in, std::uint64_t n, std::vector<unsigned char>& scratch) {
    scratch.resize(static_cast<std::size_t>(n));
    return ReadExact(in, scratch.data(), n) ? scratch.data() : nullptr;
}

using Reason = zrShapeReadStatus::Reason;

// Bytes of an arc or polygon record's content ahead of its part starts: type,
// box and the two counts.
constexpr std::uint64_t kArcFixedBytes = 44;

// The rest of a record after its content length: its content, made into a
// shape by the one record parser.
template <class Source>
zrshp::Parsed ReadRecordAfterLength(Source& in, long words, const zrshp::RecordRule& rule,
                                    std::vector<unsigned char>& scratch,
                                    std::unique_ptr<zrArcViewShape>& shape) {
    if (words == 0) return zrshp::ParseRecord({nullptr, 0}, 0, rule, shape);
    if (words < 2) return {Reason::BadContentLength};
    const std::uint64_t bytes = 2 * static_cast<std::uint64_t>(words);
    if (bytes > kUncheckedRecordBytes && !Holds(in, bytes)) return {Reason::CutShort};
    const unsigned char* content = Take(in, bytes, scratch);
    if (!content) return {Reason::CutShort};
    return zrshp::ParseRecord({content, bytes}, words, rule, shape);
}

// Moves what `from` holds into `to`, whose own parts are released.
void TakeArc(zrArcViewArcShape& to, zrArcViewArcShape& from) {
    delete[] to.ShapePart;
    to.ShapePart = from.ShapePart;
    from.ShapePart = nullptr;
    to.ShapeType = from.ShapeType;
    to.ContentLength = from.ContentLength;
    to.Box = from.Box;
    to.NumParts = from.NumParts;
    to.NumPoints = from.NumPoints;
}

// Reads the content length and everything after it into `shape`.
bool ReadArcRecordBody(std::istream& in, zrArcViewArcShape& shape) {
    unsigned char length[4];
    if (!ReadExact(in, length, sizeof length)) return false;
    try {
        std::vector<unsigned char> scratch;
        std::unique_ptr<zrArcViewShape> read;
        const zrshp::RecordRule rule{zrShapeFamily::Arc, zrShapeNull};
        if (ReadRecordAfterLength(in, LoadBE32(length), rule, scratch, read).Why !=
            Reason::Complete)
            return false;
        TakeArc(shape, static_cast<zrArcViewArcShape&>(*read));
        return true;
    } catch (const std::bad_alloc&) {
        return false;
    }
}

// Content bytes of the record the writer makes of `shape`: a null record is
// never shorter than its type and keeps any longer length as zeros; any other
// record is as long as what it holds.
std::uint64_t WrittenContentBytes(const zrArcViewShape* shape) {
    auto* arc = dynamic_cast<const zrArcViewArcShape*>(shape);
    if (!arc) return 4;
    if (arc->ShapeType == zrShapeNull)
        return arc->ContentLength > 2 ? 2 * std::uint64_t(arc->ContentLength) : 4;
    std::uint64_t bytes = kArcFixedBytes;
    if (!arc->ShapePart) return bytes;
    for (long i = 0; i < arc->NumParts; ++i) {
        const zrArcViewPart& part = arc->ShapePart[i];
        bytes += 4;
        if (part.Points && part.NumPoints > 0) bytes += 16 * std::uint64_t(part.NumPoints);
    }
    return bytes;
}

// A record after its record number, as the writer puts it: the content length
// is that of the bytes written. A null shape is written as its content length
// and type; the zeros of a longer null record follow separately.
void EncodeArcBody(const zrArcViewArcShape& shape, std::vector<unsigned char>& out) {
    PutBE32(out, static_cast<long>(WrittenContentBytes(&shape) / 2));
    PutLE32(out, shape.ShapeType);
    if (shape.ShapeType == zrShapeNull) return;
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

// The zeros of a null record whose content length counts more than its type,
// so that the records after it stay where their lengths say.
void WriteNullPadding(std::ostream& out, const zrArcViewArcShape& shape) {
    if (shape.ShapeType != zrShapeNull || shape.ContentLength <= 2) return;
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
    PutLE32(out, zrShapeNull);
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

void* zrArcViewPoint::operator new[](std::size_t n) { return zrshpalloc::Allocate(n); }
void zrArcViewPoint::operator delete[](void* p) noexcept { zrshpalloc::Release(p); }
void* zrArcViewPart::operator new(std::size_t n) { return zrshpalloc::Allocate(n); }
void zrArcViewPart::operator delete(void* p) noexcept { zrshpalloc::Release(p); }
void* zrArcViewPart::operator new[](std::size_t n) { return zrshpalloc::Allocate(n); }
void zrArcViewPart::operator delete[](void* p) noexcept { zrshpalloc::Release(p); }
void* zrArcViewShape::operator new(std::size_t n) { return zrshpalloc::Allocate(n); }
void zrArcViewShape::operator delete(void* p) noexcept { zrshpalloc::Release(p); }

// The nothrow forms answer a failed allocation with null, as the global ones do.
namespace {
void* AllocateOrNull(std::size_t n) noexcept {
    try {
        return zrshpalloc::Allocate(n);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
}  // namespace

void* zrArcViewPoint::operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return AllocateOrNull(n);
}
void zrArcViewPoint::operator delete[](void* p, const std::nothrow_t&) noexcept {
    zrshpalloc::Release(p);
}
void* zrArcViewPart::operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return AllocateOrNull(n);
}
void zrArcViewPart::operator delete(void* p, const std::nothrow_t&) noexcept {
    zrshpalloc::Release(p);
}
void* zrArcViewPart::operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return AllocateOrNull(n);
}
void zrArcViewPart::operator delete[](void* p, const std::nothrow_t&) noexcept {
    zrshpalloc::Release(p);
}
void* zrArcViewShape::operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return AllocateOrNull(n);
}
void zrArcViewShape::operator delete(void* p, const std::nothrow_t&) noexcept {
    zrshpalloc::Release(p);
}

void zrShapeBlocksFromGlobalHeap(bool on) { zrshpalloc::UseGlobalHeap(on); }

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

const char* zrShapeReadStatus::Text() const {
    switch (Why) {
        case Complete:
            return "read to the end";
        case CannotOpen:
            return "cannot open the file";
        case BadHeader:
            return "not a shapefile header";
        case CutShort:
            return "cut short";
        case BadContentLength:
            return "content length too short for the shape type";
        case CountsPastRecord:
            return "counts past the record";
        case BadPartStarts:
            return "bad part starts";
        case WrongType:
            return "shape type not read";
        case NoMemory:
            return "out of memory";
    }
    return "unknown";
}

zrArcViewShapeReader::zrArcViewShapeReader()
    : FileName(nullptr),
      FileCode(0),
      FileLength(0),
      FileVersion(0),
      BoundingBox{0, 0, 0, 0},
      ExtentFactor(1.0),
      ShapeType(zrShapeNull),
      NumShapes(0),
      Shapes2(nullptr),
      Capacity_(0),
      CapacityOf_(nullptr),
      WriteComplete_(false) {}

zrArcViewShapeReader::zrArcViewShapeReader(char* file) : zrArcViewShapeReader() {
    if (file) FileName = CopyName(file);
}

zrArcViewShapeReader::~zrArcViewShapeReader() {
    delete[] FileName;
    DeleteShapes();
}

namespace {

zrShapeReadStatus StatusOf(Reason why, long shapeType = 0) {
    zrShapeReadStatus s;
    s.Why = why;
    s.ShapeType = shapeType;
    return s;
}

// Where a caller's stream stands, for the offsets of the status.
long long OffsetOf(std::istream& in) {
    std::streampos at = in.tellg();
    return at < 0 ? 0 : static_cast<long long>(at);
}

}  // namespace

bool zrArcViewShapeReader::OpenToRead(char* file, ifstream& istr,
                                      std::unique_ptr<char[]>& buffer) {
    if (file) {
        char* copy = CopyName(file);
        delete[] FileName;
        FileName = copy;
    }
    if (!FileName) return false;
    // A larger stream buffer than the default halves the system calls of a
    // large file's many small records.
    buffer = std::make_unique<char[]>(kStreamBuffer);
    istr.rdbuf()->pubsetbuf(buffer.get(), kStreamBuffer);
    istr.open(FileName, std::ios::binary);
    return static_cast<bool>(istr);
}

void zrArcViewShapeReader::ReadShapes(char* file) {
    ReadStatus_ = StatusOf(Reason::CannotOpen);
    try {
        std::unique_ptr<char[]> buffer;
        ifstream istr;
        if (!OpenToRead(file, istr, buffer)) return;
        PrepareToReadShapes(istr);
        if (ReadStatus_.Why != Reason::Complete) return;
        // Ends the blocks' prefaulting that ReserveForFile starts, however reading ends.
        struct EndExpecting {
            ~EndExpecting() { zrshpalloc::Expect(0); }
        } endExpecting;
        if (ShapeType == zrShapeArc || ShapeType == zrShapePolygon) ReserveForFile(istr);
        switch (ShapeType) {
            case zrShapePoint:
                ReadPoints(istr);
                break;
            case zrShapeArc:
                ReadArcs(istr);
                break;
            case zrShapePolygon:
                ReadPolygons(istr);
                break;
            default:
                ReadStatus_ = StatusOf(Reason::WrongType, ShapeType);
                break;
        }
    } catch (const std::bad_alloc&) {
        ReadStatus_ = StatusOf(Reason::NoMemory);
    }
}

void zrArcViewShapeReader::ReserveForFile(ifstream& istr) {
    // The bytes after the header (the fewer of what the header's length and
    // the file itself give), divided by the size of the first record, or of
    // the smallest arc or polygon record when that is larger, estimate the
    // records: a file's records are mostly alike. The table is made that large
    // once; if the estimate falls short, it grows step by step from there.
    constexpr std::uint64_t kSmallestRecord = 8 + 44 + 4 + 16;
    const std::streampos here = istr.tellg();
    unsigned char first[8];
    const bool peeked = static_cast<bool>(istr.read(reinterpret_cast<char*>(first), sizeof first));
    istr.clear();
    istr.seekg(0, std::ios::end);
    const std::streampos end = istr.tellg();
    istr.clear();
    istr.seekg(here);
    if (here < 0 || end < here || !istr) {
        istr.clear();
        return;
    }
    std::uint64_t bytes = static_cast<std::uint64_t>(end - here);
    const std::uint64_t stated =
        FileLength > kHeaderSize / 2 ? 2 * static_cast<std::uint64_t>(FileLength) - kHeaderSize : 0;
    if (stated < bytes) bytes = stated;
    std::uint64_t perRecord = kSmallestRecord;
    if (peeked) {
        const std::uint64_t firstRecord = 8 + 2 * static_cast<std::uint64_t>(LoadBE32(first + 4));
        if (firstRecord > perRecord && firstRecord <= bytes) perRecord = firstRecord;
    }
    const std::uint64_t records = bytes / perRecord + 1;
    if (bytes == 0) return;
    // The shapes' blocks take their records' bytes and about 56 bytes more
    // for each (the shape object and the part array beyond the record's fields).
    zrshpalloc::Expect(static_cast<std::size_t>(bytes + records * 56));
    if (Shapes2 != CapacityOf_) Capacity_ = NumShapes;
    const std::uint64_t wanted = static_cast<std::uint64_t>(NumShapes) + records;
    if (wanted <= static_cast<std::uint64_t>(Capacity_) || wanted > (1ull << 40)) return;
    zrArcViewShape** larger;
    try {
        larger = new zrArcViewShape*[static_cast<size_t>(wanted)];
    } catch (const std::bad_alloc&) {
        // Without the room, the table grows step by step as before.
        return;
    }
    if (NumShapes > 0) std::memcpy(larger, Shapes2, sizeof(*Shapes2) * NumShapes);
    delete[] Shapes2;
    Shapes2 = larger;
    Capacity_ = static_cast<long>(wanted);
    CapacityOf_ = larger;
}

void zrArcViewShapeReader::PrepareToReadShapes(ifstream& istr) {
    unsigned char header[kHeaderSize];
    ReadHeader(istr, header);
}

bool zrArcViewShapeReader::ReadHeader(ifstream& istr, unsigned char* h) {
    ReadStatus_ = StatusOf(Reason::BadHeader);
    if (!ReadExact(istr, h, 4)) {
        FileCode = 0;
        return false;
    }
    FileCode = LoadBE32(h);
    if (FileCode != kFileCode) return false;
    if (!ReadExact(istr, h + 4, kHeaderSize - 4)) {
        // A header cut short describes nothing: no type, so no records.
        FileLength = FileVersion = ShapeType = 0;
        BoundingBox = zrDoubleRect{0, 0, 0, 0};
        return false;
    }
    const zrshp::MainHeader header = zrshp::LoadMainHeader(h);
    FileLength = header.FileLength;
    FileVersion = header.Version;
    ShapeType = header.ShapeType;
    BoundingBox = header.Box;
    ReadStatus_ = StatusOf(Reason::Complete);
    return true;
}

namespace {

// Reads records into `reader` until the source ends (or one record, when
// `justOne`), the first record's header being at `offset`; records are
// counted from 1 there. `damaged` tells whether a damaged record stopped the
// reading; the end of the source inside a record header ends it as the end
// of the source does. `asRead` is cleared when a shape kept does not hold its
// record's every byte.
template <class Source>
zrShapeReadStatus ReadRecordLoop(zrArcViewShapeReader& reader, Source& in, bool justOne,
                                 long long offset, const zrshp::RecordRule& rule, bool& damaged,
                                 bool& asRead) {
    std::vector<unsigned char> scratch;
    damaged = false;
    for (long record = 1;; ++record) {
        zrShapeReadStatus status;
        unsigned char head[zrshp::kRecordHeaderSize];
        const std::uint64_t got = ReadUpTo(in, head, sizeof head);
        if (got == 0) return status;
        status.RecordNumber = record;
        status.ByteOffset = offset;
        if (got < sizeof head) {
            status.Why = Reason::CutShort;
            return status;
        }
        const long words = zrshp::LoadRecordHeader(head).Words;
        zrshp::Parsed parsed;
        try {
            std::unique_ptr<zrArcViewShape> shape;
            parsed = ReadRecordAfterLength(in, words, rule, scratch, shape);
            if (parsed.Why == Reason::Complete) {
                const long before = reader.GetNumShapes();
                reader.AddShape(shape.release());
                if (reader.GetNumShapes() == before) parsed.Why = Reason::NoMemory;
            }
        } catch (const std::bad_alloc&) {
            parsed.Why = Reason::NoMemory;
        }
        if (parsed.Why != Reason::Complete) {
            status.Why = parsed.Why;
            if (parsed.Why == Reason::WrongType) status.ShapeType = parsed.Type;
            damaged = true;
            return status;
        }
        if (!parsed.AsRead) asRead = false;
        offset += zrshp::kRecordHeaderSize + 2 * static_cast<long long>(words);
        if (justOne) return zrShapeReadStatus{};
    }
}

}  // namespace

bool zrArcViewShapeReader::ReadRecords(ifstream& istr, bool justOne, zrShapeFamily madeAs,
                                       long keeps) {
    bool damaged = false;
    bool asRead = true;
    const zrshp::RecordRule rule{madeAs, keeps};
    const long long offset = OffsetOf(istr);
    try {
        if (justOne) {
            // One record only: nothing may be taken from the stream beyond it.
            ReadStatus_ = ReadRecordLoop(*this, istr, true, offset, rule, damaged, asRead);
        } else {
            BlockReader in(istr);
            ReadStatus_ = ReadRecordLoop(*this, in, false, offset, rule, damaged, asRead);
            if (damaged) in.GiveBack();
        }
    } catch (const std::bad_alloc&) {
        ReadStatus_ = StatusOf(Reason::NoMemory);
        damaged = true;
    }
    if (damaged) istr.setstate(std::ios::failbit);
    return asRead;
}

void zrArcViewShapeReader::ReadArcs(ifstream& istr) {
    ReadRecords(istr, false, zrShapeFamily::Arc, zrShapeNull);
}

void zrArcViewShapeReader::ReadPolygons(ifstream& istr) {
    ReadRecords(istr, false, zrShapeFamily::Polygon, zrShapeNull);
}

void zrArcViewShapeReader::ReadPolygon(ifstream& istr) {
    ReadRecords(istr, true, zrShapeFamily::Polygon, zrShapeNull);
}

// Point records are not read: the status says so.
void zrArcViewShapeReader::ReadPoints(ifstream&) { ReadStatus_ = StatusOf(Reason::WrongType, zrShapePoint); }

void zrArcViewShapeReader::WriteShapes(char* file) {
    WriteComplete_ = false;
    const char* target = file ? file : FileName;
    if (!target) return;
    try {
        ofstream ostr(target, std::ios::binary | std::ios::trunc);
        if (!ostr) return;
        // The header gets the length of the bytes written, whatever length
        // was read, once there is a shapefile header or records to write; a
        // reader that never read a header writes its own fields as they are.
        const bool records = ShapeType == zrShapeArc || ShapeType == zrShapePolygon;
        std::uint64_t bytes = kHeaderSize;
        if (records)
            for (long i = 0; i < NumShapes; ++i) bytes += 8 + WrittenContentBytes(Shapes2[i]);
        const long fileLength =
            FileCode == kFileCode || records ? static_cast<long>(bytes / 2) : FileLength;
        std::vector<unsigned char> h;
        h.reserve(kHeaderSize);
        PutBE32(h, FileCode);
        h.insert(h.end(), 20, 0);
        PutBE32(h, fileLength);
        PutLE32(h, FileVersion);
        PutLE32(h, ShapeType);
        PutBox(h, BoundingBox);
        h.insert(h.end(), 32, 0);
        WriteBytes(ostr, h);
        switch (ShapeType) {
            case zrShapePoint:
                WritePoints(ostr);
                break;
            case zrShapeArc:
                WriteArcs(ostr);
                break;
            case zrShapePolygon:
                WritePolygons(ostr);
                break;
            default:
                break;
        }
        ostr.close();
        WriteComplete_ = !ostr.fail();
    } catch (const std::bad_alloc&) {
        WriteComplete_ = false;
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
        ostr.setstate(std::ios::badbit);
    }
}

void zrArcViewShapeReader::WriteArcs(ofstream& ostr) { WriteRecords(ostr); }
void zrArcViewShapeReader::WritePolygons(ofstream& ostr) { WriteRecords(ostr); }
void zrArcViewShapeReader::WritePolylines(ofstream& ostr) { WriteRecords(ostr); }
void zrArcViewShapeReader::WritePoints(ofstream&) {}

void zrArcViewShapeReader::AddShape(zrArcViewShape* NewShape) {
    // The reader owns what it is handed, even when it cannot keep it.
    std::unique_ptr<zrArcViewShape> owned(NewShape);
    if (Shapes2 != CapacityOf_) Capacity_ = NumShapes;
    if (NumShapes == Capacity_) {
        long grown = Capacity_ < 8 ? 8 : Capacity_ + Capacity_ / 2;
        zrArcViewShape** larger;
        try {
            larger = new zrArcViewShape*[static_cast<size_t>(grown)];
        } catch (const std::bad_alloc&) {
            return;
        }
        if (NumShapes > 0) std::memcpy(larger, Shapes2, sizeof(*Shapes2) * NumShapes);
        delete[] Shapes2;
        Shapes2 = larger;
        Capacity_ = grown;
        CapacityOf_ = larger;
    }
    Shapes2[NumShapes++] = owned.release();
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
