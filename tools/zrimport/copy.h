#pragma once
// The copy command: a shapefile read by the library, written back as a
// complete set of files that other readers open.
//
//   copy IN OUT  writes OUT.shp (or OUT itself when it ends in .shp, in any
//                case), its index OUT.shx, and copies of the .dbf, .prj and
//                .cpg found beside IN (lower- or upper-case), each named with
//                OUT's base name and an extension in the case of OUT's
//                (upper-case for OUT.SHP, else lower-case).
//
// All files are written as outfile.h writes, and put in place together as
// one set (outset.h) only when every one of them is complete: a failure
// before the renames leaves all old files as they were, and a run stopped
// during them is completed by the next run on the target. The main file is read back after writing:
// its header's file length and every record's content length are made to match the bytes written,
// and the index is computed from those records.
#include <functional>
#include <string>
#include <vector>

#include "outcome.h"

class zrArcViewShapeReader;

namespace zrimport {

// The files of one copy.
struct CopyFiles {
    std::string MainOut;   // OUT.shp
    std::string IndexOut;  // OUT.shx
    // Side files that exist beside the input and where their copies go.
    std::vector<std::pair<std::string, std::string>> Side;  // from, to
    // Every input file that exists (main, index and side files), for the
    // check against the outputs.
    std::vector<std::string> Inputs;
    // Every output name that may be written or removed.
    std::vector<std::string> Outputs;
};

// The names of the copy of `from` to `to`; looks only at which files exist.
CopyFiles PlanCopy(const std::string& from, const std::string& to);

// Refuses with kExitUsage when any output would be one of the input's files:
// the same path, or the same file through a symlink or a hard link (device
// and inode compared). Call it before reading the input; CopyShapefile calls
// it again.
Outcome CheckCopyPaths(const std::string& from, const std::string& to);

// How a copy meets another run on the same target.
struct CopyOptions {
    bool Wait = true;  // wait for it; else refuse at once
    // Told once, at once, when the copy waits.
    std::function<void(const std::string&)> Waiting;
};

// Writes the copy of the shapes `reader` read from `from`: done with what
// was written and verified as the message and notes after it, or kExitFile
// when a file could not be read or written. Only polygon and arc files are
// copied (kExitFile for other types, nothing written). The
// shapes are tidied for writing: each record's content length becomes the
// length of its content, and part starts count only the points written.
// Side files of the output that the input does not have (left by an earlier
// copy) are removed, so that they cannot describe the new shapes wrongly.
Outcome CopyShapefile(zrArcViewShapeReader& reader, const std::string& from, const std::string& to,
                      const CopyOptions& options = {});

}  // namespace zrimport
