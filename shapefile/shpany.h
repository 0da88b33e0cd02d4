#pragma once
/// @file
/// Main files of every shape type: points, multipoints, polylines, polygons
/// and multipatches, with or without Z and M, read into the shape objects of
/// shpread.h so that the projections and map objects work on them.
///
/// Choices of this reader:
/// - Shapes are made of the x and y of each record: points (1, 11, 21) as
///   point shapes; polylines (3, 13, 23) as arc shapes; polygons (5, 15, 25)
///   and multipatches (31) as polygon shapes; multipoints (8, 18, 28) as arc
///   shapes of one part holding every point (zrArcViewMultiPointShape), to be
///   drawn as markers, not as lines. One shape per record, in file order.
/// - The reader's `GetShapeType()` is the kind the shapes were made as (1, 3
///   or 5; 3 for multipoints), so that the projections treat them as such;
///   `GetFileShapeType()` is the type the header states.
/// - Records are parsed by the same rules as `ReadShapes` parses them, so an
///   arc or polygon record gives the same shape through either: bytes inside
///   the content length past what the counts need are passed over, points
///   ahead of the first part are dropped (part starts count from the first
///   point kept), a content length of 0 is a null record. Each shape's
///   `ShapeType` is its record's own; its `ContentLength` too, except that an
///   arc or polygon shape (3, 5) has the length of the record it writes as.
/// - Z and M values stay on the shape (zrArcViewMeasures, reached through
///   `GetMeasures`), one value per point of the shape. M is optional in the
///   file: a record that ends after its Z values has no M. Values below
///   -1e38 stand for "no measure" and are kept as read.
/// - A multipatch's triangle strips and fans become the closed outline of
///   their triangles; its rings are kept as they are. Its Z and M values
///   follow the outline's points.
/// - A null record keeps its row: an empty shape of the file's kind with
///   `ShapeType` 0 (a point shape at 0, 0 in a point file).
/// - Reading stops before the first damaged record (cut short, a length too
///   small for its type's fixed fields, counts needing more bytes than its
///   length, part starts out of order, a type that is neither null nor the
///   file's) and keeps the shapes read before it; `GetReadStatus()` tells
///   why, with the record's place in the file and its byte offset.
/// - `WriteShapes` writes only arc and polygon records back as they were read;
///   `CanWriteShapes()` says whether the shapes held are such.
/// - The projections move x and y alone; Z and M stay as read.
/// - `ReadShapes` and the record readers of zrArcViewShapeReader work on this
///   reader unchanged; only `ReadAnyShapes` reads the other types.
/// - `ReadAnyShapes` appends, as `ReadShapes` does: `DeleteShapes` first to
///   read a file on its own.
#include "pointobj.h"
#include "shpread.h"

/// The Z and M values of one shape, one per point of the shape.
class ZRAVSHP_EXPORT zrArcViewMeasures {
  public:
    zrArcViewMeasures() = default;
    ~zrArcViewMeasures();
    zrArcViewMeasures(const zrArcViewMeasures&) = delete;
    zrArcViewMeasures& operator=(const zrArcViewMeasures&) = delete;

    /// Whether the shape carries Z values.
    bool HasZ() const { return Z != nullptr; }
    /// Whether the shape carries M values.
    bool HasM() const { return M != nullptr; }
    /// Whether `m` is the file's "no measure" value (anything below -1e38).
    static bool IsNoMeasure(double m) { return m < -1e38; }

    /// Number of entries of Z and of M: the shape's point count.
    long NumValues = 0;
    /// The record's smallest Z as stored.
    double ZMin = 0;
    /// The record's largest Z as stored.
    double ZMax = 0;
    /// Z of each point in the order of the shape's points; null without Z.
    double* Z = nullptr;
    /// The record's smallest M as stored.
    double MMin = 0;
    /// The record's largest M as stored.
    double MMax = 0;
    /// M of each point in the order of the shape's points; null without M.
    double* M = nullptr;
};

/// A point with its Z and M (types 11 and 21).
class ZRAVSHP_EXPORT zrArcViewPointZMShape : public zrArcViewPointShape, public zrArcViewMeasures {
  public:
    zrArcViewPointZMShape() = default;
    ~zrArcViewPointZMShape() override;
};

