// Coordinates made ready for the library's projection: projected files
// (UTM, the British grid) converted with PROJ and drawn where ogr2ogr's
// conversion of the same file to degrees is drawn; files without a .prj
// refused when they are not degrees; bounding boxes that cannot be drawn
// refused.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "reproject.h"
#include "shpread.h"
#include "testsupport.h"

namespace {

using Reader = std::unique_ptr<zrArcViewShapeReader, void (*)(zrArcViewShapeReader*)>;

Reader Read(const std::string& path) {
    std::vector<char> name(path.begin(), path.end());
    name.push_back('\0');
    Reader r(CreateArcViewShapeReader(name.data()), DeleteShapeReader);
    r->ReadShapes(nullptr);
    return r;
}

// Every point of every arc or polygon, in order.
std::vector<zrArcViewPoint> Points(const zrArcViewShapeReader& r) {
    std::vector<zrArcViewPoint> pts;
    for (long i = 0; i < r.GetNumShapes(); ++i)
        if (auto* arc = dynamic_cast<zrArcViewArcShape*>(r.GetShape2(static_cast<int>(i))))
            for (long k = 0; k < arc->NumParts; ++k)
                for (long j = 0; j < arc->ShapePart[k].NumPoints; ++j)
                    pts.push_back(arc->ShapePart[k].Points[j]);
    return pts;
}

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
        ASSERT_EQ(zrimport::PrepareCoordinates(*projected, c.projected, report).Message, "");
        EXPECT_TRUE(report.Converted) << c.projected;
        EXPECT_NE(report.Note.find("coordinates converted from"), std::string::npos) << report.Note;
        EXPECT_NE(report.Note.find("to longitude and latitude"), std::string::npos) << report.Note;
        EXPECT_EQ(report.System, c.system);

        // The box is that of ogr2ogr's file, to within a millionth of a degree.
        const zrDoubleRect& a = projected->GetBoundingBox();
        const zrDoubleRect& b = degrees->GetBoundingBox();
        EXPECT_NEAR(a.left, b.left, 1e-6) << c.projected;
        EXPECT_NEAR(a.right, b.right, 1e-6) << c.projected;
        EXPECT_NEAR(a.top, b.top, 1e-6) << c.projected;
        EXPECT_NEAR(a.bottom, b.bottom, 1e-6) << c.projected;

        projected->ProjectShapesToSurface(1000);
        degrees->ProjectShapesToSurface(1000);
        const auto p = Points(*projected), q = Points(*degrees);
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
    ASSERT_EQ(zrimport::PrepareCoordinates(*r, "tools/reproject/utm.shp", report).Message, "");
    auto* first = dynamic_cast<zrArcViewArcShape*>(r->GetShape2(0));
    ASSERT_NE(first, nullptr);
    EXPECT_NEAR(first->Box.left, 10.0, 1e-6);
    EXPECT_NEAR(first->Box.right, 12.6, 1e-6);
    EXPECT_NEAR(first->Box.bottom, 46.5, 1e-6);
    EXPECT_NEAR(first->Box.top, 49.0, 1e-6);
}

// A geographic .prj leaves every point as it is.
TEST(Reproject, Geographic_Unchanged) {
    Reader r = Read("tools/reproject/lonlat.shp"), same = Read("tools/reproject/lonlat.shp");
    zrimport::CoordinateReport report;
    EXPECT_EQ(zrimport::PrepareCoordinates(*r, "tools/reproject/lonlat.shp", report).Message, "");
    EXPECT_FALSE(report.Converted);
    EXPECT_EQ(report.Note, "");
    EXPECT_EQ(report.System, "WGS 84");
    const auto p = Points(*r), q = Points(*same);
    ASSERT_EQ(p.size(), q.size());
    for (size_t i = 0; i < p.size(); ++i) {
        EXPECT_EQ(p[i].x, q[i].x);
        EXPECT_EQ(p[i].y, q[i].y);
    }
}

// Files copied without their .prj, or with a .prj PROJ cannot read.
TEST(Reproject, MissingOrBadPrj_Messages) {
    zrtest::TempDir dir;
    namespace fs = std::filesystem;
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

    const struct {
        const char* file;
        const char* message;  // "" for none
        const char* note;
    } cases[] = {
        {"metres.shp",
         "metres.shp: coordinates look like metres (x up to 426857.9877, y up to 5439511.026) "
         "and there is no .prj; give the .prj or convert the file to degrees",
         ""},
        {"plain.shp", "", ""},
        {"badprj.shp", "badprj.shp: {dir}/badprj.prj is not understood (PROJ does not read it", ""},
        {"badprjdeg.shp", "",
         "badprjdeg.shp: {dir}/badprjdeg.prj is not understood (PROJ does not read it"},
        {"liar.shp",
         "liar.shp: coordinates look like metres (x up to 426857.9877, y up to 5439511.026) but "
         "the .prj says degrees; fix the .prj or convert the file to degrees",
         ""},
    };
    for (const auto& c : cases) {
        const std::string path = dir.File(c.file);
        Reader r = Read(path);
        zrimport::CoordinateReport report;
        // Messages name the file as the caller gave it.
        std::string message = zrimport::PrepareCoordinates(*r, path, report).Message;
        std::string expected = c.message, note = c.note;
        for (std::string* s : {&expected, &note}) {
            if (!s->empty()) *s = dir.Path() + "/" + *s;
            for (size_t at; (at = s->find("{dir}")) != std::string::npos;)
                s->replace(at, 5, dir.Path());
        }
        EXPECT_EQ(message.substr(0, expected.size()), expected) << c.file;
        if (expected.empty()) {
            EXPECT_EQ(message, "") << c.file;
        }
        EXPECT_EQ(report.Note.substr(0, note.size()), note) << c.file;
        EXPECT_FALSE(report.Converted) << c.file;
    }
}

