#pragma once
// Reading a shapefile's main file for the tool: the checks before opening,
// the library's reader, the record walk over the record headers and where
// reading stopped when the library did not read every record.
//
// Arc and polygon files are read by zrArcViewShapeReader::ReadShapes, as
// the application's import reads them; files of the other types (points,
// multipoints, Z and M types, multipatches) by the every-type reading of the
// same reader.
#include <cstdint>
#include <memory>
#include <string>

#include "outcome.h"
#include "shpany.h"
#include "shpread.h"

namespace zrimport {

// "polygon (shape type 5)": the name zrShapeTypeName gives, and the number.
std::string ShapeTypeLabel(long type);
// The types of the format, which the tool reads.
bool IsReadType(long type);
// The types ReadShapes reads: arc and polygon.
bool IsArcOrPolygonType(long type);

// Why `path` cannot be read as an input file (missing, a folder, a FIFO, a
// device, not readable), or empty. Never blocks: a FIFO is refused before it
// is opened for reading.
std::string InputProblem(const std::string& path);

// The records of a main file found by following the record headers from the
// end of the file header, without reading the contents.
struct RecordWalk {
    unsigned long Records = 0;     // whole records, each wholly inside the file
    bool Complete = false;         // the last record ends where the file ends
    std::uint64_t StopOffset = 0;  // where the walk stopped when not complete
    std::string Stop;              // why it stopped there
};
RecordWalk WalkRecords(const std::string& path);

// Where the library's reading stopped short of the file's records.
struct ReadStop {
    bool Stopped = false;
    // The number in the record header where reading stopped; 0 when there
    // is no whole header there, or it holds no number above 0.
    unsigned long RecordNumber = 0;
    std::uint64_t ByteOffset = 0;  // where that record's header starts
    std::string Why;
};

// Bytes after the last whole record that make no record: fewer than a record
// header, or a last header whose content runs past the end of the file.
// Every record before them was read; import and copy leave them out with a
// warning, as the field's other readers do.
struct StrayTail {
    bool Present = false;
    std::uint64_t ByteOffset = 0;  // where they start
    std::uint64_t Bytes = 0;       // how many, to the end of the file
    unsigned long Records = 0;     // whole records before them
};

struct ShapeCounts {
    long Parts = 0;
    long Points = 0;
    long Nulls = 0;
    long WithZ = 0;  // shapes carrying Z values
    long WithM = 0;  // shapes carrying M values
};
ShapeCounts CountShapes(const zrArcViewShapeReader& reader);

struct ShapeFile {
    std::string Path;
    std::unique_ptr<zrArcViewAnyShapeReader, void (*)(zrArcViewShapeReader*)> Reader{
        nullptr, DeleteShapeReader};
    long Type = 0;         // the shape type the header states
    bool AnyType = false;  // read by the every-type reading
    std::uintmax_t Size = 0;
    RecordWalk Walk;
    ReadStop Stop;  // not Stopped when only a stray tail was left unread
    StrayTail Tail;
    ShapeCounts Counts;
};

// Opens and reads the shapefile; fails with kExitFile when it cannot be read
// at all (no file, not a shapefile).
Outcome ReadShapefile(const std::string& path, ShapeFile& file);

// Why import and copy cannot use a file that was read (kExitFile): its type
// is not read, or reading stopped before the last record. Done when every
// record was read.
Outcome UnusableReason(const ShapeFile& file);

// "reading stopped at record 4 (byte offset 1236): <why>; 3 of 6 records read";
// without a record number where no whole record header gives one.
std::string StopText(const ShapeFile& file);

// The warning for a stray tail, or "" when there is none: "f.shp: 5 bytes
// after the last whole record (byte offset 1164 to the end of the file) are
// not a record and were left out; 6 records read".
std::string TailWarning(const ShapeFile& file);

}  // namespace zrimport
