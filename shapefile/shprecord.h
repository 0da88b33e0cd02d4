#pragma once
// The one place where a record's content becomes a shape, for both shape
// readers (ReadShapes and its record readers, and ReadAnyShapes). A reading
// differs from another only in the rule it passes: which record types it
// keeps, and which class a null, arc or polygon record becomes.
//
// The record rules, whatever the type: the record is as long as its content
// length says, and bytes past what its counts need are passed over; points
// ahead of a record's first part belong to no part and are dropped, the part
// starts then counting from the first point kept (Z and M likewise); a
// content length of 0 is a null record. An arc or polygon shape's
// ContentLength is that of the record the writer makes of it, so that what
// was kept writes back readable; every other shape keeps its record's own.
#include <cstdint>
#include <memory>

#include "shpread.h"

namespace zrshp {

using Reason = zrShapeReadStatus::Reason;

// One record's content, its shape type first, held in memory.
struct Content {
    const unsigned char* Bytes;
    std::uint64_t Size;
};

struct RecordRule {
    // The class of null records and of arc and polygon records: Point,
    // MultiPoint, Arc or Polygon.
    zrShapeFamily MadeAs;
    // The record type kept besides null; zrShapeNull keeps arc and polygon
    // records both, as the record readers of shpread.h do.
    long Keeps;
};

struct Parsed {
    Reason Why = Reason::Complete;
    // The record's own shape type, once read.
    long Type = zrShapeNull;
    // Whether the shape holds every byte of the record, so that the writer
    // makes the same record again.
    bool AsRead = true;
};

// The shape of one record whose content length is `words` 16-bit words; `c`
// holds those bytes (none for a length of 0). `out` is set only when the
// record is sound. Throws std::bad_alloc.
Parsed ParseRecord(const Content& c, long words, const RecordRule& rule,
                   std::unique_ptr<zrArcViewShape>& out);

}  // namespace zrshp
