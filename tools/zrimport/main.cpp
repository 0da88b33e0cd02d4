// zrimport: the command-line face of the shapefile library.
//
//   zrimport info <file.shp>              header, counts and records of a main file
//   zrimport fields <file.dbf|file.shp>   the fields, counts and code page of a table
//   zrimport import <file.shp> [options]  the whole import: shapes, projection, map
//                                         objects, attribute values; SVG and CSV out
//   zrimport copy <in.shp> <out.shp>      read a shapefile and write it back
//   zrimport recover <out.shp>            complete what a stopped run left of an output
//   zrimport check <file.shp> [--json]    whether an import of the file will be right
//
// The import runs the application's path through the libraries: the shape
// reader, a projection, one map object per part in a map window, then the
// attribute reader, whose field matching dialog is answered by a scripted user
// who picks the --assign choices in the dialog's grid and presses OK.
//
// Results go to stdout or the named files; the summary and problems go to
// stderr. Exit status: 0 done, 1 a file that cannot be used (or too little
// memory for it), 2 a wrong command line (unknown option, field or
// coefficient).
#include <cstdio>
#include <new>
#include <string>

#include "cli.h"
#include "import.h"
#include "outfile.h"

namespace {

using namespace zrimport;

int Run(const CommandLine& line) {
    switch (line.Command) {
        case Command::Info:
            return RunInfo(line.Input);
        case Command::Fields:
            return RunFields(line.Input, line.Import.Encoding);
        case Command::Import:
            return RunImport(line.Import);
        case Command::Copy:
            return RunCopy(line.Input, line.Output, !line.Import.NoWait);
        case Command::Recover:
            return RunRecover(line.Input);
        case Command::Check:
            return RunCheck(line.Input, line.Import.Encoding, line.Import.SourceCrs, line.Json);
        case Command::Help:
            WriteStdout(line.Text);
            return kExitDone;
        case Command::Usage:
            std::fputs(line.Text.c_str(), stderr);
            return kExitUsage;
    }
    return kExitDone;
}

}  // namespace

int main(int argc, char** argv) {
    IgnoreFileSizeSignal();
    CommandLine line;
    const Outcome parsed = ParseCommandLine(argc, argv, line);
    int status = kExitDone;
    try {
        status = parsed.Failed() ? Print(parsed) : Run(line);
    } catch (const std::bad_alloc&) {
        // Unwound: the temporary files and locks of unfinished outputs are gone.
        status =
            Print(Fail(kExitFile, "out of memory; an output not said to be written is unchanged"));
    }
    const std::string error = FinishStdout();
    if (!error.empty()) return Print(Fail(kExitFile, error));
    return status;
}
