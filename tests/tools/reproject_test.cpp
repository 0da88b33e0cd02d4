// Coordinates made ready for the library's projection: projected files
// (UTM, the British grid) converted with PROJ and drawn where ogr2ogr's
// conversion of the same file to degrees is drawn, by their .prj or by the
// system the user names; files without a system drawn as a plane with one
// scale; flat boxes widened; bounding boxes that cannot be drawn refused.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "reproject.h"
#include "shpany.h"
#include "shpread.h"
#include "testsupport.h"

namespace {

using Reader = std::unique_ptr<zrArcViewShapeReader, void (*)(zrArcViewShapeReader*)>;

// The reader takes a char pointer that is not const, so the path is copied into a writable buffer
// with its own terminating NUL. The smart pointer carries DeleteShapeReader, so a test that stops
// at a failed ASSERT still frees the reader.
Reader Read(const std::string& path) {
    std::vector<char> name(path.begin(), path.end());
    name.push_back('\0');
    Reader r(CreateArcViewShapeReader(name.data()), DeleteShapeReader);
    r->ReadShapes(nullptr);
    return r;
}

// Used for files of points and multipoints. ReadAnyShapes belongs to the derived type, so it is
// called before the pointer is turned into the base type that Reader holds; a test that needs the
// derived type again may cast back, for readers made here.
Reader ReadAny(const std::string& path) {
    std::vector<char> name(path.begin(), path.end());
    name.push_back('\0');
    zrArcViewAnyShapeReader* any = CreateArcViewAnyShapeReader(name.data());
    any->ReadAnyShapes(nullptr);
    return Reader(any, DeleteShapeReader);
}

// Copies the main file, index and table of a fixture (not its .prj) into `dir`.
std::string CopyWithoutPrj(const zrtest::TempDir& dir, const std::string& fixture,
                           const std::string& as) {
    // The .prj is left out on purpose: a test can then run without one, or put a different one
    // beside the copy under the name `as`.
    for (const char* ext : {".shp", ".shx", ".dbf"})
        std::filesystem::copy_file(zrtest::DataPath(fixture + ext), dir.File(as + ext));
    return dir.File(as + ".shp");
}

// Every point of every arc or polygon, in order.
std::vector<zrArcViewPoint> Points(const zrArcViewShapeReader& r) {
    // Shapes that are not arcs or polygons fail the cast and add nothing, so callers check that
    // the result is not empty or has the expected size. The order is shape, part, point, which
    // lets two readings of matching files be compared by index.
    std::vector<zrArcViewPoint> pts;
    for (long i = 0; i < r.GetNumShapes(); ++i)
        if (auto* arc = dynamic_cast<zrArcViewArcShape*>(r.GetShape2(static_cast<int>(i))))
            for (long k = 0; k < arc->NumParts; ++k)
                for (long j = 0; j < arc->ShapePart[k].NumPoints; ++j)
                    pts.push_back(arc->ShapePart[k].Points[j]);
    return pts;
}

// The arguments are the two x limits and then the two y limits, the same order in which the
// messages print them. Nothing is checked, so the tables can also build boxes that are upside down
// or hold NaN.
zrDoubleRect Box(double left, double right, double bottom, double top) {
    zrDoubleRect b;
    b.left = left;
    b.right = right;
    b.bottom = bottom;
    b.top = top;
    return b;
}

// The projected file, prepared and drawn on a surface of 1000, lands within
// a pixel of ogr2ogr's conversion of it to degrees drawn the same way.
TEST(Reproject, Projected_DrawnWhereOgr2ogrDegreesAre) {
    const struct {
        const char* projected;
        const char* degrees;
        const char* system;
    } cases[] = {
        {"tools/reproject/utm.shp", "tools/reproject/utm_degrees.shp", "WGS 84 / UTM zone 33N"},
        {"tools/reproject/bng.shp", "tools/reproject/bng_degrees.shp",
         "OSGB36 / British National Grid"},
    };
    for (const auto& c : cases) {
        Reader projected = Read(c.projected), degrees = Read(c.degrees);
        ASSERT_GT(projected->GetNumShapes(), 0) << c.projected;
        zrimport::CoordinateReport report;
        // Changes the points and boxes inside the reader. The empty third argument means that the
        // user named no system, so the .prj beside the file decides.
        ASSERT_EQ(zrimport::PrepareCoordinates(*projected, c.projected, "", report).Message, "");
        EXPECT_TRUE(report.Converted) << c.projected;
        ASSERT_EQ(report.Notes.size(), 1u) << c.projected;
        EXPECT_NE(report.Notes[0].find("coordinates converted from"), std::string::npos);
        EXPECT_NE(report.Notes[0].find("to longitude and latitude"), std::string::npos);
        EXPECT_EQ(report.System, c.system);

        // The box is that of ogr2ogr's file, to within a millionth of a degree.
        const zrDoubleRect& a = projected->GetBoundingBox();
        // The boxes are compared while both files are still in degrees; the projection below
        // overwrites the coordinates.
        const zrDoubleRect& b = degrees->GetBoundingBox();
        // A millionth of a degree is about 11 cm on the ground.
        EXPECT_NEAR(a.left, b.left, 1e-6) << c.projected;
        EXPECT_NEAR(a.right, b.right, 1e-6) << c.projected;
        EXPECT_NEAR(a.top, b.top, 1e-6) << c.projected;
        EXPECT_NEAR(a.bottom, b.bottom, 1e-6) << c.projected;

        // Both files go through the same projection, so whatever it does to the points is the same
        // on both sides, and a difference can come only from the conversion.
        projected->ProjectShapesToSurface(1000);
        degrees->ProjectShapesToSurface(1000);
        const auto p = Points(*projected), q = Points(*degrees);
        // Has to stop the test: the loop uses the size of `p` to index `q`.
        ASSERT_EQ(p.size(), q.size()) << c.projected;
        ASSERT_FALSE(p.empty());
        for (size_t i = 0; i < p.size(); ++i) {
            EXPECT_NEAR(p[i].x, q[i].x, 1.0) << c.projected << " point " << i;
            EXPECT_NEAR(p[i].y, q[i].y, 1.0) << c.projected << " point " << i;
        }
    }
}

// Each arc's own box follows its converted points.
TEST(Reproject, Projected_ShapeBoxesConverted) {
    Reader r = Read("tools/reproject/utm.shp");
    zrimport::CoordinateReport report;
    ASSERT_EQ(zrimport::PrepareCoordinates(*r, "tools/reproject/utm.shp", "", report).Message, "");
    auto* first = dynamic_cast<zrArcViewArcShape*>(r->GetShape2(0));
    // Stops the test if the first shape is not an arc, since the lines below read through the
    // pointer.
    ASSERT_NE(first, nullptr);
    // The box stored with the shape was in metres like its points. Had it been left so, these
    // values would be in the hundred thousands instead of between 10 and 49.
    EXPECT_NEAR(first->Box.left, 10.0, 1e-6);
    EXPECT_NEAR(first->Box.right, 12.6, 1e-6);
    EXPECT_NEAR(first->Box.bottom, 46.5, 1e-6);
    EXPECT_NEAR(first->Box.top, 49.0, 1e-6);
}

// A geographic .prj leaves every point as it is.
TEST(Reproject, Geographic_Unchanged) {
    // The second reading is not prepared and serves as the reference.
    Reader r = Read("tools/reproject/lonlat.shp"), same = Read("tools/reproject/lonlat.shp");
    zrimport::CoordinateReport report;
    EXPECT_EQ(zrimport::PrepareCoordinates(*r, "tools/reproject/lonlat.shp", "", report).Message,
              "");
    EXPECT_FALSE(report.Converted);
    EXPECT_FALSE(report.Plane);
    EXPECT_TRUE(report.Notes.empty());
    // The system is reported even though nothing had to be converted.
    EXPECT_EQ(report.System, "WGS 84");
    const auto p = Points(*r), q = Points(*same);
    ASSERT_EQ(p.size(), q.size());
    for (size_t i = 0; i < p.size(); ++i) {
        // Compared exactly, without a tolerance: even a conversion from degrees to degrees could
        // change the last digits.
        EXPECT_EQ(p[i].x, q[i].x);
        EXPECT_EQ(p[i].y, q[i].y);
    }
}

// Files copied without their .prj, or with a .prj PROJ cannot read.
TEST(Reproject, MissingOrBadPrj_Messages) {
    zrtest::TempDir dir;
    namespace fs = std::filesystem;
    // Four copies from two sources: "metres" and "badprj" hold UTM coordinates, "plain" and
    // "badprjdeg" hold degrees. The first of each pair stays without a .prj, the second gets one
    // that cannot be read.
    for (const char* ext : {".shp", ".shx", ".dbf"}) {
        fs::copy_file(zrtest::DataPath(std::string("tools/reproject/utm") + ext),
                      dir.File(std::string("metres") + ext));
        fs::copy_file(zrtest::DataPath(std::string("tools/reproject/lonlat") + ext),
                      dir.File(std::string("plain") + ext));
        fs::copy_file(zrtest::DataPath(std::string("tools/reproject/utm") + ext),
                      dir.File(std::string("badprj") + ext));
        fs::copy_file(zrtest::DataPath(std::string("tools/reproject/lonlat") + ext),
                      dir.File(std::string("badprjdeg") + ext));
    }
    const std::vector<unsigned char> junk = {'n', 'o', 't', ' ', 'w', 'k', 't'};
    zrtest::WriteFileBytes(dir.File("badprj.prj"), junk);
    zrtest::WriteFileBytes(dir.File("badprjdeg.prj"), junk);
    // A .prj that says degrees over a file in metres.
    fs::copy_file(zrtest::DataPath("tools/reproject/lonlat.prj"), dir.File("liar.prj"));
    for (const char* ext : {".shp", ".shx", ".dbf"})
        fs::copy_file(zrtest::DataPath(std::string("tools/reproject/utm") + ext),
                      dir.File(std::string("liar") + ext));

    // The outcome depends on the .prj and on the range of the coordinates together. Without a
    // readable .prj, values that can be degrees are taken as degrees, with a note if there was a
    // bad file. Metres without a .prj are drawn as a plane, but metres with a bad .prj are an
    // error, because the file did mean to name a system.
    const struct {
        const char* file;
        const char* message;  // "" for none
        const char* note;
    } cases[] = {
        {"metres.shp", "",
         "metres.shp: the coordinates are not degrees (x 116365.888 to 426857.9877, y "
         "5094533.591 to 5439511.026) and there is no .prj: drawn as a plane, one scale on both "
         "axes, north up; to place it on the earth, name its system with --source-crs"},
        {"plain.shp", "", ""},
        {"badprj.shp", "badprj.shp: {dir}/badprj.prj is not understood (PROJ does not read it", ""},
        {"badprjdeg.shp", "",
         "badprjdeg.shp: {dir}/badprjdeg.prj is not understood (PROJ does not read it"},
        {"liar.shp",
         "liar.shp: the coordinates are not degrees (x 116365.888 to 426857.9877, y "
         "5094533.591 to 5439511.026) but {dir}/liar.prj says they are longitude and latitude; "
         "name the file's system with --source-crs",
         ""},
    };
    for (const auto& c : cases) {
        const std::string path = dir.File(c.file);
        Reader r = Read(path);
        zrimport::CoordinateReport report;
        // Messages name the file as the caller gave it.
        std::string message = zrimport::PrepareCoordinates(*r, path, "", report).Message;
        std::string expected = c.message, note = c.note;
        for (std::string* s : {&expected, &note}) {
            // Both texts begin with the file name, which the message shows with its folder. For a
            // folder /t/a, "badprj.shp: {dir}/badprj.prj" becomes "/t/a/badprj.shp:
            // /t/a/badprj.prj".
            if (!s->empty()) *s = dir.Path() + "/" + *s;
            // Replaces one "{dir}" (5 characters) a turn and ends when none is left.
            for (size_t at; (at = s->find("{dir}")) != std::string::npos;)
                s->replace(at, 5, dir.Path());
        }
        // Compares the start of the message, since the table leaves out the tail that PROJ words.
        EXPECT_EQ(message.substr(0, expected.size()), expected) << c.file;
        // An empty start fits any message, so the cases that expect none need this exact check.
        if (expected.empty()) {
            EXPECT_EQ(message, "") << c.file;
        }
        const std::string first = report.Notes.empty() ? "" : report.Notes[0];
        EXPECT_EQ(first.substr(0, note.size()), note) << c.file;
        EXPECT_FALSE(report.Converted) << c.file;
        // plain.shp has no .prj either, but its values lie within the range of degrees, so it is
        // not treated as a plane.
        EXPECT_EQ(report.Plane, std::string(c.file) == "metres.shp") << c.file;
    }
}

// The checks build on one another: the limits must be finite numbers, then in the right order, and
// after that within the range of degrees if something says they are degrees. A NaN needs the first
// check, because comparing it with anything is false and it would pass as being in order.
TEST(Reproject, CheckBoundingBox_Table) {
    const double nan = std::nan(""), inf = INFINITY;
    const struct {
        const char* name;
        zrDoubleRect box;
        // Names what claims that the coordinates are degrees, and is quoted in the message. When
        // it is empty there is no such claim, so the range is not checked and x 100 to 4700
        // passes; a damaged box is still refused.
        const char* degreesFrom;
        // The limits allow for rounding: 180.00000000000003 passes as 180, while 360 does not. A
        // box without width or height passes as well, because WidenFlatBox deals with it.
        const char* message;
    } cases[] = {
        {"degrees", Box(10, 14, 46, 49), "the .prj", ""},
        {"world", Box(-180, 180, -90, 90), "the .prj", ""},
        {"rounding at the edge", Box(-180.0000000001, 180.00000000000003, -90, 90), "the .prj", ""},
        {"metres said to be degrees", Box(100000, 470000, 530000, 1220000), "the .prj",
         "f.shp: the coordinates are not degrees (x 100000 to 470000, y 530000 to 1220000) but "
         "the .prj says they are longitude and latitude; name the file's system with "
         "--source-crs (an EPSG code such as EPSG:27700, a PROJ string or a .prj file)"},
        {"x beyond 180", Box(0, 360, -10, 10), "--source-crs EPSG:4326",
         "f.shp: the coordinates are not degrees (x 0 to 360, y -10 to 10) but --source-crs "
         "EPSG:4326 says they are longitude and latitude; name the file's system with "
         "--source-crs (an EPSG code such as EPSG:27700, a PROJ string or a .prj file)"},
        {"kilometres, no system", Box(100, 4700, 5300, 12200), "", ""},
        {"a point", Box(3, 3, 4, 4), "the .prj", ""},
        {"nan", Box(nan, 1, 0, 1), "the .prj",
         "f.shp: the bounding box is not made of numbers (x nan to 1, y 0 to 1); the file is "
         "damaged"},
        {"infinite", Box(0, inf, 0, 1), "",
         "f.shp: the bounding box is not made of numbers (x 0 to inf, y 0 to 1); the file is "
         "damaged"},
        {"upside down", Box(5, 1, 0, 1), "",
         "f.shp: the bounding box is upside down (x 5 to 1, y 0 to 1); the file is damaged"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zrimport::CheckBoundingBox(c.box, "f.shp", c.degreesFrom), c.message) << c.name;
}

// One point, or shapes on one line, get a box around them instead of a refusal.
TEST(Reproject, WidenFlatBox_Table) {
    // A point gets a fixed margin: 0.005 to each side in degrees, 500 in a plane. A line gets half
    // its length to each side, which makes the box square: x 8 to 9.5 is 1.5 long, so y 50 becomes
    // 49.25 to 50.75. In degrees the box stops at the pole: 90 + 0.005 is cut back to 90, while
    // the lower side still moves to 89.995.
    const struct {
        const char* name;
        zrDoubleRect box;
        bool degrees;
        zrDoubleRect widened;
        const char* note;  // "" when the box is kept
    } cases[] = {
        {"an area", Box(10, 14, 46, 49), true, Box(10, 14, 46, 49), ""},
        {"one point in degrees", Box(5, 5, 60, 60), true, Box(4.995, 5.005, 59.995, 60.005),
         "f.shp: the shapes lie on one point; the map is drawn in the box x 4.995 to 5.005, y "
         "59.995 to 60.005 around them"},
        {"one point in a plane", Box(1000, 1000, 2000, 2000), false, Box(500, 1500, 1500, 2500),
         "f.shp: the shapes lie on one point; the map is drawn in the box x 500 to 1500, y 1500 "
         "to 2500 around them"},
        {"on a parallel", Box(8, 9.5, 50, 50), true, Box(8, 9.5, 49.25, 50.75),
         "f.shp: the shapes lie on one line; the map is drawn in the box x 8 to 9.5, y 49.25 to "
         "50.75 around them"},
        {"on a meridian", Box(3, 3, -2, 2), false, Box(1, 5, -2, 2),
         "f.shp: the shapes lie on one line; the map is drawn in the box x 1 to 5, y -2 to 2 "
         "around them"},
        {"the north pole", Box(0, 0, 90, 90), true, Box(-0.005, 0.005, 89.995, 90),
         "f.shp: the shapes lie on one point; the map is drawn in the box x -0.005 to 0.005, y "
         "89.995 to 90 around them"},
    };
    for (const auto& c : cases) {
        // The file only supplies a reader to work on; its own box is replaced by that of the case.
        // It is read anew because WidenFlatBox changes the box in place.
        Reader r = Read("tools/reproject/lonlat.shp");
        // BoundingBox has no public setter. A derived type may name the inherited member, and the
        // resulting member pointer has the base type, so it works on any reader. No object of type
        // Setter is ever made.
        struct Setter : zrArcViewShapeReader {
            static void Set(zrArcViewShapeReader& reader, const zrDoubleRect& b) {
                reader.*(&Setter::BoundingBox) = b;
            }
        };
        Setter::Set(*r, c.box);
        EXPECT_EQ(zrimport::WidenFlatBox(*r, c.degrees, "f.shp"), c.note) << c.name;
        const zrDoubleRect& b = r->GetBoundingBox();
        // A small tolerance is needed because values such as 4.995 have no exact binary form.
        EXPECT_NEAR(b.left, c.widened.left, 1e-9) << c.name;
        EXPECT_NEAR(b.right, c.widened.right, 1e-9) << c.name;
        EXPECT_NEAR(b.bottom, c.widened.bottom, 1e-9) << c.name;
        EXPECT_NEAR(b.top, c.widened.top, 1e-9) << c.name;
    }
}

// A one-point file and a single multipoint on a parallel are drawn inside a
// box around them, on a surface of the size asked for.
TEST(Reproject, OnePointAndOneLine_DrawnInABoxAroundThem) {
    const struct {
        const char* file;
        const char* note;
    } cases[] = {
        {"tools/reproject/onepoint.shp", "the shapes lie on one point"},
        {"tools/reproject/oneline.shp", "the shapes lie on one line"},
    };
    for (const auto& c : cases) {
        Reader r = ReadAny(c.file);
        ASSERT_EQ(r->GetNumShapes(), 1) << c.file;
        zrimport::CoordinateReport report;
        // PrepareCoordinates widens the box by itself, as the single note shows; the projection
        // below would otherwise have to divide by a width or height of zero.
        ASSERT_EQ(zrimport::PrepareCoordinates(*r, c.file, "", report).Message, "") << c.file;
        ASSERT_EQ(report.Notes.size(), 1u) << c.file;
        EXPECT_NE(report.Notes[0].find(c.note), std::string::npos) << report.Notes[0];
        // The cast is valid because ReadAny made the reader as this type.
        static_cast<zrArcViewAnyShapeReader&>(*r).ProjectAnyShapesToSurface(1000);
        // Every point lands inside the surface, none at infinity.
        zrArcViewShape* shape = r->GetShape2(0);
        std::vector<zrArcViewPoint> pts;
        if (auto* p = dynamic_cast<zrArcViewPointShape*>(shape)) pts.push_back(p->Point);
        // A multipoint is reached through the arc type, with its points in the first part.
        if (auto* a = dynamic_cast<zrArcViewArcShape*>(shape))
            for (long j = 0; j < a->ShapePart[0].NumPoints; ++j)
                pts.push_back(a->ShapePart[0].Points[j]);
        // Without a point the loop below would check nothing and pass.
        ASSERT_FALSE(pts.empty());
        for (const zrArcViewPoint& p : pts) {
            // On the surface x runs from 0 to the extent and y from 0 at the top down to minus the
            // extent. The extra 0.5 allows for rounding at the far edges. A NaN would fail too, as
            // its comparisons are false.
            EXPECT_GE(p.x, 0) << c.file;
            EXPECT_LT(p.x, 1000.5) << c.file;
            EXPECT_LT(p.y, 0) << c.file;
            EXPECT_GT(p.y, -1000.5) << c.file;
        }
    }
}

// The British grid file without its .prj: drawn as a plane whose points are
// ogr2ogr's coordinates of the file moved and scaled by one factor, north up,
// the larger side as long as the extent.
TEST(Reproject, Plane_OneScaleNorthUpAsOgr2ogrReadsIt) {
    // ogr2ogr's coordinates, from its CSV of WKT lines.
    const std::string csv = zrtest::ReadFileText(zrtest::DataPath("tools/reproject/bng_plane.csv"));
    std::vector<zrArcViewPoint> ogr;
    for (size_t at = csv.find("LINESTRING ("); at != std::string::npos;
         at = csv.find("LINESTRING (", at + 1)) {
        const size_t end = csv.find(')', at);
        // The search text is 12 characters long, so the list starts at `at` + 12. For "LINESTRING
        // (1 2,3 4)" the bracket closes at 19, and 19 - 0 - 12 = 7 characters give "1 2,3 4".
        std::string list = csv.substr(at + 12, end - at - 12);
        // With the commas turned into spaces the stream reads the numbers as plain pairs and stops
        // at the end of the list.
        for (char& ch : list)
            if (ch == ',') ch = ' ';
        std::istringstream in(list);
        for (double x, y; in >> x >> y;) ogr.push_back({x, y});
    }
    // Guards the parsing above: a change in the CSV's form would otherwise leave few or no points
    // to compare.
    ASSERT_EQ(ogr.size(), 7u);
    // Starting from the opposite infinities lets the first point set all four limits.
    double left = INFINITY, right = -INFINITY, bottom = INFINITY, top = -INFINITY;
    for (const zrArcViewPoint& p : ogr) {
        left = std::fmin(left, p.x), right = std::fmax(right, p.x);
        bottom = std::fmin(bottom, p.y), top = std::fmax(top, p.y);
    }

    zrtest::TempDir dir;
    const std::string path = CopyWithoutPrj(dir, "tools/reproject/bng", "plane");
    Reader r = Read(path);
    zrimport::CoordinateReport report;
    ASSERT_EQ(zrimport::PrepareCoordinates(*r, path, "", report).Message, "");
    ASSERT_TRUE(report.Plane);
    EXPECT_FALSE(report.Converted);
    for (const double extent : {1000.0, 250.0}) {
        // Read again for each extent, because the projection overwrites the coordinates and a
        // second one would start from points already scaled.
        Reader drawn = Read(path);
        zrimport::ProjectPlaneToSurface(*drawn, extent);
        const auto p = Points(*drawn);
        ASSERT_EQ(p.size(), ogr.size());
        // One factor for both axes, taken from the longer side. The file is about 104970 wide and
        // 141011 high, so for an extent of 1000 the factor is about 0.00709 and the drawing is
        // about 744 wide and 1000 high.
        const double factor = extent / std::fmax(right - left, top - bottom);
        double maxX = 0, minY = 0;
        for (size_t i = 0; i < p.size(); ++i) {
            EXPECT_NEAR(p[i].x, (ogr[i].x - left) * factor, 1e-6) << i;
            // Measured from the top, so the northernmost point gets y 0 and those south of it
            // negative values, which keeps north up.
            EXPECT_NEAR(p[i].y, (ogr[i].y - top) * factor, 1e-6) << i;
            maxX = std::fmax(maxX, p[i].x), minY = std::fmin(minY, p[i].y);
        }
        // The larger side (here north to south) is the extent; the other
        // follows by the same scale.
        EXPECT_NEAR(-minY, extent, 1e-6);
        EXPECT_NEAR(maxX, (right - left) * factor, 1e-6);
    }
}

// --source-crs in each of its forms converts the file without a .prj as
// ogr2ogr -s_srs EPSG:27700 does; it also overrides a .prj beside the file.
TEST(Reproject, SourceCrs_AsOgr2ogrWithSourceSrs) {
    zrtest::TempDir dir;
    const std::string plane = CopyWithoutPrj(dir, "tools/reproject/bng", "plane");
    // This .prj says degrees although the copied shapes are on the British grid. Used as it stands
    // it would lead to a refusal, so the case passes only if the named system really takes its
    // place.
    std::filesystem::copy_file(zrtest::DataPath("tools/reproject/lonlat.prj"),
                               dir.File("wrong.prj"));
    CopyWithoutPrj(dir, "tools/reproject/bng", "wrong");
    const std::string prjFile = zrtest::DataPath("tools/reproject/bng.prj");
    const struct {
        std::string file;
        // May be an EPSG code, a PROJ string, the path of a .prj file or the text of one.
        std::string crs;
        bool overridden;
    } cases[] = {
        {plane, "EPSG:27700", false},
        {plane,
         "+proj=tmerc +lat_0=49 +lon_0=-2 +k=0.9996012717 +x_0=400000 +y_0=-100000 +ellps=airy "
         "+units=m +no_defs",
         false},
        {plane, prjFile, false},
        {plane, zrtest::ReadFileText(prjFile), false},
        {dir.File("wrong.shp"), "EPSG:27700", true},
    };
    Reader expected = Read("tools/reproject/bng_srs.shp");
    const auto q = Points(*expected);
    for (const auto& c : cases) {
        Reader r = Read(c.file);
        zrimport::CoordinateReport report;
        ASSERT_EQ(zrimport::PrepareCoordinates(*r, c.file, c.crs, report).Message, "") << c.crs;
        EXPECT_TRUE(report.Converted) << c.crs;
        EXPECT_FALSE(report.Plane) << c.crs;
        ASSERT_FALSE(report.Notes.empty());
        // If a .prj is overridden, that note comes first and the one about the conversion last.
        // Otherwise there may be a single note, and front and back are the same.
        EXPECT_EQ(report.Notes.front().find("is overridden by --source-crs") != std::string::npos,
                  c.overridden)
            << report.Notes.front();
        EXPECT_NE(report.Notes.back().find("(--source-crs "), std::string::npos)
            << report.Notes.back();
        const auto p = Points(*r);
        ASSERT_EQ(p.size(), q.size());
        for (size_t i = 0; i < p.size(); ++i) {
            // A ten-millionth of a degree is about 1 cm on the ground.
            EXPECT_NEAR(p[i].x, q[i].x, 1e-7) << c.crs << " point " << i;
            EXPECT_NEAR(p[i].y, q[i].y, 1e-7) << c.crs << " point " << i;
        }
    }
}

TEST(Reproject, SourceCrs_Mistakes) {
    zrtest::TempDir dir;
    const std::string plane = CopyWithoutPrj(dir, "tools/reproject/bng", "plane");
    const struct {
        // "." exists as a folder, so it is taken as a path and refused as such, not handed to PROJ
        // as the name of a system. EPSG:4326 is a system PROJ knows, but the coordinates of the
        // file do not fit it.
        const char* crs;
        const char* message;  // its start
    } cases[] = {
        {"EPSG:999999", "--source-crs 'EPSG:999999' is not understood: PROJ does not read it"},
        {"+proj=nonsense",
         "--source-crs '+proj=nonsense' is not understood: PROJ does not read it"},
        {"PROJCS[", "--source-crs 'PROJCS[' is not understood: PROJ does not read it"},
        {"+proj=merc +lon_0=0 +type=coordinate_operation",
         "--source-crs '+proj=merc +lon_0=0 +type=coordinate_operation' is not understood"},
        {".", "--source-crs: '.' is not a regular file"},
        {"EPSG:4326",
         "{file}: the coordinates are not degrees (x 239559.3762 to 344529.1939, y 723951.5278 "
         "to 864962.9777) but --source-crs EPSG:4326 says they are longitude and latitude"},
    };
    for (const auto& c : cases) {
        Reader r = Read(plane);
        zrimport::CoordinateReport report;
        std::string expected = c.message;
        // rfind with position 0 tests whether the text starts with the marker; 6 is the marker's
        // length.
        if (expected.rfind("{file}", 0) == 0) expected.replace(0, 6, plane);
        const zrimport::Outcome outcome = zrimport::PrepareCoordinates(*r, plane, c.crs, report);
        const std::string& message = outcome.Message;
        // Who is at fault decides the exit status. A message that starts with the option means
        // that its value cannot be used, which is a usage error; one that starts with the file
        // name means that the value was read but does not suit the file.
        EXPECT_EQ(outcome.Status, expected.rfind("--source-crs", 0) == 0 ? zrimport::kExitUsage
                                                                         : zrimport::kExitFile)
            << c.crs;
        EXPECT_EQ(message.substr(0, expected.size()), expected) << c.crs << ": " << message;
    }
}

TEST(Reproject, Converter_PointsAndFailures) {
    const std::string utm = zrtest::ReadFileText(zrtest::DataPath("tools/reproject/utm.prj"));
    zrimport::LonLatConverter conv(utm);
    ASSERT_TRUE(conv.Ok()) << conv.Error();
    EXPECT_FALSE(conv.IsGeographic());
    // The central meridian of zone 33 at the equator, and a point that has no
    // longitude and latitude.
    double xy[3][2] = {{500000, 0}, {INFINITY, 0}, {std::nan(""), 1}};
    // The coordinates lie as x, y pairs one after the other, and the two pointers mark the first x
    // and the first y. The result is false as soon as one point fails, yet the points that can be
    // converted still are.
    EXPECT_FALSE(conv.ToLonLat(&xy[0][0], &xy[0][1], 3));
    // UTM gives the central meridian of a zone the x value 500000, and for zone 33 that meridian
    // is 15 degrees east.
    EXPECT_NEAR(xy[0][0], 15, 1e-9);
    EXPECT_NEAR(xy[0][1], 0, 1e-9);
    // A point that fails is set to NaN, not left with its old value, so it cannot pass for a
    // longitude by mistake.
    EXPECT_TRUE(std::isnan(xy[1][0]));
    EXPECT_TRUE(std::isnan(xy[2][1]));
    // With a count of 0 there is nothing to fail, and the null pointers are not read.
    EXPECT_TRUE(conv.ToLonLat(nullptr, nullptr, 0));

    // .prj files as editors and older tools leave them.
    for (const std::string& text : {utm + "\r\n", "\xEF\xBB\xBF" + utm, "  " + utm + "\n\n"}) {
        // Line ends, spaces and a UTF-8 byte order mark around the text must change neither
        // whether it is understood nor the name of the system.
        zrimport::LonLatConverter c(text);
        EXPECT_TRUE(c.Ok()) << c.Error();
        EXPECT_EQ(c.Name(), "WGS 84 / UTM zone 33N");
    }

    // An empty text, two that break off or lack their contents, and bytes that are not text at
    // all.
    const char* bad[] = {"", "PROJCS[", "GEOGCS[\"x\"]", "\xFF\xFE garbage"};
    for (const char* text : bad) {
        zrimport::LonLatConverter b(text);
        EXPECT_FALSE(b.Ok()) << text;
        EXPECT_FALSE(b.Error().empty()) << text;
        double x = 1, y = 2;
        // A converter that did not understand its system can still be called: it reports failure
        // instead of using a conversion it does not have.
        EXPECT_FALSE(b.ToLonLat(&x, &y, 1));
    }
    // A missing .prj gives an empty optional, which callers can tell apart from a .prj that is
    // there but has no text.
    EXPECT_FALSE(zrimport::PrjBeside("tools/reproject/none.shp").has_value());
}

}  // namespace
