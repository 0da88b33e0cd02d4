#pragma once
/// @file
/// Shapefile main files: shape objects, one file's reading and writing, the
/// projection of the points and the map objects made from the parts.
///
/// Integer fields of a file are 4 bytes; in memory they are held in `long`,
/// sign-extended on reading and cut back to 4 bytes on writing.
///
/// Memory of shapes, parts and points: zrArcViewShape (and every class
/// derived from it), arrays of zrArcViewPart and arrays of zrArcViewPoint
/// have class allocation functions of their own. Small blocks are carved from
/// 2 MiB slabs of the library (one slab per thread at a time; a large read's
/// slabs on huge pages where the system allows it, prefaulted by helper
/// threads while it reads); pages no block in use touches go back to the
/// system as blocks are deleted, a slab when its last block is deleted, and a
/// thread's partly used slab is handed on when the thread ends; larger blocks
/// come from the global heap. Any thread may delete any of them. They are created and deleted with
/// plain `new` and `delete` (`new[]` and `delete[]` for arrays), as before,
/// but code that creates or deletes them must be compiled against this header
/// so that both ends use the same functions. Under AddressSanitizer every
/// block comes from the global heap.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <memory>
#include <new>

#include <owl/geometry.h>
#include <owl/module.h>

#include "graphobj.h"
#include "zravshp_export.h"

using std::ifstream;
using std::ofstream;

/// The shape types of the format, each with the number a main file stores
/// (as shapelib's SHPT_* constants). Arc is the format's polyline.
enum zrShapeType : int {
    zrShapeNull = 0,          ///< a record without geometry
    zrShapePoint = 1,         ///< one point
    zrShapeArc = 3,           ///< polyline: parts of points
    zrShapePolygon = 5,       ///< polygon: rings of points
    zrShapeMultiPoint = 8,    ///< a set of points
    zrShapePointZ = 11,       ///< a point with Z (and optional M)
    zrShapeArcZ = 13,         ///< a polyline with Z (and optional M)
    zrShapePolygonZ = 15,     ///< a polygon with Z (and optional M)
    zrShapeMultiPointZ = 18,  ///< a set of points with Z (and optional M)
    zrShapePointM = 21,       ///< a point with M
    zrShapeArcM = 23,         ///< a polyline with M
    zrShapePolygonM = 25,     ///< a polygon with M
    zrShapeMultiPointM = 28,  ///< a set of points with M
    zrShapeMultiPatch = 31    ///< surfaces of triangle strips, fans and rings, with Z
};

/// The kinds of geometry the shape types share, whatever their Z and M.
enum class zrShapeFamily {
    None,        ///< a number that is no shape type of the format
    Null,        ///< the null type
    Point,       ///< point types
    MultiPoint,  ///< multipoint types
    Arc,         ///< polyline types
    Polygon,     ///< polygon types
    MultiPatch   ///< the multipatch type
};

/// The family of shape type `type`; None for a number the format lacks.
constexpr zrShapeFamily zrShapeTypeFamily(long type) {
    switch (type) {
        case zrShapeNull:
            return zrShapeFamily::Null;
        case zrShapePoint:
        case zrShapePointZ:
        case zrShapePointM:
            return zrShapeFamily::Point;
        case zrShapeMultiPoint:
        case zrShapeMultiPointZ:
        case zrShapeMultiPointM:
            return zrShapeFamily::MultiPoint;
        case zrShapeArc:
        case zrShapeArcZ:
        case zrShapeArcM:
            return zrShapeFamily::Arc;
        case zrShapePolygon:
        case zrShapePolygonZ:
        case zrShapePolygonM:
            return zrShapeFamily::Polygon;
        case zrShapeMultiPatch:
            return zrShapeFamily::MultiPatch;
        default:
            return zrShapeFamily::None;
    }
}

/// Whether `type` is a shape type of the format (null included).
constexpr bool zrShapeTypeIsKnown(long type) {
    return zrShapeTypeFamily(type) != zrShapeFamily::None;
}

