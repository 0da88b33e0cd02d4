#pragma once
// `zrimport check FILE.shp`: what decides whether an import of a shapefile
// will be right, as findings of three levels with their evidence.
//
// - problem: the import would refuse the file or deliver wrong values or a
//   wrong map (a record it cannot read, a table whose records do not match
//   the shapes, plane coordinates without a .prj, texts that do not convert,
//   points outside the header's box, which the map is scaled to);
// - warning: the import is right, but something is off that other programs
//   or a person may trip over (an index that disagrees with the main file,
//   stray bytes the reader passes over, a guessed code page, numeric fields
//   holding texts or overflow marks, rings that are open, short, or wound
//   the wrong way);
// - ok: the thing was looked at and is as it should be.
//
// The findings judge the file as the import treats it: the stops, the
// coordinates step and the code page are the import's own. Their texts are
// for people: control characters escaped, bytes that are not UTF-8 as U+FFFD.
#include <string>
#include <vector>

namespace zrimport {

enum class CheckLevel { Ok, Warning, Problem };

struct Finding {
    CheckLevel Level = CheckLevel::Ok;
    std::string Topic;     // "main file", "index", "table", "field POP", ...
    std::string Text;      // what was found
    std::string Evidence;  // the numbers and places that show it; may be empty
};

struct CheckReport {
    std::string File;
    std::vector<Finding> Findings;
    // True when no finding is a problem.
    bool ImportRight() const;
};

// Checks the shapefile `shp` with its index, table, .cpg and .prj beside it;
// `encoding` and `sourceCrs` are the --encoding and --source-crs the import
// would be given (empty: found from the files).
CheckReport CheckShapefile(const std::string& shp, const std::string& encoding,
                           const std::string& sourceCrs = "");

// A line per finding ("warning  index: ...; evidence: ...") and the verdict.
std::string CheckText(const CheckReport& report);
// The same findings as a JSON document: {"file", "import_right", "findings":
// [{"level", "topic", "text", "evidence"}]}.
std::string CheckJson(const CheckReport& report);

const char* CheckLevelName(CheckLevel level);

}  // namespace zrimport
