// Runs `zrimport import` and `zrimport copy` as a user would and checks the
// CSV, the SVG picture, the summary and the failures.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "testsupport.h"

#include "zr_version.h"

namespace {

using zrtest::ToolRun;

// Runs the built program with argument strings and judges it from outside, by exit status,
// standard output, standard error and the files it leaves. Arguments follow shell quoting, so
// paths from TempDir are put in single quotes. Status 1 stands for a run that failed, 2 for a
// request refused as misuse. Pictures are read back as text and measured with Count, PathRange and
// PathNumbers, so the checks lean on the attribute order and number format the tool prints. Some
// tests also need ogr2ogr or xmllint to be installed, to compare the drawing or to parse it.
ToolRun Zrimport(const std::string& args) { return zrtest::RunTool(ZRIMPORT_PATH, args); }

// Counts overlapping matches, because the search resumes one character after the last hit: "aa" is
// found twice in "aaa". An empty `what` would match at each position, so callers pass real text.
int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Every coordinate pair of the SVG's paths.
struct Range {
    // The limits start inside out, so the first point replaces all four. An SVG without paths
    // leaves them infinite with `points` at 0, and a check against finite bounds can then fail
    // rather than pass by accident.
    double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
    int points = 0;
};

Range PathRange(const std::string& svg) {
    Range r;
    // This pattern also matches the tail of data-record="3", whose name ends in d. That does no
    // harm here, because the second pattern wants an M or L before two numbers and finds none in a
    // record number.
    static const std::regex path("d=\"([^\"]*)\"");
    static const std::regex pair("[ML] (-?[0-9.]+) (-?[0-9.]+)");
    // A default-built iterator marks the end of any such search, so the same `end` serves the
    // inner loop as well.
    for (std::sregex_iterator p(svg.begin(), svg.end(), path), end; p != end; ++p) {
        // The inner iterator points into this string, so it has to be a named copy that lives
        // through the loop, not a temporary.
        std::string d = (*p)[1].str();
        d.insert(d.begin(), ' ');
        // A pair is seen only with its own letter in front: "M 0 0 L 5 5" gives two points, while
        // a bare "5 5" after them would be passed over.
        for (std::sregex_iterator q(d.begin(), d.end(), pair); q != end; ++q) {
            double x = std::stod((*q)[1].str()), y = std::stod((*q)[2].str());
            r.minX = std::fmin(r.minX, x);
            r.maxX = std::fmax(r.maxX, x);
            r.minY = std::fmin(r.minY, y);
            r.maxY = std::fmax(r.maxY, y);
            ++r.points;
        }
    }
    return r;
}

// The order of the names after --coef sets the order of the CSV columns. With no --csv here, the
// CSV goes to standard output, and tests add the map options behind this string.
const char* const kSampleArgs =
    "import sample/regions.shp --coef Name,Area,Population --assign NAME=Name "
    "--assign AREA=Area --assign POP=Population";

// Values appear as the table spells them: 14388.10 keeps its last zero, which a trip through a
// double and back would lose.
const char* const kSampleCsv =
    "record,Name,Area,Population\n"
    "1,Nordwald,10520.75,182300\n"
    "2,Osthuegel,14388.10,246150\n"
    "3,Seenmitte,8321.40,512900\n"
    "4,Suedtal,9102.55,98400\n"
    "5,Ostmark,13777.00,301250\n"
    "6,Inselgruppe,1210.30,7350\n";

TEST(ZrimportImport, Sample_CsvSvgAndSummary) {
    zrtest::TempDir dir;
    ToolRun r = Zrimport(std::string(kSampleArgs) + " --color-by Population --svg '" +
                         dir.File("map.svg") + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    // Standard output has to hold the CSV and nothing else, so that it can be piped; the summary
    // checked below goes to standard error.
    EXPECT_EQ(r.out, kSampleCsv);
    EXPECT_NE(r.err.find("sample/regions.shp: polygon file, 6 shapes, 8 parts, 45 points"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("bounding box: x 10 to 14, y 46 to 49"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("sample/regions.dbf: 6 records, 3 of 3 coefficients assigned"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("coloured by 'Population'"), std::string::npos) << r.err;

    const std::string svg = zrtest::ReadFileText(dir.File("map.svg"));
    // Searching backwards from position 0 can match only at the start, so this asks whether the
    // text begins with the tag.
    EXPECT_EQ(svg.rfind("<svg ", 0), 0u);
    // One path per shape; the two-part shapes keep both rings in their path.
    EXPECT_EQ(Count(svg, "<path "), 6);
    // A ring closed by Z and followed by another M marks a further part in the same path: 8 parts
    // in 6 shapes leave 2 such places.
    EXPECT_EQ(Count(svg, "Z M "), 2);
    EXPECT_EQ(Count(svg, "fill=\"none\""), 0);
    // Projected so that the larger side (north to south) is 1000 units, y
    // turned so that north is at the top.
    Range range = PathRange(svg);
    // Equal to the point count in the summary, so no point was dropped or drawn twice on the way
    // into the paths.
    EXPECT_EQ(range.points, 45);
    EXPECT_NEAR(range.minX, 0, 0.01);
    // The box is 4 degrees wide and 3 high. One scale for both axes would make the map wider than
    // it is high; it comes out narrower because a degree of longitude is shorter than one of
    // latitude here.
    EXPECT_NEAR(range.maxX, 917.81, 0.01);
    EXPECT_NEAR(range.minY, 0, 0.01);
    EXPECT_NEAR(range.maxY, 1000, 0.01);
    // Sized to the projected extent with a margin of 2 % of the larger side,
    // and a legend column to the right: its title and one line per class.
    EXPECT_NE(svg.find("viewBox=\"-20.00 -20.00 "), std::string::npos);
    // 1000 units of height and a margin of 20 on both sides make 1040. The width is left out of
    // the check since the legend column adds to it.
    EXPECT_NE(svg.find(" 1040.00\">"), std::string::npos);
    EXPECT_EQ(Count(svg, "<text "), 6);
    // The five classes have equal width: (512900 - 7350) / 5 = 101110, so the lowest runs from
    // 7350 to 7350 + 101110 = 108460.
    EXPECT_NE(svg.find(">7350 to 108460</text>"), std::string::npos);
    // Choropleth: the most and the least populous regions take the ends of the scale.
    EXPECT_NE(svg.find("fill=\"#006d2c\" fill-rule=\"nonzero\" stroke=\"#404040\" "
                       "data-record=\"3\""),
              std::string::npos);
    EXPECT_NE(svg.find("fill=\"#edf8e9\" fill-rule=\"nonzero\" stroke=\"#404040\" "
                       "data-record=\"6\""),
              std::string::npos);
    EXPECT_NE(svg.find("<title>record 1, Name Nordwald, Area 10520.75, Population 182300</title>"),
              std::string::npos);
}

TEST(ZrimportImport, CsvToFile_PartialAssignment) {
    zrtest::TempDir dir;
    // Population is declared but gets no field. Its column must stay in the CSV with empty cells,
    // in the place --coef gave it, so that a reader can rely on the columns.
    ToolRun r =
        Zrimport("import sample/regions.shp --coef Population,Area --assign AREA=Area --csv '" +
                 dir.File("v.csv") + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    // With --csv naming a file, nothing may be echoed to standard output as well.
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(zrtest::ReadFileText(dir.File("v.csv")),
              "record,Population,Area\n1,,10520.75\n2,,14388.10\n3,,8321.40\n4,,9102.55\n"
              "5,,13777.00\n6,,1210.30\n");
}

TEST(ZrimportImport, ColourByTexts_MapLeftUncoloured) {
    zrtest::TempDir dir;
    ToolRun r =
        Zrimport(std::string(kSampleArgs) + " --color-by Name --svg '" + dir.File("t.svg") + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, kSampleCsv);
    // A coefficient that cannot be coloured is a remark and not a failure: the run ends with 0,
    // the CSV is complete and the map is drawn. The text quoted is the first one that is not a
    // number, here from record 1.
    EXPECT_NE(r.err.find("the values of 'Name' are not all numbers ('Nordwald'); the map is not "
                         "coloured"),
              std::string::npos)
        << r.err;
    const std::string svg = zrtest::ReadFileText(dir.File("t.svg"));
    // All six shapes carry the same plain fill, and without classes there is no legend, so no text
    // element is expected either.
    EXPECT_EQ(Count(svg, "fill=\"#e6dcc8\""), 6);
    EXPECT_EQ(Count(svg, "<text "), 0);
}

TEST(ZrimportImport, Arcs_StrokedWithoutTable) {
    zrtest::TempDir dir;
    // No --coef is given and there is no table beside this shapefile, so the run has to succeed
    // from the shapes alone and print no CSV.
    ToolRun r = Zrimport("import sample/rivers.shp --extent 500 --svg '" + dir.File("r.svg") + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    EXPECT_NE(r.err.find("arc file, 2 shapes, 3 parts"), std::string::npos) << r.err;
    const std::string svg = zrtest::ReadFileText(dir.File("r.svg"));
    // Three parts in two shapes still make two paths, since the parts of a shape share one.
    EXPECT_EQ(Count(svg, "<path "), 2);
    EXPECT_EQ(Count(svg, "fill=\"none\""), 2);
    Range range = PathRange(svg);
    EXPECT_GE(range.minX, 0);
    // The hundredth above 500 leaves room for the rounding of printed coordinates.
    EXPECT_LE(range.maxX, 500.01);
    EXPECT_GE(range.minY, 0);
    EXPECT_LE(range.maxY, 500.01);
}

// Lines take the colour of their class in their stroke; the largest double
// is classed like any number, and a text is left uncoloured and counted.
TEST(ZrimportImport, ArcsColouredByStroke_AnyValues) {
    zrtest::TempDir dir;
    ToolRun r = Zrimport(
        "import tools/flow/streams.shp --coef Flow --assign FLOW=Flow --color-by Flow --svg '" +
        dir.File("s.svg") + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    // The range from 12.5 to 1.7e+308 still fits a double, but multiplying it by a class number
    // before dividing by 5 would overflow to infinity. The text 'high' is counted as uncoloured
    // and does not spoil the scale for the others.
    EXPECT_NE(r.err.find("coloured by 'Flow': 5 classes from 12.5 to 1.7e+308; uncoloured: 1 "
                         "value is not a number (first 'high')"),
              std::string::npos)
        << r.err;
    const std::string svg = zrtest::ReadFileText(dir.File("s.svg"));
    // The attributes are matched in the order they are printed. Legend entries carry no
    // data-record, so they stay out, and the strokes are collected in the order of the file.
    static const std::regex stroke(
        "fill=\"none\" stroke=\"(#[0-9a-f]{6})\" data-record=\"([0-9])\"");
    std::vector<std::string> strokes;
    for (std::sregex_iterator m(svg.begin(), svg.end(), stroke), end; m != end; ++m)
        strokes.push_back((*m)[1].str());
    ASSERT_EQ(strokes.size(), 3u) << svg;
    // The two lines with numbers lie at opposite ends of the scale, so they must fall into
    // different classes.
    EXPECT_NE(strokes[0], strokes[1]);
    EXPECT_EQ(strokes[2], "#dddddd");     // no value
    EXPECT_EQ(Count(svg, "#b06020"), 0);  // no line left in the plain colour
    EXPECT_NE(svg.find(">no value</text>"), std::string::npos);
}

// A point file drawn as one circle per point, each in the group of its
// record; the picture is well-formed XML.
TEST(ZrimportImport, PointFile_OneCirclePerPoint) {
    zrtest::TempDir dir;
    const std::string svgPath = dir.File("zones.svg");
    ToolRun r = Zrimport("import shapefile/any/zones.shp --svg '" + svgPath + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("shapefile/any/zones.shp: point file, 312 shapes, 0 parts, 312 points"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("; 312 map objects"), std::string::npos) << r.err;
    // The note on dropped Z and M values belongs to files that have them; a plain point file must
    // not bring it up.
    EXPECT_EQ(r.err.find("Z and M"), std::string::npos) << r.err;
    const std::string svg = zrtest::ReadFileText(svgPath);
    EXPECT_EQ(Count(svg, "<circle "), 312);
    EXPECT_EQ(Count(svg, "<path "), 0);
    // The closing quote is part of the search, so this finds record 312 itself. Finding it once
    // shows that a record opens a single group.
    EXPECT_EQ(Count(svg, "data-record=\"312\""), 1);
    // With --noout the parser prints no document; status 0 means that it could read the picture as
    // XML from start to end.
    ToolRun xml = zrtest::RunTool("xmllint", "--noout '" + svgPath + "'");
    EXPECT_EQ(xml.status, 0) << xml.err;
    // Each circle lies on the surface the points were projected onto.
    static const std::regex circle("cx=\"(-?[0-9.]+)\" cy=\"(-?[0-9.]+)\"");
    int inside = 0;
    for (std::sregex_iterator c(svg.begin(), svg.end(), circle), end; c != end; ++c) {
        const double x = std::stod((*c)[1].str()), y = std::stod((*c)[2].str());
        // A coordinate printed as nan would not match the pattern and so would not be counted,
        // which means the total of 312 below also shows that each circle has real numbers.
        if (x >= 0 && x <= 3000 && y >= 0 && y <= 1000.01) ++inside;
    }
    EXPECT_EQ(inside, 312);
}

// Multipoints are markers too, of every point of the record; points are
// coloured by their fill.
TEST(ZrimportImport, PointsAndMultipoints_MarkersColouredByFill) {
    zrtest::TempDir dir;
    ToolRun multi =
        Zrimport("import shapefile/any/multipoint.shp --svg '" + dir.File("m.svg") + "'");
    ASSERT_EQ(multi.status, 0) << multi.err;
    const std::string svg = zrtest::ReadFileText(dir.File("m.svg"));
    EXPECT_EQ(Count(svg, "<circle "), 3);
    // The three markers sit in one group, because they come from the same record.
    EXPECT_EQ(Count(svg, "data-record=\"1\""), 1);

    ToolRun towns = Zrimport(
        "import tools/types/towns.shp --coef Name,Pop --assign NAME=Name "
        "--assign POP=Pop --color-by Pop --svg '" +
        dir.File("t.svg") + "'");
    ASSERT_EQ(towns.status, 0) << towns.err;
    EXPECT_EQ(towns.out, "record,Name,Pop\n1,Altdorf,1200\n2,Brugg,56000\n3,Chur,310000\n");
    const std::string t = zrtest::ReadFileText(dir.File("t.svg"));
    EXPECT_EQ(Count(t, "<circle "), 3);
    std::vector<std::string> fills;
    // The part before data-record may not cross a '>', so the match stays inside one tag and other
    // groups with a fill are not collected.
    static const std::regex group("<g fill=\"(#[0-9a-f]{6})\"[^>]*data-record");
    for (std::sregex_iterator g(t.begin(), t.end(), group), end; g != end; ++g)
        fills.push_back((*g)[1].str());
    ASSERT_EQ(fills.size(), 3u) << t;
    // Pop is 1200 for the first town and 310000 for the last, the two ends of the scale.
    EXPECT_NE(fills[0], fills[2]);
}

// Z and M are left out of the map, and the summary says so; polygons of a
// Z type are filled as polygons are.
TEST(ZrimportImport, ZAndMFiles_DrawnWithTheNote) {
    zrtest::TempDir dir;
    struct Case {
        const char* file;
        const char* summary;
        int paths;
        int filled;
    };
    const Case cases[] = {
        {"geoid", "geoid.shp: arc Z file, 23 shapes, 46 parts, 2070 points", 23, 0},
        {"polygonz", "polygonz.shp: polygon Z file, 1 shape, 1 part, 5 points", 1, 1},
        {"polylinem", "polylinem.shp: arc M file, 2 shapes, 2 parts, 6 points", 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string svgPath = dir.File(std::string(c.file) + ".svg");
        ToolRun r = Zrimport(std::string("import shapefile/any/") + c.file + ".shp --svg '" +
                             svgPath + "'");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.err.find(c.summary), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("Z and M values of "), std::string::npos) << r.err;
        EXPECT_NE(r.err.find(" files are dropped; the map shows x and y"), std::string::npos)
            << r.err;
        const std::string svg = zrtest::ReadFileText(svgPath);
        EXPECT_EQ(Count(svg, "<path "), c.paths);
        // Unfilled paths are told by fill="none", so the difference is the number of filled ones:
        // 1 - 0 = 1 for the polygon and 23 - 23 = 0 for the arcs.
        EXPECT_EQ(Count(svg, "<path ") - Count(svg, "fill=\"none\""), c.filled);
        ToolRun xml = zrtest::RunTool("xmllint", "--noout '" + svgPath + "'");
        EXPECT_EQ(xml.status, 0) << xml.err;
    }
}

// Only arc and polygon files are copied: a point or Z file is refused and
// nothing is written.
TEST(ZrimportCopy, OtherTypes_RefusedNothingWritten) {
    // The polygon Z and arc Z files matter most here: they import as polygons and arcs do, yet
    // their shape types are not 5 or 3, so copying must not take them for the plain kinds.
    for (const char* file : {"zones", "pointz", "multipoint", "polygonz", "geoid"}) {
        SCOPED_TRACE(file);
        zrtest::TempDir dir;
        ToolRun r = Zrimport(std::string("copy shapefile/any/") + file + ".shp '" +
                             dir.File("out.shp") + "'");
        EXPECT_EQ(r.status, 1);
        // The search starts at the closing bracket of the type's name, so one message fits all
        // five files.
        EXPECT_NE(r.err.find(") is not copied; only polygon (5) and arc (3) files are; nothing "
                             "was written"),
                  std::string::npos)
            << r.err;
        // The folder is new for each file, so an empty one shows that neither the output nor a
        // temporary or lock file was left.
        EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
    }
}

// --show asks for the dialog on screen: without a display that can be
// opened the import fails before anything is written.
TEST(ZrimportImport, ShowWithoutDisplay_FailsWritingNothing) {
    zrtest::TempDir dir;
    // The program is started through env to give this one run its own DISPLAY. The path is quoted
    // inside the string because the whole of it is split again as arguments.
    ToolRun r =
        zrtest::RunTool("env", "DISPLAY=:7734 '" + std::string(ZRIMPORT_PATH) +
                                   "' import sample/regions.shp --coef Name --show "
                                   "--svg '" +
                                   dir.File("map.svg") + "' --csv '" + dir.File("v.csv") + "'");
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("zrimport: cannot show the field matching dialog: "), std::string::npos)
        << r.err;
    // Both an SVG and a CSV were asked for, so an empty folder shows that the dialog is dealt with
    // before either of them is begun.
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path()));
}

TEST(ZrimportImport, Scale_AroundCentreWithYDown) {
    zrtest::TempDir dir;
    ToolRun r = Zrimport(
        "import sample/regions.shp --scale 100 --center 12,47.5 --origin 400,300 "
        "--svg '" +
        dir.File("s.svg") + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    Range range = PathRange(zrtest::ReadFileText(dir.File("s.svg")));
    // --scale counts units per degree of latitude. A degree of longitude is shortened by the
    // cosine of the centre's latitude: cos(47.5 degrees) is about 0.6756, so it gets 67.56 units.
    const double longScale = std::cos(47.5 * 3.14159 / 180) * 100;
    // The shapes reach 2 degrees to either side of longitude 12, which --origin puts at x = 400,
    // so they span about 264.9 to 535.1.
    EXPECT_NEAR(range.minX, 400 - 2 * longScale, 0.01);
    EXPECT_NEAR(range.maxX, 400 + 2 * longScale, 0.01);
    // Latitude 49 is 1.5 degrees above the centre, and 1.5 * 100 = 150 units are taken off since y
    // grows downwards.
    EXPECT_NEAR(range.minY, 300 - 150, 0.01);  // latitude 49, north at the top
    EXPECT_NEAR(range.maxY, 300 + 150, 0.01);  // latitude 46
}

TEST(ZrimportCopy, Sample_WrittenBackUnchanged) {
    zrtest::TempDir dir;
    ToolRun r = Zrimport("copy sample/regions.shp '" + dir.File("c.shp") + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    // The comparison is byte for byte, so the file header with its length and bounding box has to
    // come out the same, not just the points.
    EXPECT_EQ(zrtest::ReadFileBytes(dir.File("c.shp")),
              zrtest::ReadFileBytes(zrtest::DataPath("sample/regions.shp")));
}

// `args` is a string because some cases build it from temporary paths, while `message` needs to be
// only a telling part of what the run prints.
struct FailureCase {
    const char* name;
    std::string args;
    // 1 where the files or the system stand in the way, 2 where the command line itself is wrong.
    int status;
    const char* message;
};

TEST(ZrimportImport, Failures_ReportedOnStderr) {
    const std::string coefs = " --coef Name,Area";
    zrtest::TempDir dir;
    // Without the pipe in place, the FIFO cases would fail for a missing file and say nothing
    // about pipes, so the test stops here if it cannot be made.
    ASSERT_EQ(::mkfifo(dir.File("pipe.shp").c_str(), 0600), 0);
    const std::string pipe = dir.File("pipe.shp");
    // The offset of 236 in the damaged file is the 100-byte file header plus a first record of 136
    // bytes, 8 of record header and 128 of content. In the last cases the status tells a missing
    // or pointless target, 2, from a folder that cannot be written, 1.
    const FailureCase cases[] = {
        {"missing shapefile", "import no-such.shp", 1, "cannot open 'no-such.shp'"},
        {"folder", "import sample", 1, "'sample' is a folder, not a file"},
        // A FIFO without a writer: refused at once instead of waiting.
        {"FIFO", "import '" + pipe + "'", 1, "is a FIFO (named pipe), not a regular file"},
        {"FIFO info", "info '" + pipe + "'", 1, "is a FIFO (named pipe), not a regular file"},
        {"FIFO copy", "copy '" + pipe + "' '" + dir.File("c.shp") + "'", 1,
         "is a FIFO (named pipe), not a regular file"},
        {"FIFO as table", "import sample/regions.shp --dbf '" + pipe + "'" + coefs, 1,
         "is a FIFO (named pipe), not a regular file"},
        {"device", "info /dev/zero", 1, "'/dev/zero' is a device, not a regular file"},
        {"not a shapefile", "import sample/regions.dbf", 1,
         "'sample/regions.dbf' is not a shapefile: it does not begin"},
        {"damaged in the middle", "import tools/flow/middle.shp", 1,
         "tools/flow/middle.shp: polygon (shape type 5) file: reading stopped at record 2 (byte "
         "offset 236): content length too short for the shape type; 1 of at least 2 records "
         "read"},
        {"damaged copy", "copy tools/flow/middle.shp '" + dir.File("d.shp") + "'", 1,
         "reading stopped at record 2 (byte offset 236)"},
        {"unknown type", "import tools/types/unknown.shp", 1,
         "tools/types/unknown.shp: unknown (shape type 7) files are not read by this tool"},
        {"point copy", "copy tools/flow/points.shp '" + dir.File("p.shp") + "'", 1,
         "shape type 1 (point) is not copied; only polygon (5) and arc (3) files are; nothing "
         "was written"},
        {"no table beside", "import sample/rivers.shp" + coefs, 1,
         "cannot open 'sample/rivers.dbf'"},
        {"not a dBASE table", "import sample/regions.shp --dbf sample/regions.shp" + coefs, 1,
         "'sample/regions.shp' is not a dBASE table"},
        {"unknown field", "import sample/regions.shp" + coefs + " --assign NAMES=Name", 2,
         "unknown field 'NAMES' in --assign; the fields of 'sample/regions.dbf' are NAME, AREA, "
         "POP"},
        {"unknown coefficient", "import sample/regions.shp" + coefs + " --assign NAME=Height", 2,
         "unknown coefficient 'Height' in --assign NAME=Height"},
        {"assign without coef", "import sample/regions.shp --assign NAME=Name", 2,
         "(no --coef given)"},
        {"bad assign", "import sample/regions.shp" + coefs + " --assign NAME", 2,
         "--assign takes FIELD=COEF"},
        {"unknown colour coefficient", "import sample/regions.shp" + coefs + " --color-by Pop", 2,
         "unknown coefficient 'Pop' in --color-by"},
        {"unknown encoding", "import sample/regions.shp" + coefs + " --encoding KLINGON", 2,
         "unknown encoding 'KLINGON'"},
        {"bad extent", "import sample/regions.shp --extent -5", 2,
         "--extent takes a number from 10 to 100000"},
        {"extent and scale", "import sample/regions.shp --extent 500 --scale 10 --center 12,47", 2,
         "--extent excludes --scale"},
        {"extent and scale, = form",
         "import sample/regions.shp --scale=10 --center=12,47 --extent=5", 2,
         "--extent excludes --scale"},
        {"scale without centre", "import sample/regions.shp --scale 10", 2,
         "--scale requires --center"},
        {"centre without scale", "import sample/regions.shp --center 12,47", 2,
         "--center requires --scale"},
        {"unknown option", "import sample/regions.shp --colour x", 2, "unknown option '--colour'"},
        {"unknown command", "draw sample/regions.shp", 2, "unknown command 'draw'"},
        {"no shapefile", "import", 2, "shapefile is required"},
        {"unwritable svg", "import sample/regions.shp --svg /no/such/folder/m.svg", 1,
         "cannot write '/no/such/folder/m.svg'"},
        {"copy without target", "copy sample/regions.shp", 2, "output is required"},
        {"self-copy", "copy sample/regions.shp sample/regions.shp", 2, "nothing was written"},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        ToolRun r = Zrimport(c.args);
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        // Anything printed ahead of the error, such as a half-finished summary, would push the
        // prefix away from the start and fail this.
        EXPECT_EQ(r.err.rfind("zrimport: ", 0), 0u) << r.err;
        // Several cases would send their CSV to standard output, so this also shows that no rows
        // are printed before the failure is known.
        EXPECT_EQ(r.out, "");
    }
    // These are the targets of the damaged copy and the point copy; a refused copy must not leave
    // a partial file under the name the user gave.
    EXPECT_FALSE(std::filesystem::exists(dir.File("d.shp")));
    EXPECT_FALSE(std::filesystem::exists(dir.File("p.shp")));
}

TEST(ZrimportImport, DeletedRecord_ValuesStayOnTheirShapes) {
    zrtest::TempDir dir;
    ToolRun r = Zrimport(
        "import tools/flow/deleted.shp --coef Name,Pop --assign NAME=Name --assign POP=Pop "
        "--color-by Pop --svg '" +
        dir.File("d.svg") + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    // The second record is deleted: its row is left out, the others keep
    // their physical record numbers and their own values.
    EXPECT_EQ(r.out, "record,Name,Pop\n1,West,100\n3,\"Middle, east\",300\n4,East,400\n");
    // The count is of physical records, so the deleted one is included: 4 here, though the CSV has
    // 3 rows.
    EXPECT_NE(r.err.find("tools/flow/deleted.dbf: 4 records, 2 of 2 coefficients assigned"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("1 deleted record in tools/flow/deleted.dbf: 1 shape left off the map, "
                         "rows left out of the CSV"),
              std::string::npos)
        << r.err;
    const std::string svg = zrtest::ReadFileText(dir.File("d.svg"));
    EXPECT_EQ(Count(svg, "<path "), 3);
    EXPECT_EQ(Count(svg, "data-record=\"2\""), 0);
    // The title shows the comma as it is, while the CSV above has to put the same name in quotes.
    EXPECT_NE(svg.find("data-record=\"3\"><title>record 3, Name Middle, east, Pop 300</title>"),
              std::string::npos)
        << svg;
    EXPECT_NE(svg.find("data-record=\"4\"><title>record 4, Name East, Pop 400</title>"),
              std::string::npos);
    // Shape 1 (x 0 to 1 of 0 to 4) holds the smallest value, shape 4 the largest.
    Range first = PathRange(svg.substr(0, svg.find("data-record=\"1\"")));
    // The path data stands before data-record in its tag, so the text cut at that attribute holds
    // the first shape alone. It covers a quarter of the width: 1000 * 1 / 4 = 250.
    EXPECT_NEAR(first.maxX, 250, 0.01);
    // Had the values slipped by one place after the deleted record, shape 4 would be without the
    // highest colour; checking both ends of the scale guards against that.
    EXPECT_NE(svg.find("fill=\"#edf8e9\" fill-rule=\"nonzero\" stroke=\"#404040\" "
                       "data-record=\"1\""),
              std::string::npos);
    EXPECT_NE(svg.find("fill=\"#006d2c\" fill-rule=\"nonzero\" stroke=\"#404040\" "
                       "data-record=\"4\""),
              std::string::npos);
}

TEST(ZrimportImport, DeletedRecord_ShapeLeftOffWithoutValues) {
    zrtest::TempDir dir;
    // No values are asked for, yet the table beside the shapefile is still consulted for its
    // deletion flags, so the map agrees with one drawn with values.
    ToolRun r = Zrimport("import tools/flow/deleted.shp --svg '" + dir.File("d.svg") + "'");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "");
    // The line break is part of the search: without a CSV the message must end after the map and
    // not speak of rows.
    EXPECT_NE(r.err.find("1 deleted record in tools/flow/deleted.dbf: 1 shape left off the map\n"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(Count(zrtest::ReadFileText(dir.File("d.svg")), "<path "), 3);
}

// A table whose header claims more than the file holds is read for what it
// holds; one that cannot be a table is refused, or noted when no values are
// asked for.
TEST(ZrimportImport, HostileTableHeader_BoundedOrRefused) {
    struct Case {
        const char* name;
        // Byte offset in the table where `bytes` is laid over what is there: 4 is the record
        // count, 8 the header length.
        size_t at;
        std::vector<unsigned char> bytes;
        bool coefs;
        int status;
        // TABLE in this text stands for the path of the copied table, which is known only once the
        // temporary folder exists.
        const char* err;
        const char* out;
    };
    // The same broken header is an error when values are wanted and a warning when they are not,
    // since the shapes can be drawn without it. The oversized count of 0xFFFFFFFF is read as the 4
    // records the file holds, with the deleted one still left out.
    const Case cases[] = {
        {"record count beyond the file",
         4,
         {0xFF, 0xFF, 0xFF, 0xFF},
         true,
         0,
         "deleted.dbf: 4 records, 1 of 1 coefficient assigned",
         "record,N\n1,West\n3,\"Middle, east\"\n4,East\n"},
        {"header longer than the file",
         8,
         {0xFF, 0xFF},
         true,
         1,
         "deleted.dbf' is not a dBASE table (header length past the end of the file)",
         ""},
        {"header longer than the file, no values",
         8,
         {0xFF, 0xFF},
         false,
         0,
         "warning: 'TABLE' is not a dBASE table (header length past the end of the file); shapes "
         "of deleted records, if any, are drawn",
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zrtest::TempDir dir;
        // The three files are copied together so that the import finds the altered table by name
        // next to the shapes, and the shared test data stays as it is.
        for (const char* ext : {".shp", ".shx", ".dbf"})
            std::filesystem::copy_file(zrtest::DataPath(std::string("tools/flow/deleted") + ext),
                                       dir.File(std::string("deleted") + ext));
        std::vector<unsigned char> table = zrtest::ReadFileBytes(dir.File("deleted.dbf"));
        // The bytes replace others in place, so the file keeps its size and the header alone is
        // wrong.
        std::copy(c.bytes.begin(), c.bytes.end(), table.begin() + static_cast<long>(c.at));
        zrtest::WriteFileBytes(dir.File("deleted.dbf"), table);
        ToolRun r = Zrimport("import '" + dir.File("deleted.shp") + "'" +
                             (c.coefs ? " --coef N --assign NAME=N" : ""));
        EXPECT_EQ(r.status, c.status);
        std::string err = c.err;
        // The placeholder is 5 characters long. Cases that do not contain it are compared
        // unchanged, which is why the search comes first.
        if (err.find("TABLE") != std::string::npos)
            err.replace(err.find("TABLE"), 5, dir.File("deleted.dbf"));
        EXPECT_NE(r.err.find(err), std::string::npos) << r.err;
        EXPECT_EQ(r.out, c.out);
    }
}

// The texts of a table in another code page reach the CSV and the SVG as
// UTF-8, quoted and escaped; the SVG is well-formed for an XML parser.
TEST(ZrimportImport, CodePages_Utf8QuotedAndEscaped) {
    // The three tables hold the same names in different encodings, so one set of expected texts
    // serves them all and shows that the bytes were converted, not passed through.
    const char* const files[] = {"latin1", "cp850", "utf8"};
    for (const char* name : files) {
        SCOPED_TRACE(name);
        zrtest::TempDir dir;
        const std::string svgPath = dir.File("m.svg");
        ToolRun r = Zrimport(std::string("import tools/encoding/") + name +
                             ".shp --coef Name,Pop --assign NAME=Name --assign POP=Pop "
                             "--color-by Pop --svg '" +
                             svgPath + "'");
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_NE(r.out.find("1,São Paulo,"), std::string::npos) << r.out;
        EXPECT_NE(r.out.find("2,Zürich & <Baden>,"), std::string::npos) << r.out;
        // This name contains quotes, so the field is enclosed in quotes and those inside are
        // doubled. The '&' and '<' of the second name need no quoting in CSV but do need escaping
        // in the SVG title below.
        EXPECT_NE(r.out.find("3,\"Ærøskøbing \"\"Ø\"\"\","), std::string::npos) << r.out;
        const std::string svg = zrtest::ReadFileText(svgPath);
        EXPECT_NE(svg.find("<title>record 2, Name Zürich &amp; &lt;Baden&gt;, Pop "),
                  std::string::npos)
            << svg;
        // The parser also stops at bytes that are not valid UTF-8, so this covers a text that
        // escaped conversion.
        ToolRun xml = zrtest::RunTool("xmllint", "--noout '" + svgPath + "'");
        EXPECT_EQ(xml.status, 0) << xml.err;
    }
}

// Every coordinate of the SVG's paths in order.
std::vector<double> PathNumbers(const std::string& svg) {
    std::vector<double> numbers;
    // Stricter than the pattern in PathRange on purpose of the next one: with a bare d=" the
    // record number in data-record="3" would be taken as a coordinate, since any number counts
    // here.
    static const std::regex path("<path d=\"([^\"]*)\"");
    // The letters between numbers are skipped, so the result alternates x and y. An exponent is
    // not understood: 1e5 would come out as two numbers, 1 and 5.
    static const std::regex number("-?[0-9]+(\\.[0-9]+)?");
    for (std::sregex_iterator p(svg.begin(), svg.end(), path), end; p != end; ++p) {
        const std::string d = (*p)[1].str();
        for (std::sregex_iterator q(d.begin(), d.end(), number); q != end; ++q)
            numbers.push_back(std::stod(q->str()));
    }
    return numbers;
}

// Files in metres with their .prj are drawn where the same shapes converted
// to degrees by ogr2ogr are drawn, within a pixel.
TEST(ZrimportImport, ProjectedFiles_DrawnAsTheirDegrees) {
    for (const char* name : {"utm", "bng"}) {
        SCOPED_TRACE(name);
        zrtest::TempDir dir;
        const std::string base = std::string("tools/reproject/") + name;
        ToolRun metres = Zrimport("import " + base + ".shp --svg '" + dir.File("m.svg") + "'");
        ToolRun degrees =
            Zrimport("import " + base + "_degrees.shp --svg '" + dir.File("d.svg") + "'");
        ASSERT_EQ(metres.status, 0) << metres.err;
        ASSERT_EQ(degrees.status, 0) << degrees.err;
        EXPECT_NE(metres.err.find("coordinates converted from "), std::string::npos) << metres.err;
        const std::vector<double> m = PathNumbers(zrtest::ReadFileText(dir.File("m.svg")));
        const std::vector<double> d = PathNumbers(zrtest::ReadFileText(dir.File("d.svg")));
        // The loop below indexes both lists by the length of the first, so a difference in length
        // has to end the test before it.
        ASSERT_EQ(m.size(), d.size());
        // Two empty lists would be equal and the loop would check nothing, so an empty drawing has
        // to fail here.
        ASSERT_FALSE(m.empty());
        // Compared in SVG units, where the larger side of the map is 1000, so the allowance is a
        // thousandth of it.
        for (size_t k = 0; k < m.size(); ++k) EXPECT_NEAR(m[k], d[k], 1.0) << k;
    }
}

// Files the tool once refused: coordinates in metres without a .prj, one
// point, one multipoint on a parallel. Each is drawn, and the summary says how.
TEST(ZrimportImport, PlaneAndFlatFiles_DrawnWithTheWayToPlaceThem) {
    zrtest::TempDir dir;
    // The .prj is left behind, so the tool meets coordinates in metres with nothing to say what
    // system they are in.
    for (const char* ext : {".shp", ".shx"})
        std::filesystem::copy_file(zrtest::DataPath(std::string("tools/reproject/utm") + ext),
                                   dir.File(std::string("u") + ext));
    const struct {
        std::string file;
        const char* says;
    } cases[] = {
        {dir.File("u.shp"),
         "and there is no .prj: drawn as a plane, one scale on both axes, north up; to place it "
         "on the earth, name its system with --source-crs"},
        {"tools/reproject/onepoint.shp", "the shapes lie on one point"},
        {"tools/reproject/oneline.shp", "the shapes lie on one line"},
    };
    for (const auto& c : cases) {
        const std::string svgPath = dir.File("map.svg");
        ToolRun r = Zrimport("import '" + c.file + "' --svg '" + svgPath + "'");
        ASSERT_EQ(r.status, 0) << c.file << ": " << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
        const std::string svg = zrtest::ReadFileText(svgPath);
        // A box with no width or height invites a division by zero, which would show up in the
        // text of the picture as nan or inf.
        EXPECT_EQ(svg.find("nan"), std::string::npos) << c.file;
        EXPECT_EQ(svg.find("inf"), std::string::npos) << c.file;
        // The picture is the box around the shapes, not a strip along them.
        std::smatch size;
        ASSERT_TRUE(
            std::regex_search(svg, size, std::regex("width=\"([0-9]+)\" height=\"([0-9]+)\"")));
        EXPECT_GT(std::stoi(size[1].str()), 400) << c.file;
        EXPECT_GT(std::stoi(size[2].str()), 400) << c.file;
        // Each case writes to the same path; without this, a run that wrote nothing would be
        // judged by the picture of the one before.
        std::filesystem::remove(svgPath);
    }
}

// The British grid file copied without its .prj.
std::string PlaneCopy(const zrtest::TempDir& dir) {
    // The table comes along but the .prj does not, which is the point of the copy. The caller
    // keeps the folder alive for as long as it uses the returned path.
    for (const char* ext : {".shp", ".shx", ".dbf"})
        std::filesystem::copy_file(zrtest::DataPath(std::string("tools/reproject/bng") + ext),
                                   dir.File(std::string("plane") + ext));
    return dir.File("plane.shp");
}

// Named with --source-crs, the file without a .prj is drawn where ogr2ogr's
// conversion of it (-s_srs EPSG:27700) is drawn; without it, as a plane of
// one scale whose sides keep the proportions of ogr2ogr's coordinates.
TEST(ZrimportImport, PlaneFile_AsOgr2ogrPlacesIt) {
    zrtest::TempDir dir;
    const std::string plane = PlaneCopy(dir);
    ToolRun named = Zrimport("import '" + plane + "' --source-crs EPSG:27700 --svg '" +
                             dir.File("named.svg") + "'");
    ASSERT_EQ(named.status, 0) << named.err;
    // The message has to name both the system found and the option it came from, so that a user
    // can tell a chosen system from one read out of a .prj.
    EXPECT_NE(named.err.find("coordinates converted from OSGB36 / British National Grid "
                             "(--source-crs EPSG:27700) to longitude and latitude"),
              std::string::npos)
        << named.err;
    ToolRun ogr =
        Zrimport("import tools/reproject/bng_srs.shp --svg '" + dir.File("ogr.svg") + "'");
    ASSERT_EQ(ogr.status, 0) << ogr.err;
    const std::vector<double> a = PathNumbers(zrtest::ReadFileText(dir.File("named.svg")));
    const std::vector<double> b = PathNumbers(zrtest::ReadFileText(dir.File("ogr.svg")));
    ASSERT_EQ(a.size(), b.size());
    ASSERT_EQ(a.size(), 14u);  // 7 points
    for (size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], 1.0) << "number " << i;

    // ogr2ogr's coordinates of the file: x 239559 to 344529, y 723952 to 864963.
    ToolRun drawn = Zrimport("import '" + plane + "' --svg '" + dir.File("plane.svg") + "'");
    ASSERT_EQ(drawn.status, 0) << drawn.err;
    EXPECT_NE(drawn.err.find("drawn as a plane, one scale on both axes, north up"),
              std::string::npos)
        << drawn.err;
    const Range r = PathRange(zrtest::ReadFileText(dir.File("plane.svg")));
    // The file is higher than it is wide, about 141011 by 104970 metres, so the height takes the
    // full 1000 units.
    EXPECT_NEAR(r.maxY - r.minY, 1000, 0.01);
    // One scale on both axes keeps the proportions: 1000 * 104969.82 / 141011.45 is about 744.41.
    EXPECT_NEAR(r.maxX - r.minX, 1000 * (344529.1939 - 239559.3762) / (864962.9777 - 723951.5278),
                0.01);
}

// Every point of the lines ogr2ogr reads from `shp`, converted from `from`
// to `to` when they are given, in file order.
std::vector<std::pair<double, double>> Ogr2ogrPoints(const zrtest::TempDir& dir,
                                                     const std::string& shp,
                                                     const std::string& from = "",
                                                     const std::string& to = "") {
    const std::string csv = dir.File("ogr.csv");
    // A file from an earlier call in the same folder must not be read as the result of this one.
    std::filesystem::remove(csv);
    // An empty `from` means no conversion, and `to` is then ignored, so the two are to be given
    // together.
    const std::string srs = from.empty() ? "" : " -s_srs " + from + " -t_srs " + to;
    ToolRun r = zrtest::RunTool(
        "ogr2ogr", "-f CSV '" + csv + "' '" + shp + "'" + srs + " -lco GEOMETRY=AS_WKT");
    // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one. After a failure the text is likely empty and the caller's count
    // check catches it.
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string text = zrtest::ReadFileText(csv);
    std::vector<std::pair<double, double>> points;
    for (size_t at = text.find("LINESTRING ("); at != std::string::npos;
         at = text.find("LINESTRING (", at + 1)) {
        // 12 is the length of "LINESTRING (", so the piece runs from the first number up to the
        // closing bracket.
        std::string list = text.substr(at + 12, text.find(')', at) - at - 12);
        for (char& ch : list)
            if (ch == ',') ch = ' ';
        std::istringstream in(list);
        // With the commas turned into blanks, "1 2,3 4" reads as the pairs (1, 2) and (3, 4); the
        // loop ends when no full pair is left.
        for (double x, y; in >> x >> y;) points.emplace_back(x, y);
    }
    return points;
}

// A real plane file (r-cran-maptools' fylk-val.shp, UTM zone 33N without a
// .prj): drawn with one scale where ogr2ogr's coordinates put its points, and
// with --source-crs where ogr2ogr -s_srs puts them.
TEST(ZrimportImport, RealPlaneFile_AsOgr2ogrReadsIt) {
    zrtest::TempDir dir;
    const std::string file = "tools/real/fylk-val.shp";
    const auto ogr = Ogr2ogrPoints(dir, file);
    // The exact count guards the parsing above: a line it failed to recognise would shorten the
    // list and make the comparison below weaker without notice.
    ASSERT_EQ(ogr.size(), 1191u);
    double left = INFINITY, right = -INFINITY, bottom = INFINITY, top = -INFINITY;
    for (const auto& [x, y] : ogr) {
        left = std::fmin(left, x), right = std::fmax(right, x);
        bottom = std::fmin(bottom, y), top = std::fmax(top, y);
    }
    ToolRun plane = Zrimport("import " + file + " --svg '" + dir.File("plane.svg") + "'");
    ASSERT_EQ(plane.status, 0) << plane.err;
    EXPECT_NE(plane.err.find("drawn as a plane, one scale on both axes, north up"),
              std::string::npos)
        << plane.err;
    const std::vector<double> drawn = PathNumbers(zrtest::ReadFileText(dir.File("plane.svg")));
    ASSERT_EQ(drawn.size(), 2 * ogr.size());
    // The longer side becomes 1000 units and both axes use this one factor; a factor per axis
    // would stretch the map to a square.
    const double factor = 1000 / std::fmax(right - left, top - bottom);
    for (size_t i = 0; i < ogr.size(); ++i) {
        // North up: SVG's y grows southwards from the box's top edge.
        EXPECT_NEAR(drawn[2 * i], (ogr[i].first - left) * factor, 0.006) << "point " << i;
        // Coordinates are compared point by point in file order. Rounding to two decimals can be
        // off by 0.005, so 0.006 allows for that and little else.
        EXPECT_NEAR(drawn[2 * i + 1], (top - ogr[i].second) * factor, 0.006) << "point " << i;
    }

    // ogr2ogr's conversion to degrees, drawn by the tool, against the tool's own.
    ToolRun ogrDegrees = zrtest::RunTool(
        "ogr2ogr", "'" + dir.File("ll.shp") + "' " + file + " -s_srs EPSG:32633 -t_srs EPSG:4326");
    ASSERT_EQ(ogrDegrees.status, 0) << ogrDegrees.err;
    ToolRun named = Zrimport("import " + file + " --source-crs EPSG:32633 --svg '" +
                             dir.File("named.svg") + "'");
    ASSERT_EQ(named.status, 0) << named.err;
    EXPECT_NE(named.err.find("coordinates converted from WGS 84 / UTM zone 33N (--source-crs "
                             "EPSG:32633)"),
              std::string::npos)
        << named.err;
    ToolRun degrees =
        Zrimport("import '" + dir.File("ll.shp") + "' --svg '" + dir.File("ll.svg") + "'");
    ASSERT_EQ(degrees.status, 0) << degrees.err;
    const std::vector<double> a = PathNumbers(zrtest::ReadFileText(dir.File("named.svg")));
    const std::vector<double> b = PathNumbers(zrtest::ReadFileText(dir.File("ll.svg")));
    ASSERT_EQ(a.size(), 2 * ogr.size());
    ASSERT_EQ(a.size(), b.size());
    // Both pictures come from the same drawing code, so what is left to differ is the conversion
    // itself, and the allowance can be far tighter than the full unit used for the files above.
    for (size_t i = 0; i < a.size(); ++i) EXPECT_NEAR(a[i], b[i], 0.02) << "number " << i;
}

// pyshp's corrupt_too_long.shp case: stray bytes after the last record.
TEST(ZrimportImport, StrayBytes_ImportedAndCopiedWithTheWarning) {
    // Three records of 136 bytes after the 100-byte file header end at 100 + 3 * 136 = 508, where
    // the five stray bytes begin.
    const char* const warning =
        "zrimport: warning: tools/flow/stray.shp: 5 bytes after the last whole record (byte "
        "offset 508 to the end of the file) are not a record and were left out; 3 records read";
    ToolRun r = Zrimport("import tools/flow/stray.shp --coef Name --assign NAME=Name");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "record,Name\n1,one\n2,two\n3,three\n");
    EXPECT_NE(r.err.find(warning), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("825373492"), std::string::npos) << r.err;

    zrtest::TempDir dir;
    ToolRun copy = Zrimport("copy tools/flow/stray.shp '" + dir.File("c.shp") + "'");
    ASSERT_EQ(copy.status, 0) << copy.err;
    // Copying gives the same warning as importing, since the copy is shorter than its source and
    // the user should know why.
    EXPECT_NE(copy.err.find(warning), std::string::npos) << copy.err;
    ToolRun info = Zrimport("info '" + dir.File("c.shp") + "'");
    // Reading the copy back shows two things: the three records survived, and the stray bytes were
    // not carried over, as the header walk and the reader agree and nothing is said on standard
    // error.
    EXPECT_NE(info.out.find("records: 3 by the record headers, 3 read\n"), std::string::npos)
        << info.out;
    EXPECT_EQ(info.err, "");
}

// dBASE's markers for no value: written empty, missing for the colours, and
// counted per field.
TEST(ZrimportImport, OverflowMarkers_WrittenEmptyAndCounted) {
    ToolRun r = Zrimport(
        "import tools/flow/overflow.shp --coef Name,Pop,Founded,Code --assign NAME=Name "
        "--assign POP=Pop --assign FOUNDED=Founded --assign CODE=Code --color-by Pop");
    ASSERT_EQ(r.status, 0) << r.err;
    // The markers are judged field by field. Pop and Founded lose theirs, while Code keeps *****
    // and 00000 as ordinary text.
    EXPECT_EQ(r.out,
              "record,Name,Pop,Founded,Code\n"
              "1,North,12345,19990101,*****\n"
              "2,Big,,,A1\n"
              "3,Blank,,,B2\n"
              "4,South,250,20011231,00000\n");
    // Pop is empty in two rows but only one is counted here: a field that was blank to begin with
    // is not an overflow.
    EXPECT_NE(r.err.find("zrimport: POP: 1 value overflowed (*****), written empty\n"),
              std::string::npos)
        << r.err;
    EXPECT_NE(r.err.find("zrimport: FOUNDED: 1 date is empty (00000000), written empty\n"),
              std::string::npos)
        << r.err;
    // For the colours the overflowed and the blank Pop count alike as missing. Neither may be
    // reported as a text that is not a number, which the next check covers.
    EXPECT_NE(r.err.find("2 values are missing"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("not a number"), std::string::npos) << r.err;
}

// A DOS table with neither a .cpg nor a language driver byte.
TEST(ZrimportImport, DosTableWithoutClue_ReadAsCp850) {
    zrtest::TempDir dir;
    for (const char* ext : {".shp", ".shx"})
        std::filesystem::copy_file(zrtest::DataPath(std::string("tools/encoding/cp850") + ext),
                                   dir.File(std::string("dos") + ext));
    std::vector<unsigned char> table =
        zrtest::ReadFileBytes(zrtest::DataPath("tools/encoding/cp850.dbf"));
    // Offset 29 is the language driver byte. With it cleared and no .cpg copied, the texts
    // themselves are the one clue left.
    table[29] = 0;
    zrtest::WriteFileBytes(dir.File("dos.dbf"), table);
    const std::string args = "import '" + dir.File("dos.shp") + "' --coef Name --assign NAME=Name";
    ToolRun r = Zrimport(args);
    ASSERT_EQ(r.status, 0) << r.err;
    // The literal is split before "bing" because a hex escape takes in as many hex digits as
    // follow, and b is one of them.
    EXPECT_EQ(r.out,
              "record,Name\n1,S\xC3\xA3o Paulo\n2,Z\xC3\xBCrich & <Baden>\n"
              "3,\"\xC3\x86r\xC3\xB8sk\xC3\xB8"
              "bing \"\"\xC3\x98\"\"\"\n");
    EXPECT_NE(r.err.find(": CP850 (no code page given; the texts are not UTF-8; guessed from the "
                         "texts: read as CP850 they hold no unlikely characters"),
              std::string::npos)
        << r.err;
    // --encoding always wins.
    ToolRun told = Zrimport(args + " --encoding CP437");
    // CP437 is a different answer from the CP850 that was guessed, so the message can show that
    // the option, and not the guess, decided.
    ASSERT_EQ(told.status, 0) << told.err;
    EXPECT_NE(told.err.find(": CP437 (from --encoding)"), std::string::npos) << told.err;
}

// Nothing asked for that cannot be given, and nothing given that was not
// asked for: each is a usage error with its reason, and nothing is written.
TEST(ZrimportImport, NoEmptySuccess_Table) {
    zrtest::TempDir dir;
    const std::string plane = PlaneCopy(dir);
    // Most cases also ask for a map that could well be drawn, so that a refusal which comes too
    // late would be seen as a file left behind.
    const std::string svg = " --svg '" + dir.File("m.svg") + "'";
    const std::string sample = "import sample/regions.shp";
    // The limits are probed on both sides, from 1e-6 to 1e308 for --extent, because a huge but
    // finite number could otherwise pass and spoil the coordinates.
    const struct {
        const char* name;
        std::string args;
        int status;
        const char* message;
    } cases[] = {
        {"coefficients with nobody to answer", sample + " --coef Name" + svg, 2,
         "zrimport: the field matching dialog has nobody to answer it (ZR_HEADLESS is set); give "
         "--assign FIELD=COEF for each field to read, --match-names, --assignments FILE, or --show "
         "where a display answers; nothing was written\n"},
        {"a CSV without coefficients", sample + " --csv '" + dir.File("v.csv") + "'" + svg, 2,
         "--csv needs --coef: the CSV holds the values of the coefficients"},
        {"extent too large", sample + " --extent 1e15" + svg, 2,
         "--extent takes a number from 10 to 100000"},
        {"extent beyond doubles", sample + " --extent 1e308" + svg, 2,
         "--extent takes a number from 10 to 100000"},
        {"extent too small", sample + " --extent 1e-6" + svg, 2,
         "--extent takes a number from 10 to 100000"},
        {"scale too large", sample + " --scale 1e15 --center 12,47" + svg, 2,
         "--scale takes a number from 0.000001 to 1000000000"},
        {"scale too small", sample + " --scale 1e-9 --center 12,47" + svg, 2,
         "--scale takes a number from 0.000001 to 1000000000"},
        {"both to standard output", sample + " --coef Name --assign NAME=Name --svg -", 2,
         "--svg - and the CSV would both go to standard output"},
        {"both dashes", sample + " --coef Name --assign NAME=Name --svg - --csv -", 2,
         "--svg - and the CSV would both go to standard output"},
        {"unknown system", "import '" + plane + "' --source-crs EPSG:999999" + svg, 2,
         "--source-crs 'EPSG:999999' is not understood"},
        {"scale on a plane", "import '" + plane + "' --scale 10 --center 12,47" + svg, 2,
         "--scale draws longitude and latitude"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ToolRun r = Zrimport(c.args);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "");
        // The folder is shared by the cases, so a file written by one would fail those after it
        // too; the first failure in the output is the one to look at.
        EXPECT_FALSE(std::filesystem::exists(dir.File("m.svg")));
        EXPECT_FALSE(std::filesystem::exists(dir.File("v.csv")));
    }
    // A display that does not answer is named.
    ToolRun unanswered =
        zrtest::RunTool("env", std::string("-u ZR_HEADLESS DISPLAY=:97 '") + ZRIMPORT_PATH + "' " +
                                   sample + " --coef Name" + svg);
    // Here ZR_HEADLESS is taken out of the environment so that the tool does try the display, and
    // the result is still a usage error.
    EXPECT_EQ(unanswered.status, 2);
    // Which message appears depends on how the program was built, so either one is accepted.
    EXPECT_TRUE(unanswered.err.find("(cannot open display ':97')") != std::string::npos ||
                unanswered.err.find("built without the on-screen presenter") != std::string::npos)
        << unanswered.err;
    // An import that writes nothing says so.
    ToolRun bare = Zrimport(sample);
    // Asking for no output is not an error, so the status is 0, but the user is told which options
    // would have produced something.
    EXPECT_EQ(bare.status, 0) << bare.err;
    EXPECT_NE(bare.err.find("zrimport: nothing was written: give --svg FILE for the map or "
                            "--coef with --assign for the values\n"),
              std::string::npos)
        << bare.err;
    // The bounds themselves are accepted.
    for (const char* extent : {"10", "100000"}) {
        // Both ends of the permitted range are included; the second run writes over the map of the
        // first.
        ToolRun edge = Zrimport(sample + " --extent " + extent + svg);
        EXPECT_EQ(edge.status, 0) << extent << ": " << edge.err;
    }
}

// "-" is standard output for the SVG as for the CSV.
TEST(ZrimportImport, SvgToStandardOutput) {
    // No coefficients are given, so there is no CSV to compete for standard output.
    ToolRun r = Zrimport("import sample/regions.shp --svg -");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("<svg xmlns=", 0), 0u) << r.out.substr(0, 80);
    EXPECT_EQ(Count(r.out, "<path "), 6);  // one per shape
    zrtest::TempDir dir;
    // With coefficients, "-" for the map is fine once --csv sends the values to a file; without it
    // both would share one stream, which is refused.
    ToolRun both =
        Zrimport(std::string(kSampleArgs) + " --svg - --csv '" + dir.File("v.csv") + "'");
    ASSERT_EQ(both.status, 0) << both.err;
    EXPECT_EQ(both.out.rfind("<svg xmlns=", 0), 0u);
    EXPECT_EQ(zrtest::ReadFileText(dir.File("v.csv")), kSampleCsv);
    // A dash treated as an ordinary name would have left a file called "-" in the folder the test
    // runs in.
    EXPECT_FALSE(std::filesystem::exists("-"));
}

TEST(ZrimportImport, UpperCaseTable_FoundBesideTheShapefile) {
    // The table's extension is in capitals. Where file names are case-sensitive, looking for .dbf
    // alone would not find it.
    ToolRun r = Zrimport("import tools/flow/upper/regions.shp --coef Name --assign NAME=Name");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out.rfind("record,Name\n1,Nordwald\n2,Osthuegel\n", 0), 0u) << r.out;
    // The summary gives the name as it is on disk, not the one that was looked for first.
    EXPECT_NE(r.err.find("tools/flow/upper/regions.DBF: 6 records"), std::string::npos) << r.err;
}

TEST(ZrimportImport, OptionForms_SameMap) {
    zrtest::TempDir dir;
    ToolRun spaced =
        Zrimport("import sample/regions.shp --extent 500 --svg '" + dir.File("a.svg") + "'");
    ToolRun joined =
        Zrimport("import --extent=500 --svg='" + dir.File("b.svg") + "' -- sample/regions.shp");
    ASSERT_EQ(spaced.status, 0) << spaced.err;
    ASSERT_EQ(joined.status, 0) << joined.err;
    const std::string svg = zrtest::ReadFileText(dir.File("a.svg"));
    // Options before or after the file, with a blank or with '=', and the "--" that ends them must
    // lead to the same bytes.
    EXPECT_EQ(svg, zrtest::ReadFileText(dir.File("b.svg")));
    // Equal pictures could both have ignored the option, so the size is checked as well: the
    // larger side is 500, not the default 1000.
    EXPECT_NEAR(PathRange(svg).maxY, 500, 0.01);
}

TEST(ZrimportImport, AssignedCount_WhatTheDialogHolds) {
    // Two fields given the same coefficient: one coefficient is assigned.
    ToolRun r =
        Zrimport("import sample/regions.shp --coef Name,Area --assign NAME=Name --assign POP=Name");
    ASSERT_EQ(r.status, 0) << r.err;
    // The count is of coefficients with a field, not of --assign options: Name has two fields and
    // Area none, which makes 1 of 2.
    EXPECT_NE(r.err.find("sample/regions.dbf: 6 records, 1 of 2 coefficients assigned"),
              std::string::npos)
        << r.err;
}

TEST(ZrimportInfo, RecordsWalkedBesideShapesRead) {
    ToolRun whole = Zrimport("info sample/regions.shp");
    ASSERT_EQ(whole.status, 0) << whole.err;
    EXPECT_NE(whole.out.find("records: 6 by the record headers, 6 read\n"), std::string::npos)
        << whole.out;
    ToolRun cut = Zrimport("info tools/flow/damaged.shp");
    ASSERT_EQ(cut.status, 0) << cut.err;
    // The header counts in 16-bit words, so 254 of them are 508 bytes, three records of 136 after
    // the 100-byte header. The file was cut to 412.
    EXPECT_NE(cut.out.find("file length: 254 words (508 bytes; the file has 412)\n"),
              std::string::npos)
        << cut.out;
    // Two whole records end at 100 + 2 * 136 = 372. The third needs 8 + 128 bytes, but 412 - 372 =
    // 40 are left, so it is not read and the warning below speaks of 40 bytes.
    EXPECT_NE(cut.out.find("records: 2 by the record headers (then the record's content (128 "
                           "bytes) runs past the end of the file at byte offset 372), 2 read\n"),
              std::string::npos)
        << cut.out;
    EXPECT_NE(cut.err.find("zrimport: warning: tools/flow/damaged.shp: 40 bytes after the last "
                           "whole record (byte offset 372 to the end of the file) are not a "
                           "record and were left out; 2 records read"),
              std::string::npos)
        << cut.err;
    ToolRun points = Zrimport("info tools/flow/points.shp");
    ASSERT_EQ(points.status, 0) << points.err;
    EXPECT_NE(points.out.find("shape type: 1 (point)\n"), std::string::npos);
    EXPECT_NE(points.out.find("records: 2 by the record headers, 2 read\n"), std::string::npos);
    EXPECT_EQ(points.err, "");
    ToolRun unknown = Zrimport("info tools/types/unknown.shp");
    // Describing a file of an unknown type succeeds, with a note, although importing the same file
    // fails; info needs little more than the headers.
    ASSERT_EQ(unknown.status, 0) << unknown.err;
    EXPECT_NE(unknown.out.find("shape type: 7 (unknown)\n"), std::string::npos) << unknown.out;
    EXPECT_NE(unknown.err.find("note: the records of unknown (shape type 7) files are not read"),
              std::string::npos)
        << unknown.err;
}

// Standard output on a full device: every command that prints fails.
TEST(ZrimportOutput, FullStandardOutput_Fails) {
    const std::string runs[] = {"info sample/regions.shp", kSampleArgs, "--help",
                                "fields sample/regions.dbf"};
    for (const std::string& args : runs) {
        SCOPED_TRACE(args);
        zrtest::TempDir dir;
        // Writing to /dev/full fails with "No space left on device". The shell command is built by
        // hand so that standard output can be pointed there, with errors kept in a file.
        const std::string cmd = std::string("'") + ZRIMPORT_PATH + "' " + args + " >/dev/full 2>'" +
                                dir.File("err") + "'";
        const int raw = std::system(cmd.c_str());
        // Stops at a run ended by a signal, whose raw status holds no exit code to compare.
        ASSERT_TRUE(WIFEXITED(raw));
        EXPECT_EQ(WEXITSTATUS(raw), 1);
        EXPECT_NE(zrtest::ReadFileText(dir.File("err")).find("No space left on device"),
                  std::string::npos);
    }
}

// The map is put in place while the CSV is made. A CSV that another run
// holds is met after the map, as when the two were written in turn: refused
// with --no-wait, else waited for and then written.
TEST(ZrimportOutput, CsvHeldByAnotherRun_MapFirstThenRefusedOrWaitedFor) {
    for (const bool wait : {false, true}) {
        SCOPED_TRACE(wait ? "waiting" : "--no-wait");
        zrtest::TempDir dir;
        const std::string svg = dir.File("map.svg"), csv = dir.File("v.csv");
        // The lock is a hidden file beside the CSV, and its name has to match the one the tool
        // uses or nothing would be held. O_CLOEXEC keeps the descriptor from being passed on to
        // the tool.
        const int lock =
            open(dir.File(".v.csv.zrimport-lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        ASSERT_GE(lock, 0);
        ASSERT_EQ(0, flock(lock, LOCK_EX));
        // Lets the helper thread finish even if the tool exits without making the map; otherwise
        // it would wait for that file for ever and the join would hang.
        std::atomic<bool> done{false};
        std::thread release([&] {
            // Let go once the map is in place and the run had time to wait.
            while (!done && !std::filesystem::exists(svg))
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            // The pause gives the tool time to reach the CSV and find it held. If the lock went at
            // once, the waiting message might not appear.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            flock(lock, LOCK_UN);
        });
        ToolRun r = Zrimport("import sample/regions.shp --coef Name --assign NAME=Name --svg '" +
                             svg + "' --csv '" + csv + "'" + (wait ? "" : " --no-wait"));
        done = true;
        // The order matters: the flag first so that the thread can end, then the join, then
        // closing the descriptor the thread still unlocks. No ASSERT stands between starting the
        // thread and this line, because leaving the function with it unjoined would end the whole
        // test program.
        release.join();
        close(lock);
        EXPECT_TRUE(std::filesystem::exists(svg));
        // The position is kept so that the later searches start from it, which proves the order of
        // the messages and not just their presence.
        const size_t wrote = r.err.find("zrimport: wrote " + svg + "\n");
        ASSERT_NE(wrote, std::string::npos) << r.err;
        if (!wait) {
            EXPECT_EQ(r.status, 1);
            EXPECT_NE(r.err.find("'" + csv + "' is being written by another zrimport run", wrote),
                      std::string::npos)
                << r.err;
            // The failure has to say what became of both outputs, since one of the two was already
            // in place.
            EXPECT_NE(r.err.find("; it was not written, and '" + svg + "' was\n"),
                      std::string::npos)
                << r.err;
            EXPECT_FALSE(std::filesystem::exists(csv));
            continue;
        }
        EXPECT_EQ(r.status, 0) << r.err;
        // Searching on from here, the line about the written CSV has to come after the waiting
        // one, which in turn comes after the map.
        const size_t waiting = r.err.find("zrimport: waiting for another zrimport run", wrote);
        EXPECT_NE(waiting, std::string::npos) << r.err;
        EXPECT_NE(r.err.find("zrimport: wrote " + csv + "\n", waiting), std::string::npos) << r.err;
        EXPECT_EQ("record,Name", zrtest::ReadFileText(csv).substr(0, 11));
    }
}

// Under any limit on the address space the import either writes both
// outputs or says that it ran out of memory, leaving only the outputs it
// said it wrote; it is never stopped by a signal.
TEST(ZrimportOutput, AddressSpaceLimits_OutOfMemorySaidNeverACrash) {
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizer reserves a vast range of addresses at start, so a limited run would fail for
    // that and not for the tool's own needs.
    GTEST_SKIP() << "AddressSanitizer needs more address space than any limit here allows";
#endif
    // The tool under `ulimit -v kib`, in place of the shell (a signal shows
    // as status -1).
    const auto limited = [](long kib, const std::string& args) {
        // The first word after the script becomes $0, here the limit, and the rest becomes "$@",
        // the program with its arguments. That keeps the quoting of the paths intact through the
        // inner shell.
        return zrtest::RunTool("sh", "-c 'ulimit -v \"$0\" && exec \"$@\"' " + std::to_string(kib) +
                                         " '" + ZRIMPORT_PATH + "' " + args);
    };
    // The least that starts the tool at all.
    long low = 1024, high = 1 << 20;
    while (high - low > 128) {
        // The limit that works becomes the new upper end and the one that fails the new lower end,
        // so `high` stays a limit the tool can start with. About 13 halvings bring the gap down to
        // 128 KiB.
        const long mid = (low + high) / 2;
        (limited(mid, "--version").status == 0 ? high : low) = mid;
    }
    int outOfMemory = 0, done = 0;
    // From the least that starts the tool, 64 limits in steps of 256 KiB cover the next 16 MiB, so
    // memory runs out at many different points of the import.
    for (long kib = high; kib < high + 16 * 1024; kib += 256) {
        SCOPED_TRACE(kib);
        zrtest::TempDir dir;
        const ToolRun r = limited(kib,
                                  "import sample/regions.shp --coef Name --assign NAME=Name "
                                  "--svg '" +
                                      dir.File("m.svg") + "' --csv '" + dir.File("v.csv") + "'");
        // A run killed by a signal has status -1 and fails here, which is the crash the test looks
        // for.
        ASSERT_TRUE(r.status == 0 || r.status == 1) << r.status << "\n" << r.err;
        std::vector<std::string> said;
        for (const char* name : {"m.svg", "v.csv"})
            if (r.err.find("zrimport: wrote " + dir.File(name) + "\n") != std::string::npos)
                said.push_back(name);
        // The folder must hold exactly what the messages claim, in the same order of names. A file
        // written without a word, a temporary file or a left-over lock would all make the two
        // lists differ.
        EXPECT_EQ(said, zrtest::FolderNames(dir.Path())) << r.err;
        if (r.status == 0) {
            EXPECT_EQ(2u, said.size());
            ++done;
        } else if (r.err.find("out of memory") != std::string::npos) {
            // A run that fails with another message, such as one from the system before the tool
            // gets going, is counted in neither total.
            ++outOfMemory;
        }
    }
    // Both outcomes have to occur, or the limits tried were all too low or all too high and the
    // loop above proved little.
    EXPECT_GT(outOfMemory, 0);
    EXPECT_GT(done, 0);
}

TEST(ZrimportFields, Table_FieldsCountsAndCodePage) {
    const char* const expected =
        "table: tools/flow/deleted.dbf\n"
        "records: 4\n"
        "deleted: 1\n"
        "code page: CP1252 (from the table's language driver 0x57)\n"
        "fields: 2\n"
        "  name  type  width  decimals\n"
        "  NAME  C        12         0\n"
        "  POP   N         6         0\n";
    // Given the shapefile, the command finds the table beside it and names that in its first line,
    // so the output is the same for both. The record count includes the deleted one.
    for (const char* file : {"tools/flow/deleted.dbf", "tools/flow/deleted.shp"}) {
        SCOPED_TRACE(file);
        ToolRun r = Zrimport(std::string("fields ") + file);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, expected);
    }
    ToolRun cpg = Zrimport("fields tools/encoding/latin1.dbf");
    EXPECT_NE(cpg.out.find("code page: ISO-8859-1 (from the .cpg file)\n"), std::string::npos)
        << cpg.out;
    // Without a .cpg or a language driver, the table's own texts decide.
    zrtest::TempDir dir;
    std::filesystem::copy_file(zrtest::DataPath("tools/encoding/latin1.dbf"), dir.File("l.dbf"));
    // The table was copied alone, so the .cpg file that decided the run above is out of reach and
    // the same code page now has to come from the texts.
    ToolRun texts = Zrimport("fields '" + dir.File("l.dbf") + "'");
    EXPECT_NE(texts.out.find("code page: ISO-8859-1 (no code page given; the texts are not "
                             "UTF-8; guessed from the texts: read as ISO-8859-1 they hold no "
                             "unlikely characters, read as CP850 3 unlikely characters"),
              std::string::npos)
        << texts.out;
    // A DOS table with no clue at all (its language driver byte cleared).
    std::vector<unsigned char> dos =
        zrtest::ReadFileBytes(zrtest::DataPath("tools/encoding/cp850.dbf"));
    // Clearing the language driver byte takes away the last hint, so the reason given must list
    // how the candidates compared.
    dos[29] = 0;
    zrtest::WriteFileBytes(dir.File("d.dbf"), dos);
    ToolRun guessed = Zrimport("fields '" + dir.File("d.dbf") + "'");
    EXPECT_NE(guessed.out.find("code page: CP850 (no code page given; the texts are not UTF-8; "
                               "guessed from the texts: read as CP850 they hold no unlikely "
                               "characters, read as CP1252 "),
              std::string::npos)
        << guessed.out;
    EXPECT_NE(guessed.out.find("--encoding names the code page)\n"), std::string::npos);
    // The same table that was guessed as CP850 is now read as told, so the option goes before the
    // guess.
    ToolRun told = Zrimport("fields '" + dir.File("d.dbf") + "' --encoding CP437");
    EXPECT_NE(told.out.find("code page: CP437 (from --encoding)\n"), std::string::npos) << told.out;
    ToolRun utf8 = Zrimport("fields tools/encoding/utf8.dbf");
    EXPECT_NE(utf8.out.find("code page: UTF-8 (no code page given; the texts are valid UTF-8)\n"),
              std::string::npos)
        << utf8.out;
    // This table has a .cpg saying ISO-8859-1, and the option goes before that too.
    ToolRun option = Zrimport("fields tools/encoding/latin1.dbf --encoding CP850");
    EXPECT_NE(option.out.find("code page: CP850 (from --encoding)\n"), std::string::npos)
        << option.out;
}

TEST(ZrimportImport, HelpAndVersion) {
    // Help that was asked for is a success and goes to standard output, unlike the usage errors
    // above, which leave it empty.
    ToolRun help = Zrimport("import --help");
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("--assign FIELD=COEF"), std::string::npos);
    ToolRun version = Zrimport("--version");
    EXPECT_EQ(version.status, 0);
    // The project's one version, as the libraries and packages carry it.
    EXPECT_EQ(version.out, "zrimport " ZR_VERSION_STRING "\n");
}

}  // namespace