/// Whether records of `type` carry Z values (the Z types and the multipatch).
constexpr bool zrShapeTypeHasZ(long type) {
    return type == zrShapePointZ || type == zrShapeArcZ || type == zrShapePolygonZ ||
           type == zrShapeMultiPointZ || type == zrShapeMultiPatch;
}

/// Whether records of `type` may carry M values (the M types, and the Z types
/// whose M is optional).
constexpr bool zrShapeTypeHasM(long type) {
    return zrShapeTypeHasZ(type) || type == zrShapePointM || type == zrShapeArcM ||
           type == zrShapePolygonM || type == zrShapeMultiPointM;
}

/// A short English name of `type` ("arc", "polygon Z", "multipatch", ...);
/// "unknown" for a number the format lacks.
constexpr const char* zrShapeTypeName(long type) {
    switch (type) {
        case zrShapeNull:
            return "null";
        case zrShapePoint:
            return "point";
        case zrShapeArc:
            return "arc";
        case zrShapePolygon:
            return "polygon";
        case zrShapeMultiPoint:
            return "multipoint";
        case zrShapePointZ:
            return "point Z";
        case zrShapeArcZ:
            return "arc Z";
        case zrShapePolygonZ:
            return "polygon Z";
        case zrShapeMultiPointZ:
            return "multipoint Z";
        case zrShapePointM:
            return "point M";
        case zrShapeArcM:
            return "arc M";
        case zrShapePolygonM:
            return "polygon M";
        case zrShapeMultiPointM:
            return "multipoint M";
        case zrShapeMultiPatch:
            return "multipatch";
        default:
            return "unknown";
    }
}

/// The library's module object "ShpReadDLL", alive from load to unload; null
/// when it could not be set up.
extern ZRAVSHP_EXPORT TModule* ShpReadModule;

/// One vertex: x (longitude) first, then y (latitude).
class ZRAVSHP_EXPORT zrArcViewPoint {
  public:
    ///@{
    /// Arrays of points come from the shape allocator (see the top of this file).
    static void* operator new[](std::size_t n);
    static void operator delete[](void* p) noexcept;
    ///@}
    ///@{
    /// `new (std::nothrow) T[n]` and placement `new[]` keep working as for any class.
    static void* operator new[](std::size_t n, const std::nothrow_t&) noexcept;
    static void operator delete[](void* p, const std::nothrow_t&) noexcept;
    static void* operator new[](std::size_t, void* where) noexcept { return where; }
    static void operator delete[](void*, void*) noexcept {}
    ///@}

    double x;  ///< longitude, or the file's first coordinate
    double y;  ///< latitude, or the file's second coordinate
};

/// A box of doubles; filled from a file, top is the largest y.
class ZRAVSHP_EXPORT zrDoubleRect {
  public:
    double left;    ///< smallest x
    double right;   ///< largest x
    double top;     ///< largest y
    double bottom;  ///< smallest y
};

/// One part of an arc or polygon shape, owning its points.
struct ZRAVSHP_EXPORT zrArcViewPart {
    ///@{
    /// Parts come from the shape allocator (see the top of this file).
    static void* operator new(std::size_t n);
    static void operator delete(void* p) noexcept;
    static void* operator new[](std::size_t n);
    static void operator delete[](void* p) noexcept;
    ///@}
    ///@{
    /// `new (std::nothrow)` and placement `new` keep working as for any class.
    static void* operator new(std::size_t n, const std::nothrow_t&) noexcept;
    static void operator delete(void* p, const std::nothrow_t&) noexcept;
    static void* operator new(std::size_t, void* where) noexcept { return where; }
    static void operator delete(void*, void*) noexcept {}
    ///@}
    ///@{
    /// `new (std::nothrow) T[n]` and placement `new[]` keep working as for any class.
    static void* operator new[](std::size_t n, const std::nothrow_t&) noexcept;
    static void operator delete[](void* p, const std::nothrow_t&) noexcept;
    static void* operator new[](std::size_t, void* where) noexcept { return where; }
    static void operator delete[](void*, void*) noexcept {}
    ///@}

