// `zrimport check` run as a user runs it: its lines, exit status and JSON
// in a pipeline.
#include <gtest/gtest.h>

#include <sstream>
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

// A plane file is a warning until its system is named, as the import would
// be given it; a system PROJ does not read is a wrong command line.
TEST(ZrimportCheck, SourceCrs_NamesThePlaneFilesSystem) {
    struct Case {
        const char* options;
        int status;
        const char* line;
    };
    const Case cases[] = {
        {"", 0, "warning  coordinates: plane coordinates with no coordinate system"},
        {" --source-crs EPSG:32633", 0,
         "ok       coordinates: plane coordinates, converted to longitude and latitude on import "
         "[--source-crs EPSG:32633;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const ToolRun run = Zrimport(std::string("check tools/real/fylk-val.shp") + c.options);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.out.find(c.line), std::string::npos) << run.out;
    }
    const ToolRun wrong = Zrimport("check tools/real/fylk-val.shp --source-crs EPSG:999999");
    EXPECT_EQ(wrong.status, 2);
    EXPECT_NE(wrong.err.find("--source-crs 'EPSG:999999' is not understood"), std::string::npos)
        << wrong.err;
    EXPECT_EQ(wrong.out, "");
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

// A file the import refuses is a problem to the check, one it imports is
// not: stray bytes after the last record and plane coordinates without a
// .prj are judged by the import's own reading and coordinates step.
TEST(ZrimportCheck, StrayBytesAndPlaneCoordinates_JudgedAsTheImportTreatsThem) {
    struct Case {
        const char* file;
        const char* topic;
        const char* evidence;
    };
    const Case cases[] = {
        {"tools/check/stray.shp", "stray bytes", "from byte offset 372 to the end (377 bytes)"},
        {"tools/check/plane.shp", "coordinates", "x 470000 to 471000, y 6200000 to 6201000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const ToolRun import = Zrimport(std::string("import ") + c.file);
        const ToolRun check = Zrimport(std::string("check ") + c.file);
        std::istringstream lines(check.out);
        std::string level;
        for (std::string line; std::getline(lines, line);)
            if (line.find(std::string(" ") + c.topic + ": ") != std::string::npos &&
                line.find(c.evidence) != std::string::npos)
                level = line.substr(0, line.find(' '));
        EXPECT_EQ(level == "problem", import.status != 0) << import.err << check.out;
        EXPECT_EQ(check.status == 0, import.status == 0) << import.err << check.out;
        EXPECT_NE(level, "") << check.out;
    }
}

}  // namespace
