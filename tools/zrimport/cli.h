#pragma once
// The tool's command line: commands, options and their checks, parsed with
// CLI11. Parsing prints nothing; the caller writes the texts it returns.
#include <string>
#include <utility>
#include <vector>

#include "outcome.h"

namespace zrimport {

// The choice of the field matching dialog that stores nothing.
constexpr const char* kNoChoice = "(none)";

// The bounds of --extent and --scale, within which the drawing stays finite
// and can be read.
constexpr double kMinExtent = 10, kMaxExtent = 100000;
constexpr double kMinScale = 1e-6, kMaxScale = 1e9;

enum class Command {
    Info,
    Fields,
    Import,
    Copy,
    Recover,
    Check,
    Help,   // Text (the help or the version) goes to standard output
    Usage,  // no command given: Text (the help) goes to standard error, status 2
};

struct ImportOptions {
    std::string Shapefile;
    std::string Table;  // the attribute table; the one beside the shapefile when not given
    std::vector<std::string> Coefficients;
    std::vector<std::pair<std::string, std::string>> Assignments;  // field, coefficient
    double Extent = 1000;
    bool ToScale = false;
    double LatScale = 0;
    double CenterLon = 0, CenterLat = 0;
    int OriginX = 0, OriginY = 0;
    std::string SourceCrs;  // the file's coordinate system as the user names it; empty: none
    std::string Svg;        // "-": standard output
    std::string Csv;        // empty or "-": standard output
    std::string ColorBy;
    std::string Encoding;         // the table's code page as the user names it; empty: found
    bool Show = false;            // the field matching dialog on screen for the person to answer
    bool NoWait = false;          // refuse, rather than wait, when another run writes an output
    bool MatchNames = false;      // coefficients picked for the fields of their name
    std::string SaveAssignments;  // where the choices made are saved; empty: not saved
    std::string ReplayedAssignments;  // a saved file replayed in the dialog; empty: none
    bool Partial = false;             // a replay goes on with the choices that fit
};

struct CommandLine {
    zrimport::Command Command = zrimport::Command::Info;
    // info, fields, recover: the file; copy: the input and the output.
    std::string Input;
    std::string Output;
    ImportOptions Import;  // also the --encoding of fields check and the --no-wait of copy
    bool Json = false;     // check: the findings as JSON
    std::string Text;      // Help, Usage
};

// Fills `line` with what to do. A mistake fails with kExitUsage, the reason
// and a pointer to the help.
Outcome ParseCommandLine(int argc, const char* const* argv, CommandLine& line);

// The table beside a shapefile: the same name with ".dbf", or ".DBF" when
// only that exists.
std::string TableBeside(const std::string& shapefile);

}  // namespace zrimport