    /// An empty part: no points.
    zrArcViewPart() : PartStart(0), NumPoints(0), Points(nullptr) {}
    /// Releases the points.
    ~zrArcViewPart() { delete[] Points; }
    // A part owns its points; copying one would release them twice.
    zrArcViewPart(const zrArcViewPart&) = delete;
    zrArcViewPart& operator=(const zrArcViewPart&) = delete;

    long PartStart;          ///< index of the part's first point among the shape's points
    long NumPoints;          ///< how many points the part has
    zrArcViewPoint* Points;  ///< the part's points, or null when it has none
};

/// Base of every shape: its type and record content length.
class ZRAVSHP_EXPORT zrArcViewShape {
  public:
    ///@{
    /// Shapes of every derived class come from the shape allocator (see the
    /// top of this file).
    static void* operator new(std::size_t n);
    static void operator delete(void* p) noexcept;
    ///@}
    ///@{
    /// `new (std::nothrow)` and placement `new` keep working as for any class.
    static void* operator new(std::size_t n, const std::nothrow_t&) noexcept;
    static void operator delete(void* p, const std::nothrow_t&) noexcept;
    static void* operator new(std::size_t, void* where) noexcept { return where; }
    static void operator delete(void*, void*) noexcept {}
    ///@}

    /// A shape of type 0 and content length 0.
    zrArcViewShape() : ShapeType(zrShapeNull), ContentLength(0) {}
    /// Releases what the shape owns.
    virtual ~zrArcViewShape();
    /// Identity: non-zero only when OtherShape is this very object.
    virtual int operator==(const zrArcViewShape& OtherShape);

    long ShapeType;      ///< the shape type of the record
    long ContentLength;  ///< the record's content length in 16-bit words
};

/// A point shape (never made by the reader itself).
class ZRAVSHP_EXPORT zrArcViewPointShape : public zrArcViewShape {
  public:
    /// A point at 0, 0.
    zrArcViewPointShape() : Point{0, 0} {}
    /// Releases nothing beyond the base.
    ~zrArcViewPointShape() override;

    zrArcViewPoint Point;  ///< the point
};

/// An arc (polyline) shape: a box and parts of points.
class ZRAVSHP_EXPORT zrArcViewArcShape : public zrArcViewShape {
  public:
    /// A shape without parts.
    zrArcViewArcShape();
    /// A shape with `numparts` empty parts, for the caller to fill.
    explicit zrArcViewArcShape(long numparts);
    /// Releases the parts and their points.
    ~zrArcViewArcShape() override;
    zrArcViewArcShape(const zrArcViewArcShape&) = delete;
    zrArcViewArcShape& operator=(const zrArcViewArcShape&) = delete;

    /// A polyline of part `part`, or null when the part has no points or
    /// `part` is outside 0 .. NumParts - 1. The caller owns the result.
    TPolyline* CreateVORNPolyline(TLWindow* AWindow, int part, Pen* pen);

    zrDoubleRect Box;          ///< the record's bounding box as stored
    long NumParts;             ///< how many parts ShapePart holds
    long NumPoints;            ///< how many points all parts hold together
    zrArcViewPart* ShapePart;  ///< the parts, or null when there are none
};

/// A polygon shape: the same data as an arc, made into polygons.
class ZRAVSHP_EXPORT zrArcViewPolygonShape : public zrArcViewArcShape {
  public:
    /// A polygon without parts.
    zrArcViewPolygonShape() = default;
    /// A polygon with `numparts` empty parts, for the caller to fill.
    explicit zrArcViewPolygonShape(long numparts) : zrArcViewArcShape(numparts) {}
    /// Releases the parts and their points.
    ~zrArcViewPolygonShape() override;

