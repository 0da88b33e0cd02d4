#pragma once
// The tool's commands, each one the steps of its job. They
// print their results through the checked standard output, their summary
// and problems on standard error, and return the exit status.
#include <string>

#include "cli.h"

namespace zrimport {

int RunInfo(const std::string& path);
// `path` is a table or the shapefile beside it.
int RunFields(const std::string& path, const std::string& encoding);
int RunImport(const ImportOptions& o);
// The findings of `check`; exit 1 when one would make the import wrong.
int RunCheck(const std::string& path, const std::string& encoding, const std::string& sourceCrs,
             bool json);
// Refuses a copy onto its own input before reading anything. `wait`: wait
// for another run writing the same target, else refuse at once.
int RunCopy(const std::string& from, const std::string& to, bool wait);
// Completes what a stopped run left of the output `path` (OUT.shp: the
// copy's set).
int RunRecover(const std::string& path);

}  // namespace zrimport