TEST(Reproject, CheckBoundingBox_Table) {
    const double nan = std::nan(""), inf = INFINITY;
    const struct {
        const char* name;
        zrDoubleRect box;
        long type;
        bool degrees, hasPrj;
        const char* message;
    } cases[] = {
        {"degrees", Box(10, 14, 46, 49), 5, true, false, ""},
        {"world", Box(-180, 180, -90, 90), 5, true, false, ""},
        {"rounding at the edge", Box(-180.0000000001, 180.00000000000003, -90, 90), 5, true, false,
         ""},
        {"metres", Box(100000, 470000, 530000, 1220000), 5, true, false,
         "f.shp: coordinates look like metres (x up to 470000, y up to 1220000) and there is no "
         ".prj; give the .prj or convert the file to degrees"},
        {"x beyond 180", Box(0, 360, -10, 10), 3, true, false,
         "f.shp: coordinates lie beyond longitude ±180 or latitude ±90 (x up to 360) and there is "
         "no .prj; give the .prj or convert the file to degrees"},
        {"metres, not checked as degrees", Box(100000, 470000, 530000, 1220000), 5, false, true,
         ""},
        {"nan", Box(nan, 1, 0, 1), 5, true, false,
         "f.shp: the bounding box is not made of numbers (x nan to 1, y 0 to 1); the file is "
         "damaged"},
        {"infinite", Box(0, inf, 0, 1), 3, false, true,
         "f.shp: the bounding box is not made of numbers (x 0 to inf, y 0 to 1); the file is "
         "damaged"},
        {"upside down", Box(5, 1, 0, 1), 5, true, false,
         "f.shp: the bounding box is upside down (x 5 to 1, y 0 to 1); the file is damaged"},
        {"a point", Box(3, 3, 4, 4), 3, true, false,
         "f.shp: the bounding box has no area (x 3 to 3, y 4 to 4); there is nothing to scale "
         "the map to"},
        {"all zero", Box(0, 0, 0, 0), 1, true, false,
         "f.shp: the bounding box has no area (x 0 to 0, y 0 to 0); there is nothing to scale "
         "the map to"},
        {"flat polygons", Box(0, 5, 4, 4), 5, true, false,
         "f.shp: the bounding box has no area (x 0 to 5, y 4 to 4); there is nothing to scale "
         "the map to"},
        {"one straight arc", Box(0, 5, 4, 4), 3, true, false, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(zrimport::CheckBoundingBox(c.box, c.type, "f.shp", c.degrees, c.hasPrj),
                  c.message)
            << c.name;
}

TEST(Reproject, Converter_PointsAndFailures) {
    const std::string utm = zrtest::ReadFileText(zrtest::DataPath("tools/reproject/utm.prj"));
    zrimport::LonLatConverter conv(utm);
    ASSERT_TRUE(conv.Ok()) << conv.Error();
    EXPECT_FALSE(conv.IsGeographic());
    // The central meridian of zone 33 at the equator, and a point that has no
    // longitude and latitude.
    double xy[3][2] = {{500000, 0}, {INFINITY, 0}, {std::nan(""), 1}};
    EXPECT_FALSE(conv.ToLonLat(&xy[0][0], &xy[0][1], 3));
    EXPECT_NEAR(xy[0][0], 15, 1e-9);
    EXPECT_NEAR(xy[0][1], 0, 1e-9);
    EXPECT_TRUE(std::isnan(xy[1][0]));
    EXPECT_TRUE(std::isnan(xy[2][1]));
    EXPECT_TRUE(conv.ToLonLat(nullptr, nullptr, 0));

    // .prj files as editors and older tools leave them.
    for (const std::string& text : {utm + "\r\n", "\xEF\xBB\xBF" + utm, "  " + utm + "\n\n"}) {
        zrimport::LonLatConverter c(text);
        EXPECT_TRUE(c.Ok()) << c.Error();
        EXPECT_EQ(c.Name(), "WGS 84 / UTM zone 33N");
    }

    const char* bad[] = {"", "PROJCS[", "GEOGCS[\"x\"]", "\xFF\xFE garbage"};
    for (const char* text : bad) {
        zrimport::LonLatConverter b(text);
        EXPECT_FALSE(b.Ok()) << text;
        EXPECT_FALSE(b.Error().empty()) << text;
        double x = 1, y = 2;
        EXPECT_FALSE(b.ToLonLat(&x, &y, 1));
    }
    EXPECT_FALSE(zrimport::PrjBeside("tools/reproject/none.shp").has_value());
}

}  // namespace