    /// A polygon of part `part`, or null as for CreateVORNPolyline.
    TPolygon* CreateVORNPolygon(TLWindow* AWindow, int part, Pen* pen, Brush* brush);
};

/// Byte order reversal of values in place.
class ZRAVSHP_EXPORT zrEndianConverter {
  public:
    /// Reverses the `size` bytes at `val` in place.
    static void Switch(void* val, int size);
    /// Reverses the bytes of a short.
    static void Convert(short& val) { Switch(&val, sizeof val); }
    /// Reverses a 4-byte file integer held in a long: its 4 bytes are reversed
    /// and the result sign-extended, so a value read in one byte order converts
    /// to the other whatever the width of long.
    static void Convert(long& val) {
        std::int32_t v = static_cast<std::int32_t>(val);
        Switch(&v, sizeof v);
        val = v;
    }
    /// Reverses the bytes of a double.
    static void Convert(double& val) { Switch(&val, sizeof val); }
    /// Reverses the bytes of a long double.
    static void Convert(long double& val) { Switch(&val, sizeof val); }
};

/// Why the reader's last read stopped, and where.
struct ZRAVSHP_EXPORT zrShapeReadStatus {
    /// The kinds of stop: Complete when every record up to the end was read.
    enum Reason {
        Complete,          ///< read to the end of the file or stream
        CannotOpen,        ///< no file name, or the file would not open
        BadHeader,         ///< not a shapefile code, or a header cut short
        CutShort,          ///< the end of the file came inside a record
        BadContentLength,  ///< a content length too small for the record's type
        CountsPastRecord,  ///< part and point counts need more bytes than the record has
        BadPartStarts,     ///< part starts out of order or outside the points
        WrongType,         ///< a shape type this reader does not read
        NoMemory           ///< an allocation failed
    };
    /// The kind of stop.
    Reason Why = Complete;
    /// Place of the record where reading stopped, counted from 1 at the first
    /// record the read met (for a whole file, the record's number in a sound
    /// file); 0 when the reading stopped before any record.
    long RecordNumber = 0;
    /// File offset of that record's header; 0 when none.
    long long ByteOffset = 0;
    /// The shape type met when a type stopped the reading (the header's or the record's).
    long ShapeType = 0;
    /// A short English text for Why, such as "counts past the record".
    const char* Text() const;
};

/// Reader and writer of one shapefile main file, holding its header and shapes.
class ZRAVSHP_EXPORT zrArcViewShapeReader {
  public:
    /// A reader without a file name or shapes.
    zrArcViewShapeReader();
    /// A reader keeping its own copy of `file` (none when null).
    explicit zrArcViewShapeReader(char* file);
    /// Releases the file name and every shape.
    virtual ~zrArcViewShapeReader();
    zrArcViewShapeReader(const zrArcViewShapeReader&) = delete;
    zrArcViewShapeReader& operator=(const zrArcViewShapeReader&) = delete;

    /// Reads the header and every record of `file` (the stored name when null)
    /// and appends the shapes to those held.
    void ReadShapes(char* file);
    /// Reads the header from a stream opened for binary input.
    void PrepareToReadShapes(ifstream& istr);
    /// Reads arc records up to the end of the stream.
    void ReadArcs(ifstream& istr);
    /// Reads polygon records up to the end of the stream.
    void ReadPolygons(ifstream& istr);
    /// Reads at most one polygon record.
    void ReadPolygon(ifstream& istr);
    /// Reads nothing: point records are not read (the read status says so).
    void ReadPoints(ifstream& istr);

    /// Writes the header and every shape to `file` (the stored name when null);
    /// the header's file length and each record's content length are those of
    /// the bytes written.
    void WriteShapes(char* file);
    /// Writes every shape as an arc record.
    void WriteArcs(ofstream& ostr);
    /// Writes every shape as a polygon record (the same bytes as WriteArcs).
    void WritePolygons(ofstream& ostr);
    /// Writes every shape as a polyline record (the same bytes as WriteArcs).
    void WritePolylines(ofstream& ostr);
    /// Writes nothing: point records are not written.
    void WritePoints(ofstream& ostr);

