// Repeatable imports run as a user runs them: --match-names,
// --save-assignments and --assignments on the sample and on tables that
// changed since.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testsupport.h"

namespace {

using zrtest::ToolRun;

ToolRun Zrimport(const std::string& args) { return zrtest::RunTool(ZRIMPORT_PATH, args); }

const char* const kCoefs = "import sample/regions.shp --coef Name,Area,Population ";

// The CSV's rows with each coefficient's value of the first record.
std::string FirstRow(const std::string& csv) {
    const size_t a = csv.find('\n');
    return a == std::string::npos ? "" : csv.substr(a + 1, csv.find('\n', a + 1) - a - 1);
}

TEST(ZrimportMatchNames, Sample_NamesMatchedAssignWins) {
    struct Case {
        const char* options;
        const char* firstRow;
    };
    const Case cases[] = {
        {"--match-names", "1,Nordwald,10520.75,"},
        {"--match-names --assign POP=Population", "1,Nordwald,10520.75,182300"},
        {"--match-names --assign AREA=Population", "1,Nordwald,,10520.75"},
        {"--match-names --assign POP=Area", "1,Nordwald,182300,"},
        {"", "1,,,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const ToolRun run = Zrimport(std::string(kCoefs) + c.options);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(FirstRow(run.out), c.firstRow) << run.out;
    }
}

}  // namespace
