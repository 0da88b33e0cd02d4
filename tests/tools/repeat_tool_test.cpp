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

// Runs the built program as a process of its own, so the tests see its real exit status and both
// output streams.
ToolRun Zrimport(const std::string& args) { return zrtest::RunTool(ZRIMPORT_PATH, args); }

const char* const kCoefs = "import sample/regions.shp --coef Name,Area,Population ";

// The CSV's rows with each coefficient's value of the first record.
std::string FirstRow(const std::string& csv) {
    // Skips the header line and returns the next one without its line end. For "ID,Name\n1,N\n"
    // the first line end is at 7 and the second at 11, so 11 - 7 - 1 = 3 characters are taken:
    // "1,N". If the last line end is missing, the count becomes huge and substr stops at the end
    // of the text.
    const size_t a = csv.find('\n');
    return a == std::string::npos ? "" : csv.substr(a + 1, csv.find('\n', a + 1) - a - 1);
}

TEST(ZrimportMatchNames, Sample_NamesMatchedAssignWins) {
    struct Case {
        const char* options;
        const char* firstRow;
    };
    // Population has no field of the same name, since POP is not a match, so its column stays
    // empty unless --assign fills it. With AREA=Population the field AREA is taken: Area is left
    // empty and 10520.75 moves to the last column. With POP=Area the given field wins over the
    // matching name AREA, so Area shows 182300.
    const Case cases[] = {
        {"--match-names", "1,Nordwald,10520.75,"},
        {"--match-names --assign POP=Population", "1,Nordwald,10520.75,182300"},
        {"--match-names --assign AREA=Population", "1,Nordwald,,10520.75"},
        {"--match-names --assign POP=Area", "1,Nordwald,182300,"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const ToolRun run = Zrimport(std::string(kCoefs) + c.options);
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(FirstRow(run.out), c.firstRow) << run.out;
    }
}

TEST(ZrimportAssignments, SavedAndReplayed_SameRenamedRetypedMissing) {
    zrtest::TempDir dir;
    const std::string saved = dir.File("regions.txt");
    ToolRun run = Zrimport(std::string(kCoefs) +
                           "--assign NAME=Name --assign AREA=Area --assign POP=Population "
                           "--save-assignments " +
                           saved);
    // The cases below replay this file, so there is no point in going on without it.
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("zrimport: wrote " + saved), std::string::npos) << run.err;
    const std::string text = zrtest::ReadFileText(saved);
    // One line a choice, with tabs between coefficient, field, type, width and decimals. The
    // leading line end makes sure that "Name" starts a line.
    EXPECT_NE(text.find("\nName\tNAME\tC\t20\t0\nArea\tAREA\tN\t10\t2\nPopulation\tPOP\tN\t9\t0\n"),
              std::string::npos)
        << text;
    // The output with the choices given by hand, which the replay on the unchanged table must
    // reproduce exactly.
    const std::string full = run.out;

    struct Case {
        const char* table;
        int status;
        std::vector<const char*> err;  // parts of standard error
        // With --partial a choice that does not fit leaves its own column empty and the others
        // filled: the renamed POP empties the last column, while a retyped or missing AREA empties
        // the middle one.
        const char* partialRow;        // the first row with --partial
    };
    const Case cases[] = {
        {"sample/regions.dbf", 0, {}, "1,Nordwald,10520.75,182300"},
        {"tools/assignments/renamed.dbf",
         1,
         {"1 of 3 saved choices do not fit tools/assignments/renamed.dbf:\n",
          "zrimport:   field POP of coefficient Population (was POP N 9 0) is missing; INHAB N 9 "
          "0 is new and of the same type and width: renamed? (write INHAB in the file, or "
          "--assign INHAB=Population)\n"},
         "1,Nordwald,10520.75,"},
        {"tools/assignments/retyped.dbf",
         1,
         {"zrimport:   field AREA of coefficient Area is retyped: was AREA N 10 2, is AREA C 10 "
          "0 now\n"},
         "1,Nordwald,,182300"},
        {"tools/assignments/missing.dbf",
         1,
         {"zrimport:   field AREA of coefficient Area (was AREA N 10 2) is missing\n"},
         "1,Nordwald,,182300"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.table);
        // Both outputs go into the folder of the saved choices, so that one listing of it shows
        // whether a refused run left anything behind.
        const std::string csv = dir.File("out.csv"), svg = dir.File("out.svg");
        run = Zrimport(std::string(kCoefs) + "--dbf " + c.table + " --assignments " + saved +
                       " --csv " + csv + " --svg " + svg);
        EXPECT_EQ(run.status, c.status) << run.err;
        for (const char* part : c.err) EXPECT_NE(run.err.find(part), std::string::npos) << run.err;
        if (c.status != 0) {
            EXPECT_NE(run.err.find("nothing was written; mend the file, or give --show to choose "
                                   "on screen or --partial to import with the choices that fit"),
                      std::string::npos)
                << run.err;
            // Nothing but the saved choices may be there: no CSV, no SVG, and no temporary or lock
            // file either.
            EXPECT_EQ(zrtest::FolderNames(dir.Path()), std::vector<std::string>{"regions.txt"});
        } else {
            EXPECT_EQ(zrtest::ReadFileText(csv), full);
        }
        // Without --csv the table goes to standard output, where FirstRow reads it.
        run = Zrimport(std::string(kCoefs) + "--dbf " + c.table + " --assignments " + saved +
                       " --partial");
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(FirstRow(run.out), c.partialRow) << run.out;
        if (c.status != 0) {
            EXPECT_NE(run.err.find("(left out)"), std::string::npos) << run.err;
        }
        // The next case lists the folder and expects regions.txt alone, so the files of a
        // successful run have to go first. Removing a file that does not exist is not an error, as
        // after a refused run.
        std::filesystem::remove(csv);
        std::filesystem::remove(svg);
    }
}

