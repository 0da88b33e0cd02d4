// `zrimport check` run as a user runs it: its lines, exit status and JSON
// in a pipeline.
#include <gtest/gtest.h>

#include <string>

#include "testsupport.h"

namespace {

using zrtest::ToolRun;

ToolRun Zrimport(const std::string& args) { return zrtest::RunTool(ZRIMPORT_PATH, args); }

TEST(ZrimportCheck, Files_ExitStatusAndLines) {
    struct Case {
        const char* file;
        int status;
        const char* line;
    };
    const Case cases[] = {
        {"sample/regions.shp", 0, "sample/regions.shp: nothing would make the import wrong\n"},
        {"tools/check/points3d.shp", 0,
         "warning  index: the index lists 8 records where the main file holds 22"},
        {"tools/check/fewer.shp", 1,
         "tools/check/fewer.shp: 1 problem would make the import wrong"},
        {"tools/check/none.shp", 1, "problem  main file: cannot open 'tools/check/none.shp'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const ToolRun run = Zrimport(std::string("check ") + c.file);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.out.find(c.line), std::string::npos) << run.out;
    }
}

TEST(ZrimportCheck, Json_ReadByPythonInAPipeline) {
    const ToolRun run = zrtest::RunTool(
        ZRIMPORT_PATH,
        "check --json tools/check/rings.shp | /usr/bin/python3 -c 'import json,sys\n"
        "d=json.load(sys.stdin)\n"
        "print(d[\"import_right\"], sorted({f[\"level\"] for f in d[\"findings\"]}))\n"
        "print([f[\"evidence\"] for f in d[\"findings\"] if f[\"topic\"] == \"coordinates\"][0])'");
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "False ['ok', 'problem', 'warning']\nrecord 7\n");
}

}  // namespace
