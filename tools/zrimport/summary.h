#pragma once
// The texts the tool prints about its work: the lines of `info` and `fields`
// on standard output, and the import's summary on standard error.
#include <string>
#include <vector>

#include "shapes.h"
#include "table.h"

namespace zrimport {

// What `info` prints: the header, the counts of what was read and the
// records the file holds by its record headers.
std::string InfoText(const ShapeFile& file);
// The line for standard error after `info`: a file that is damaged or whose
// type is not read; else empty.
std::string InfoWarning(const ShapeFile& file);

// What `fields` prints. `codePage` says which code page and where it came
// from; `fieldNames` are the field names already in UTF-8.
std::string FieldsText(const std::string& path, const TableHeader& table,
                       const std::vector<std::string>& fieldNames, const std::string& codePage);

// The import's summary, one line each, printed with "zrimport: " before them.
struct ImportSummary {
    std::string Shapefile;
    long ShapeType = 0;
    long Shapes = 0;
    ShapeCounts Counts;
    double BoxLeft = 0, BoxRight = 0, BoxBottom = 0, BoxTop = 0;
    double ExtLeft = 0, ExtRight = 0, ExtTop = 0, ExtBottom = 0;
    int MapObjects = 0;
    bool TableRead = false;
    std::string Table;
    unsigned long Records = 0;  // physical records
    unsigned long Assigned = 0;
    unsigned long Coefficients = 0;
    unsigned long Deleted = 0;        // deleted records of the table
    unsigned long ShapesLeftOff = 0;  // shapes of deleted records, not drawn
    unsigned long Nuls = 0;           // NUL bytes inside values, shown as U+FFFD
    std::vector<std::string> Notes;   // code page, reprojection, colouring, ...
};
std::vector<std::string> SummaryLines(const ImportSummary& s);

}  // namespace zrimport