TEST(ZrimportAssignments, BadFileOrUse_Refused) {
    zrtest::TempDir dir;
    zrtest::WriteFileBytes(dir.File("bad.txt"), {'A', 'r', 'e', 'a', '\n'});
    zrtest::WriteFileBytes(dir.File("huge.txt"), {});
    // resize_file needs a file that exists, hence the empty one written before. It grows to 32 MiB
    // (32 * 1048576 bytes) without the test having to write them.
    std::filesystem::resize_file(dir.File("huge.txt"), 32u << 20);
    struct Case {
        // Strings rather than char pointers, because the texts are put together from the folder's
        // name at run time and pointers into those temporaries would dangle.
        std::string options;
        // 1 when the file of choices cannot be used, 2 when the options themselves do not go
        // together.
        int status;
        std::string err;
    };
    const Case cases[] = {
        {"--assignments " + dir.File("bad.txt"), 1,
         dir.File("bad.txt") + ": line 1: expected coefficient, field, type, width and decimals, "
                               "found 1 column"},
        {"--assignments " + dir.File("none.txt"), 1, "cannot open '" + dir.File("none.txt")},
        {"--assignments " + dir.File("huge.txt"), 1,
         "'" + dir.File("huge.txt") + "' is too large for a file of saved choices"},
        {"--assignments " + dir.Path(), 1, "is a folder, not a file"},
        {"--partial", 2, "--partial requires --assignments"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        const ToolRun run = Zrimport(std::string(kCoefs) + c.options);
        EXPECT_EQ(run.status, c.status) << run.err;
        EXPECT_NE(run.err.find(c.err), std::string::npos) << run.err;
        EXPECT_EQ(run.out, "");
    }
    // Options that need the coefficients, given without them.
    for (const char* options : {"--match-names", "--save-assignments x.txt",
                                "--assignments x.txt", "--assignments x.txt --partial"}) {
        SCOPED_TRACE(options);
        // The test does not make x.txt: the refusal has to come from the options alone, before any
        // file is opened.
        const ToolRun run = Zrimport(std::string("import sample/regions.shp ") + options);
        EXPECT_EQ(run.status, 2) << run.err;
        EXPECT_NE(run.err.find("requires --coef"), std::string::npos) << run.err;
    }
}

}  // namespace