/// A multipoint record (8, 18, 28): one part holding every point.
class ZRAVSHP_EXPORT zrArcViewMultiPointShape : public zrArcViewArcShape, public zrArcViewMeasures {
  public:
    zrArcViewMultiPointShape() = default;
    ~zrArcViewMultiPointShape() override;
};

/// A polyline with its Z and M (types 13 and 23).
class ZRAVSHP_EXPORT zrArcViewArcZMShape : public zrArcViewArcShape, public zrArcViewMeasures {
  public:
    zrArcViewArcZMShape() = default;
    ~zrArcViewArcZMShape() override;
};

/// A polygon with its Z and M (types 15 and 25), or a multipatch's outlines (31).
class ZRAVSHP_EXPORT zrArcViewPolygonZMShape : public zrArcViewPolygonShape,
                                               public zrArcViewMeasures {
  public:
    zrArcViewPolygonZMShape() = default;
    ~zrArcViewPolygonZMShape() override;
};

/// The former name of the read status of ReadAnyShapes: both readers now
/// tell why reading stopped through zrShapeReadStatus.
using zrAnyReadStatus = zrShapeReadStatus;

/// A reader of main files of every shape type; a zrArcViewShapeReader too.
class ZRAVSHP_EXPORT zrArcViewAnyShapeReader : public zrArcViewShapeReader {
  public:
    /// An empty reader with no file name.
    zrArcViewAnyShapeReader();
    /// An empty reader keeping a copy of `file` as its name.
    explicit zrArcViewAnyShapeReader(char* file);
    ~zrArcViewAnyShapeReader() override;

    /// Reads the header and every record of `file` (the stored name when null), of any type,
    /// and appends the shapes to those held.
    void ReadAnyShapes(char* file);
    /// The shape type the header states (0 before any header is read).
    long GetFileShapeType() const { return FileShapeType; }
    /// Whether the file's type carries Z values (11, 13, 15, 18, 31).
    bool FileHasZ() const;
    /// Whether the file's type may carry M values (Z types and 21, 23, 25, 28).
    bool FileHasM() const;
    /// The smallest Z the header states.
    double GetZMin() const { return ZMin; }
    /// The largest Z the header states.
    double GetZMax() const { return ZMax; }
    /// The smallest M the header states.
    double GetMMin() const { return MMin; }
    /// The largest M the header states.
    double GetMMax() const { return MMax; }
    /// Why the last read ended: the same status as GetReadStatus().
    const zrShapeReadStatus& GetAnyReadStatus() const { return GetReadStatus(); }
    /// Whether WriteShapes writes back the records held as they were read: an arc or
    /// polygon file (type 3 or 5) whose shapes are all of that kind or null, each
    /// without points ahead of its first part or bytes after its content.
    bool CanWriteShapes() const;
    /// ProjectShapesToSurface, with the extent factor applied to point shapes as well, so
    /// that a point file lands within `Extent` as arcs and polygons do.
    void ProjectAnyShapesToSurface(double Extent);

  protected:
    /// The header's shape type.
    long FileShapeType;
    /// The header's Z and M ranges.
    double ZMin;
    double ZMax;  ///< see ZMin
    double MMin;  ///< see ZMin
    double MMax;  ///< see ZMin

  private:
    bool ReadAnyHeader(ifstream& istr);
    // Whether every shape read since the reader was last empty holds all of
    // its record's bytes.
    bool KeptAsRead_ = true;
};

/// A new zrArcViewAnyShapeReader named `filename`, nothing read yet; null when out of memory.
/// DeleteShapeReader destroys it.
ZRAVSHP_EXPORT zrArcViewAnyShapeReader* CreateArcViewAnyShapeReader(char* filename);

/// The Z and M values of a shape, or null for a shape that has none.
ZRAVSHP_EXPORT const zrArcViewMeasures* GetMeasures(const zrArcViewShape* shape);

/// Number of points of a shape that are drawn as markers: 1 for a point shape that is
/// not null, every point of a multipoint shape, 0 for any other.
ZRAVSHP_EXPORT long GetNumMarkers(const zrArcViewShape* shape);

/// A marker of `radius` units around marker point `point` of `shape` (0 .. GetNumMarkers - 1),
/// or null when there is no such point. The caller owns the result.
ZRAVSHP_EXPORT TPointMarker* CreateVORNMarker(const zrArcViewShape* shape, int point,
                                              TLWindow* AWindow, float radius, Pen* pen,
                                              Brush* brush);