    /// Appends a shape; the reader takes ownership.
    void AddShape(zrArcViewShape* NewShape);
    /// Deletes all shapes held, leaving none.
    void DeleteShapes();

    /// Projects every point onto a flat surface from the header box's top-left
    /// corner, scaled so that the box spans `Extent`.
    void ProjectShapesToSurface(double Extent);
    /// Projects one point onto the surface from the box's top-left corner, unscaled.
    void ProjectPointToSurface(zrArcViewPoint& p);
    /// Projects every point around a centre at a scale.
    void ProjectShapesToScale(TPoint CenterPoint, zrArcViewPoint CenterLatLong, float latScale,
                              short YDirection);
    /// Projects one point as ProjectShapesToScale does.
    void ProjectPointToScale(zrArcViewPoint& p, TPoint CenterPoint, zrArcViewPoint CenterLatLong,
                             float LatScale, float LongScale, short YDirection);

    /// How many shapes are held.
    long GetNumShapes() const { return NumShapes; }
    /// The stored file name, or null.
    const char* GetFileName() const { return FileName; }
    /// The header's box as last read.
    const zrDoubleRect& GetBoundingBox() const { return BoundingBox; }
    /// The array of shapes, or null when there are none.
    zrArcViewShape** GetShapes2() const { return Shapes2; }
    /// Entry i, or null for an index outside 0 .. NumShapes - 1.
    zrArcViewShape* GetShape2(int i) const {
        return i >= 0 && i < NumShapes ? Shapes2[i] : nullptr;
    }
    /// The header's shape type as last read.
    long GetShapeType() const { return ShapeType; }
    /// The header's file code as last read.
    long GetFileCode() const { return FileCode; }
    /// The header's file length (16-bit words) as last read.
    long GetFileLength() const { return FileLength; }
    /// The header's version as last read.
    long GetFileVersion() const { return FileVersion; }
    /// The scale set by ProjectShapesToSurface (1.0 before).
    double GetExtentFactor() const { return ExtentFactor; }
    /// Why the last ReadShapes, PrepareToReadShapes, Read* call or (on the
    /// every-type reader of shpany.h) ReadAnyShapes stopped.
    const zrShapeReadStatus& GetReadStatus() const { return ReadStatus_; }
    /// Whether the last WriteShapes opened its file, wrote every byte and closed it cleanly.
    bool GetWriteComplete() const { return WriteComplete_; }

  protected:
    char* FileName;            ///< the name given, copied; null without one
    long FileCode;             ///< the header's file code
    long FileLength;           ///< the header's file length (in words of 2 bytes), as read
    long FileVersion;          ///< the header's version
    zrDoubleRect BoundingBox;  ///< the header's box
    double ExtentFactor;       ///< the scale of the last ProjectShapesToSurface
    long ShapeType;            ///< the header's shape type
    long NumShapes;            ///< how many entries Shapes2 has
    zrArcViewShape** Shapes2;  ///< the shapes in file order, owned by the reader

  private:
    // The every-type reader opens, reads the header and reads the records
    // through the same steps.
    friend class zrArcViewAnyShapeReader;
    bool OpenToRead(char* file, ifstream& istr, std::unique_ptr<char[]>& buffer);
    bool ReadHeader(ifstream& istr, unsigned char* header);
    void ReserveForFile(ifstream& istr);
    // Reads records, keeping null records and those of type `keeps` (arc and
    // polygon records both for zrShapeNull) as shapes of the family `madeAs`;
    // whether every shape kept holds all of its record's bytes.
    bool ReadRecords(ifstream& istr, bool justOne, zrShapeFamily madeAs, long keeps);
    void WriteRecords(ofstream& ostr);

    // Spare room at the end of Shapes2, so that appending stays linear. It is
    // trusted only while Shapes2 is the array it was counted for.
    long Capacity_;
    zrArcViewShape** CapacityOf_;
    zrShapeReadStatus ReadStatus_;
    bool WriteComplete_;
};

/// Whether the shape classes take every block from the global heap from now
/// on (off at start), for a program that replaces the global allocation
/// functions to count or fail every allocation. Blocks made before a change
/// are deleted correctly after it.
ZRAVSHP_EXPORT void zrShapeBlocksFromGlobalHeap(bool on);

/// A new reader for `filename`; nothing is read yet. Null when out of memory.
ZRAVSHP_EXPORT zrArcViewShapeReader* CreateArcViewShapeReader(char* filename);
/// Destroys a reader made by CreateArcViewShapeReader; null does nothing.
ZRAVSHP_EXPORT void DeleteShapeReader(zrArcViewShapeReader* sr);

// Little-endian (>>, <<) and big-endian (>>=, <<=) moves of the file's values.
// Integers take 4 bytes in the file.

/// Reads a 4-byte little-endian integer.
ZRAVSHP_EXPORT ifstream& operator>>(ifstream& istr, long& val);
/// Writes a 4-byte little-endian integer.
ZRAVSHP_EXPORT ofstream& operator<<(ofstream& ostr, long& val);
/// Reads a 4-byte big-endian integer.
ZRAVSHP_EXPORT ifstream& operator>>=(ifstream& istr, long& val);
/// Writes a 4-byte big-endian integer.
ZRAVSHP_EXPORT ofstream& operator<<=(ofstream& ostr, long& val);
/// Reads a little-endian double.
ZRAVSHP_EXPORT ifstream& operator>>(ifstream& istr, double& val);
/// Writes a little-endian double.
ZRAVSHP_EXPORT ofstream& operator<<(ofstream& ostr, double& val);
/// Reads a big-endian double.
ZRAVSHP_EXPORT ifstream& operator>>=(ifstream& istr, double& val);
/// Writes a big-endian double.
ZRAVSHP_EXPORT ofstream& operator<<=(ofstream& ostr, double& val);
/// Reads a box: x minimum, y minimum, x maximum, y maximum.
ZRAVSHP_EXPORT ifstream& operator>>(ifstream& istr, zrDoubleRect& rect);
/// Writes a box in the order the reading operator takes.
ZRAVSHP_EXPORT ofstream& operator<<(ofstream& ostr, zrDoubleRect& rect);
/// Reads a point, x then y.
ZRAVSHP_EXPORT ifstream& operator>>(ifstream& istr, zrArcViewPoint& p);
/// Writes a point, x then y.
ZRAVSHP_EXPORT ofstream& operator<<(ofstream& ostr, zrArcViewPoint& p);
/// Reads a point shape's point.
ZRAVSHP_EXPORT ifstream& operator>>(ifstream& istr, zrArcViewPointShape& shape);
/// Writes a point shape's point.
ZRAVSHP_EXPORT ofstream& operator<<(ofstream& ostr, zrArcViewPointShape& shape);
/// Reads a record after its record number: content length (big-endian) and
/// content. A damaged record leaves the shape unchanged and sets the failbit.
ZRAVSHP_EXPORT ifstream& operator>>(ifstream& istr, zrArcViewArcShape& shape);
/// Writes a record after its record number, with the content length of the
/// bytes written.
ZRAVSHP_EXPORT ofstream& operator<<(ofstream& ostr, zrArcViewArcShape& shape);
/// Reads a polygon record as the arc shape's operator does.
ZRAVSHP_EXPORT ifstream& operator>>(ifstream& istr, zrArcViewPolygonShape& shape);
/// Writes a polygon record as the arc shape's operator does.
ZRAVSHP_EXPORT ofstream& operator<<(ofstream& ostr, zrArcViewPolygonShape& shape);
