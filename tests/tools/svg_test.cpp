// The SVG writer: escaping of every kind of text, the picture's geometry and
// size, and well-formed XML whatever the model holds, checked with lxml.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "graphobj.h"
#include "pointobj.h"
#include "svg.h"
#include "testsupport.h"

namespace {

using zrimport::SvgKind;
using zrimport::SvgMap;
using zrimport::SvgShape;
using zrimport::XmlText;

// U+FFFD, the replacement character, as its three UTF-8 bytes. The tests expect it wherever a text
// holds a byte or character that XML has no room for.
const std::string kFffd = "\xEF\xBF\xBD";

// Counts matches that may overlap, since the search goes on one character after the last hit: "aa"
// is found twice in "aaa". The patterns used below cannot overlap themselves, so for them this is
// the plain number of occurrences.
int Count(const std::string& text, const std::string& what) {
    int n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// Parses `svg` with lxml; returns "" when it is not well-formed, else the
// texts of its <title> and <text> elements, one a line.
std::string ParsedTexts(const std::string& svg, std::string* error = nullptr) {
    zrtest::TempDir dir;
    const std::string in = dir.File("m.svg"), out = dir.File("t.txt"), err = dir.File("e.txt");
    zrtest::WriteFileBytes(in, std::vector<unsigned char>(svg.begin(), svg.end()));
    // Argument 1 is the SVG to parse, argument 2 the file for the texts; stderr goes to a third
    // file. The paths stand in single quotes, so a directory name holding a single quote would
    // break the command. The doubled backslash leaves \n for Python to read as a line end, and
    // newline='' keeps Python from translating the line ends it writes.
    const std::string cmd =
        "/usr/bin/python3 -c \"import sys, lxml.etree as E; t = E.parse(sys.argv[1]); "
        "ns = '{http://www.w3.org/2000/svg}'; "
        "open(sys.argv[2], 'w', encoding='utf-8', newline='').write(''.join("
        "(e.text or '') + '\\n' for e in t.iter(ns + 'title', ns + 'text')))\" '" +
        in + "' '" + out + "' 2>'" + err + "'";
    // A parse error ends Python with an uncaught exception and so a non-zero status; the message
    // it left on stderr is handed to the caller for the failure output.
    if (std::system(cmd.c_str()) != 0) {
        if (error) *error = zrtest::ReadFileText(err);
        return "";
    }
    // The leading "ok" line keeps a well-formed document without any title or text apart from a
    // failed parse, which gives the empty string. Callers comparing the whole result must expect
    // that line first.
    return "ok\n" + zrtest::ReadFileText(out);
}

// Builds a shape of one ring whose corner with the smallest coordinates is (x, y). Kind, colours,
// radius and fill rule stay at the defaults of SvgShape, so tests that depend on them set them
// afterwards.
SvgShape Square(double x, double y, double side, long record, const std::string& title = "") {
    SvgShape s;
    // The first corner is repeated as the fifth point, so the ring is closed in its own data; the
    // expected paths below show that point written out before the Z.
    s.Parts = {{{x, y}, {x + side, y}, {x + side, y + side}, {x, y + side}, {x, y}}};
    s.Record = record;
    s.Title = title;
    return s;
}

// Checks the escaping twice for each row: the exact string, and then whether a real XML parser
// accepts it. The second check would catch a row whose expected text was itself wrong XML.
TEST(Svg, XmlText_EscapingTable) {
    // A bad sequence costs one U+FFFD per byte: the surrogate ED A0 80 gives three, and EF BF cut
    // short gives two. U+FFFE and U+FFFF are properly encoded characters that XML forbids, so
    // their three bytes give a single one. In "S\xE3o" only the E3 is replaced and the "o" after
    // it survives. A carriage return becomes a character reference because a parser would
    // otherwise turn CR LF into LF. Some literals are split in two because a hex escape would
    // swallow a following letter such as "b"; the NUL row needs its explicit length.
    const struct {
        const char* name;
        std::string text;
        std::string xml;
    } cases[] = {
        {"plain", "Nordwald", "Nordwald"},
        {"markup", "a & b <c> \"d\" 'e'", "a &amp; b &lt;c&gt; &quot;d&quot; &apos;e&apos;"},
        {"entity-like", "&amp;", "&amp;amp;"},
        {"UTF-8 Latin", "S\xC3\xA3o Paulo", "S\xC3\xA3o Paulo"},
        {"UTF-8 Danish",
         "\xC3\x86r\xC3\xB8sk\xC3\xB8"
         "bing",
         "\xC3\x86r\xC3\xB8sk\xC3\xB8"
         "bing"},
        {"UTF-8 Greek", "\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1",
         "\xCE\x91\xCE\xB8\xCE\xAE\xCE\xBD\xCE\xB1"},
        {"UTF-8 four bytes", "\xF0\x9F\x97\xBA", "\xF0\x9F\x97\xBA"},
        {"raw Latin-1", "S\xE3o Paulo", "S" + kFffd + "o Paulo"},
        {"raw Latin-1 end", "Z\xFC", "Z" + kFffd},
        {"raw CP1252", "\x80 \x9C", kFffd + " " + kFffd},
        {"NUL", std::string("a\0b", 3), "a" + kFffd + "b"},
        {"controls", "\x01\x1A\x1F", kFffd + kFffd + kFffd},
        {"tab and newline", "a\tb\nc", "a\tb\nc"},
        {"carriage return", "a\r\nb", "a&#13;\nb"},
        {"U+FFFE U+FFFF", "\xEF\xBF\xBE\xEF\xBF\xBF", kFffd + kFffd},
        {"U+FFFD kept", kFffd, kFffd},
        {"C1 control", "\xC2\x85", "\xC2\x85"},
        {"surrogate", "\xED\xA0\x80", kFffd + kFffd + kFffd},
        {"empty", "", ""},
        {"markup then UTF-8", "a&b<\xC3\xA9>", "a&amp;b&lt;\xC3\xA9&gt;"},
        {"markup and raw Latin-1", "\xFF<\xE9&", kFffd + "&lt;" + kFffd + "&amp;"},
        {"U+FFFE amid ASCII", "a\xEF\xBF\xBE" "b", "a" + kFffd + "b"},
        {"byte order mark", "\xEF\xBB\xBFid", "\xEF\xBB\xBFid"},
        {"U+FFFF cut short", "a\xEF\xBF", "a" + kFffd + kFffd},
        {"only markup", "<>", "&lt;&gt;"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(XmlText(c.text), c.xml) << c.name;
        // Appended, the text follows what the piece held.
        std::string piece = "<title>";
        // Appending must leave the existing "<title>" as it is: escaping the whole string rather
        // than only the new text would turn its brackets into entities.
        zrimport::AppendXmlText(piece, c.text);
        EXPECT_EQ(piece, "<title>" + c.xml) << c.name;
        // Each stays well-formed in content and in an attribute.
        const std::string doc = "<svg xmlns=\"http://www.w3.org/2000/svg\" id=\"" +
                                XmlText(c.text) + "\"><title>" + XmlText(c.text) + "</title></svg>";
        std::string error;
        // The document has a title element, but even a row with empty text passes only through the
        // "ok" line, so emptiness here means the parse failed.
        EXPECT_FALSE(ParsedTexts(doc, &error).empty()) << c.name << ": " << error;
    }
}

// Hostile titles and legend texts reach the parser as the caller's texts, or
// U+FFFD where XML has no room for them.
TEST(Svg, Document_WellFormedWithAnyTexts) {
    SvgMap map;
    // The length 4 keeps the NUL inside the string, and the \x1A is joined on after it, so this
    // title ends in two forbidden characters and comes back with two U+FFFD. The last title holds
    // the marks that end a CDATA section and open or close a comment, which must come through as
    // ordinary text.
    const std::vector<std::string> titles = {"record 1, Name S\xC3\xA3o Paulo",
                                             "record 2, Name S\xE3o", "<script>&",
                                             std::string("nul\0", 4) + "\x1A", "]]> --> <!--"};
    for (size_t i = 0; i < titles.size(); ++i)
        map.Shapes.push_back(
            Square(static_cast<double>(i), 0, 1, static_cast<long>(i) + 1, titles[i]));
    map.Legend.Title = "Pop & <\xFF>";
    map.Legend.Entries = {{0xE9F8ED, "1 to 2"}, {0xDDDDDD, "no value"}};
    const std::string svg = zrimport::SvgDocument(map);
    std::string error;
    // The parser gives the texts in document order, so this also fixes the layout: the shapes'
    // titles in the order of the shapes, then the legend's title, then its entries. The entities
    // have been resolved again by then, which is why "<script>&" is compared in its plain form.
    EXPECT_EQ(ParsedTexts(svg, &error), "ok\nrecord 1, Name S\xC3\xA3o Paulo\nrecord 2, Name S" +
                                            kFffd + "o\n<script>&\nnul" + kFffd + kFffd +
                                            "\n]]> --> <!--\nPop & <" + kFffd +
                                            ">\n1 to 2\nno value\n")
        << error << svg;
}

// Draws one shape of each kind in a single map 100 units wide and high, so that coordinates,
// colours and picture size can all be checked by hand.
TEST(Svg, Document_PolygonsLinesPoints) {
    SvgMap map;
    SvgShape ring = Square(0, -100, 100, 1, "record 1");
    // A second part of the same shape becomes a second "M ... Z" run inside the same path element,
    // not a path of its own.
    ring.Parts.push_back({{20, -80}, {40, -80}, {40, -60}, {20, -80}});  // a hole
    // Colours hold blue in the high byte and red in the low one, the reverse of SVG's order:
    // 0x2C6D00 is written as #006d2c, and the line's 0x000099 as #990000.
    ring.Fill = 0x2C6D00;
    map.Shapes.push_back(ring);
    SvgShape line;
    line.Kind = SvgKind::Polyline;
    line.Parts = {{{0, 0}, {50, -50}}, {{60, -60}, {70, -70}}};
    line.Stroke = 0x000099;
    line.Record = 2;
    map.Shapes.push_back(line);
    SvgShape points;
    points.Kind = SvgKind::Point;
    // Both points are in one part, yet each gets its own circle; the group around them carries the
    // record number once. No radius is set, and on this map of 100 units the circles come out with
    // r="0.4".
    points.Parts = {{{10, -10}, {90, -90}}};
    points.Record = 3;
    map.Shapes.push_back(points);
    const std::string svg = zrimport::SvgDocument(map);
    ASSERT_FALSE(ParsedTexts(svg).empty()) << svg;

    // The svg element must be the very first thing in the output, with no XML declaration before
    // it.
    EXPECT_EQ(svg.rfind("<svg ", 0), 0u);
    // y turned: the surface's y from -100 to 0 draws from 0 to 100.
    EXPECT_NE(svg.find("<path d=\"M 0.00 100.00 L 100.00 100.00 L 100.00 0.00 L 0.00 0.00 L 0.00 "
                       "100.00 Z M 20.00 80.00 L 40.00 80.00 L 40.00 60.00 L 20.00 80.00 Z\" "
                       "fill=\"#006d2c\" fill-rule=\"nonzero\" stroke=\"#404040\" "
                       "data-record=\"1\"><title>record 1</title></path>"),
              std::string::npos)
        << svg;
    // The parts of a line are separate runs without a closing Z, so no stroke joins (50, 50) to
    // (60, 60). This shape has no title, and then no title element is written.
    EXPECT_NE(svg.find("<path d=\"M 0.00 0.00 L 50.00 50.00 M 60.00 60.00 L 70.00 70.00\" "
                       "fill=\"none\" stroke=\"#990000\" data-record=\"2\"></path>"),
              std::string::npos)
        << svg;
    EXPECT_NE(svg.find("data-record=\"3\"><circle cx=\"10.00\" cy=\"10.00\" r=\"0.4\"/><circle "
                       "cx=\"90.00\" cy=\"90.00\" r=\"0.4\"/></g>"),
              std::string::npos)
        << svg;
    // A margin of 2 % of the larger side; 1000 pixels for 100 units.
    EXPECT_NE(svg.find("width=\"1040\" height=\"1040\" viewBox=\"-2.00 -2.00 104.00 104.00\""),
              std::string::npos)
        << svg;
    // With neither a legend title nor entries, no text element may appear.
    EXPECT_EQ(Count(svg, "<text "), 0);
}

// With YUp off the y values are written as given, 300 staying 300. The map is 10 units wide, so
// the margin is 0.2 and the view box runs from 399.8 over 10.4 units; being under 100 units, it is
// written with three decimals instead of two.
TEST(Svg, Document_EvenOddAndYDown) {
    SvgMap map;
    map.YUp = false;
    SvgShape s = Square(400, 300, 10, 7);
    s.EvenOdd = true;
    map.Shapes.push_back(s);
    const std::string svg = zrimport::SvgDocument(map);
    EXPECT_NE(svg.find("M 400.000 300.000 L 410.000 300.000"), std::string::npos) << svg;
    EXPECT_NE(svg.find("fill-rule=\"evenodd\""), std::string::npos);
    EXPECT_NE(svg.find("viewBox=\"399.800 299.800 10.400 10.400\""), std::string::npos) << svg;
}

// Points that are not finite, or absurdly far, are left out; the numbers
// written are all finite.
TEST(Svg, Document_NonFinitePointsLeftOut) {
    const double nan = std::nan(""), inf = INFINITY;
    // `drawn` is the number of points that must survive. The value 1e300 is finite, so the "far"
    // row shows that a test for NaN and infinity alone would not be enough.
    const struct {
        const char* name;
        std::vector<zrimport::SvgPoint> points;
        int drawn;
    } cases[] = {
        {"nan", {{0, 0}, {nan, 1}, {10, 10}}, 2},
        {"inf", {{inf, 0}, {0, -inf}, {0, 0}, {5, 5}}, 2},
        {"far", {{1e300, 0}, {-1e300, 1e300}, {0, 0}, {5, 5}}, 2},
        {"all bad", {{nan, nan}, {inf, 1}}, 0},
        {"none", {}, 0},
        {"one point", {{3, 3}}, 1},
    };
    for (const auto& c : cases) {
        for (SvgKind kind : {SvgKind::Polygon, SvgKind::Polyline, SvgKind::Point}) {
            SvgMap map;
            SvgShape s;
            s.Kind = kind;
            s.Parts = {c.points};
            map.Shapes.push_back(s);
            // The legend is there so that its own placing and text size are also worked out from a
            // map that may have no usable point at all, as in the rows "all bad" and "none".
            map.Legend.Title = "t";
            map.Legend.Entries = {{0, "x"}};
            const std::string svg = zrimport::SvgDocument(map);
            // These searches cover the whole document, so the legend texts "t" and "x" were kept
            // clear of the strings looked for. "e+" would betray a number in exponent form.
            EXPECT_EQ(svg.find("nan"), std::string::npos) << c.name;
            EXPECT_EQ(svg.find("inf"), std::string::npos) << c.name;
            EXPECT_EQ(svg.find("e+"), std::string::npos) << c.name;
            EXPECT_FALSE(ParsedTexts(svg).empty()) << c.name;
            // A path starts with one "M " and adds one " L " for each further point, so their sum
            // is the number of points drawn: two points give 1 + 1. Points are counted by their
            // circles instead.
            const int drawn = kind == SvgKind::Point ? Count(svg, "<circle ")
                                                     : Count(svg, " L ") + Count(svg, "M ");
            EXPECT_EQ(drawn, c.drawn) << c.name;
        }
    }
}

// The picture's size follows the size asked for, whatever the units.
TEST(Svg, Document_SizeBoundedByMaxSize) {
    // The larger side is scaled to maxSize and the 2 % margin is added on both ends, so 500 gives
    // 500 * 1.04 = 520 pixels and 200 gives 208. A size that is zero, negative, NaN or infinite
    // falls back to 1000, hence 1040.
    const struct {
        double side, maxSize;
        const char* size;
    } cases[] = {
        {100, 1000, "width=\"1040\" height=\"1040\""},
        {1e7, 500, "width=\"520\" height=\"520\""},
        {0.001, 200, "width=\"208\" height=\"208\""},
        {1e7, 0, "width=\"1040\" height=\"1040\""},
        {1e7, -5, "width=\"1040\" height=\"1040\""},
        {1e7, std::nan(""), "width=\"1040\" height=\"1040\""},
        {1e7, INFINITY, "width=\"1040\" height=\"1040\""},
    };
    for (const auto& c : cases) {
        SvgMap map;
        map.MaxSize = c.maxSize;
        map.Shapes.push_back(Square(0, 0, c.side, 1));
        const std::string svg = zrimport::SvgDocument(map);
        EXPECT_NE(svg.find(c.size), std::string::npos) << c.side << " " << c.maxSize << svg;
    }
}

// A frame widens the picture around shapes that have no area.
TEST(Svg, Document_FrameHeldWithTheShapes) {
    SvgMap map;
    SvgShape line;
    line.Kind = zrimport::SvgKind::Polyline;
    // A level line has width 100 and height 0. The margin of 2 units above and below still gives
    // it 4 units, which at 10 pixels a unit makes the height of 40, so the picture does not
    // collapse to nothing.
    line.Parts = {{{0, -50}, {100, -50}}};
    map.Shapes.push_back(line);
    EXPECT_NE(zrimport::SvgDocument(map).find("width=\"1040\" height=\"40\""), std::string::npos);
    // The frame is a list of points that count towards the extent without being drawn; here they
    // stretch the height from 0 to 100 units, and the picture becomes square.
    map.Frame = {{0, 0}, {100, -100}};
    EXPECT_NE(zrimport::SvgDocument(map).find("width=\"1040\" height=\"1040\""), std::string::npos);
    // A frame that is not finite is left out.
    map.Frame = {{INFINITY, std::nan("")}, {1e300, 0}};
    EXPECT_NE(zrimport::SvgDocument(map).find("width=\"1040\" height=\"40\""), std::string::npos);
}

TEST(Svg, Document_Legend) {
    SvgMap map;
    map.Shapes.push_back(Square(0, -100, 100, 1));
    map.Legend.Title = "Population";
    map.Legend.Entries = {{0xE9F8ED, "7350 to 108460"}, {0xDDDDDD, "no value"}};
    const std::string svg = zrimport::SvgDocument(map);
    // One text for the legend's title and one for each of the two entries.
    EXPECT_EQ(Count(svg, "<text "), 3);
    EXPECT_NE(svg.find(">7350 to 108460</text>"), std::string::npos);
    // The entry's colour 0xE9F8ED is turned to #edf8e9 just as the shapes' colours are.
    EXPECT_NE(svg.find("fill=\"#edf8e9\" stroke=\"#404040\""), std::string::npos);
    EXPECT_NE(svg.find("font-weight=\"bold\">Population</text>"), std::string::npos);
    // The legend widens the picture, not its height.
    EXPECT_NE(svg.find("height=\"1040\""), std::string::npos);
    EXPECT_EQ(svg.find("width=\"1040\""), std::string::npos);
}

// Four objects make three shapes. The two polygons with ID 0 merge into one shape of two parts,
// while the polygon and the polyline with ID 4 stay apart because one shape has only one kind.
TEST(Svg, ShapesOf_MapWindowGroupsPartsById) {
    TLWindow window;
    Pen pen(0x404040), line(0xB06020, 2);
    Brush brush(0x76C474);
    LFloatPoint a[] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}};
    LFloatPoint b[] = {{2, 2}, {3, 2}, {3, 3}, {2, 2}};
    LFloatPoint c[] = {{5, 5}, {6, 6}};
    // The ID is what ties an object to its record, and it is set before the object goes into the
    // window.
    auto add = [&](TGraphObj* obj, int id) {
        obj->SetID(id);
        window.AddObject(obj);
    };
    add(new TPolygon(&window, a, 4, 0, &pen, &brush, TPolygon::fmWinding), 0);
    add(new TPolygon(&window, b, 4, 0, &pen, &brush, TPolygon::fmWinding), 0);
    add(new TPolygon(&window, b, 4, 0, &pen, &brush, TPolygon::fmAlternate), 4);
    add(new TPolyline(&window, c, 2, 0, &line), 4);
    const auto shapes = zrimport::SvgShapesOf(window);
    ASSERT_EQ(shapes.size(), 3u);
    EXPECT_EQ(shapes[0].Kind, SvgKind::Polygon);
    EXPECT_EQ(shapes[0].Parts.size(), 2u);
    // Records count from 1 and IDs from 0, so ID 0 is record 1 and ID 4 is record 5.
    EXPECT_EQ(shapes[0].Record, 1);
    EXPECT_EQ(shapes[0].Fill, 0x76C474u);
    EXPECT_EQ(shapes[0].Stroke, 0x404040u);
    // The fill rule follows the polygon's mode: fmWinding gives nonzero, fmAlternate, as for the
    // next shape, gives even-odd.
    EXPECT_FALSE(shapes[0].EvenOdd);
    EXPECT_EQ(shapes[1].Record, 5);
    EXPECT_TRUE(shapes[1].EvenOdd);
    EXPECT_EQ(shapes[2].Kind, SvgKind::Polyline);
    EXPECT_EQ(shapes[2].Record, 5);
    EXPECT_EQ(shapes[2].Stroke, 0xB06020u);
    ASSERT_EQ(shapes[2].Parts.size(), 1u);
    EXPECT_EQ(shapes[2].Parts[0].size(), 2u);
    EXPECT_EQ(shapes[2].Parts[0][1].x, 6);
}

// Markers are not closed objects, yet they are points, not lines: the
// markers of one record make one shape of circles of their radius.
TEST(Svg, ShapesOf_MarkersAsCirclesOfTheirRecord) {
    TLWindow window;
    Pen pen(0x404040), line(0xB06020, 2);
    Brush brush(0x3182BD);
    LFloatPoint c[] = {{5, 5}, {6, 6}};
    auto add = [&](TGraphObj* obj, int id) {
        obj->SetID(id);
        window.AddObject(obj);
    };
    add(new TPointMarker(&window, {1, 2}, 0.5f, 0, &pen, &brush), 0);
    add(new TPointMarker(&window, {3, 4}, 0.5f, 0, &pen, &brush), 0);
    // The line shares ID 0 with the two markers before it, so the test shows that markers are told
    // from lines by kind and not merged with them under the same record.
    add(new TPolyline(&window, c, 2, 0, &line), 0);
    add(new TPointMarker(&window, {7, 8}, 0.5f, 0, &pen, &brush), 1);
    const auto shapes = zrimport::SvgShapesOf(window);
    ASSERT_EQ(shapes.size(), 3u);
    EXPECT_EQ(shapes[0].Kind, SvgKind::Point);
    EXPECT_EQ(shapes[0].Record, 1);
    EXPECT_EQ(shapes[0].Fill, 0x3182BDu);
    EXPECT_FLOAT_EQ(static_cast<float>(shapes[0].Radius), 0.5f);
    ASSERT_EQ(shapes[0].Parts.size(), 2u);
    // Each marker becomes a part of its own holding a single point, so the second marker is
    // Parts[1][0], not Parts[0][1].
    EXPECT_EQ(shapes[0].Parts[1][0].x, 3);
    EXPECT_EQ(shapes[0].Parts[1][0].y, 4);
    EXPECT_EQ(shapes[1].Kind, SvgKind::Polyline);
    EXPECT_EQ(shapes[2].Kind, SvgKind::Point);
    EXPECT_EQ(shapes[2].Record, 2);

    zrimport::SvgMap map;
    map.Shapes = shapes;
    const std::string svg = zrimport::SvgDocument(map);
    EXPECT_EQ(Count(svg, "<circle "), 3);
    // The radius comes from the markers here and not from the size of the map, as it did for
    // points without one.
    EXPECT_EQ(Count(svg, " r=\"0.5\""), 3);
    // 0x3182BD with its bytes reversed is #bd8231. The fill stands on the group, so the circles
    // inside it share it.
    EXPECT_NE(svg.find("<g fill=\"#bd8231\""), std::string::npos) << svg;
    // The picture holds the whole circles.
    EXPECT_NE(svg.find("viewBox=\"0.3600 -8.6400 7.2800 7.2800\""), std::string::npos) << svg;
}

// Shapes taken one after another into the same SvgShape, as the document
// takes them, are the shapes taken one by one: nothing of a larger shape
// before (parts, points, radius, fill rule, a title) is left in a smaller one.
TEST(Svg, WindowShapes_ReusedShapeHoldsOnlyItsOwn) {
    // The window is filled so that neighbouring shapes differ in what could be left over: three
    // parts of four points, then one part of two, then two single points with a radius, then one
    // part of a single point. The fill rule goes from alternate to winding between the first
    // polygon and the last.
    TLWindow window;
    Pen pen(0x404040), line(0xB06020, 2);
    Brush brush(0x76C474);
    LFloatPoint ring[] = {{0, 0}, {1, 0}, {1, 1}, {0, 0}};
    LFloatPoint two[] = {{5, 5}, {6, 6}};
    auto add = [&](TGraphObj* obj, int id) {
        obj->SetID(id);
        window.AddObject(obj);
    };
    for (int k = 0; k < 3; ++k)
        add(new TPolygon(&window, ring, 4, 0, &pen, &brush, TPolygon::fmAlternate), 0);
    add(new TPolyline(&window, two, 2, 0, &line), 1);
    add(new TPointMarker(&window, {1, 2}, 0.5f, 0, &pen, &brush), 2);
    add(new TPointMarker(&window, {3, 4}, 0.5f, 0, &pen, &brush), 2);
    // The count of 1 takes only the first point of `two`, which makes the smallest polygon and
    // puts it after a shape with more parts and a radius.
    add(new TPolygon(&window, two, 1, 0, &pen, &brush, TPolygon::fmWinding), 3);
    // SvgShapesOf gives the reference: a list in which each shape is an object of its own, to
    // compare the reused one with.
    const std::vector<SvgShape> alone = zrimport::SvgShapesOf(window);
    ASSERT_EQ(alone.size(), 4u);

    zrimport::WindowShapes shapes(window);
    SvgShape s;
    // The second pass starts with `s` still holding the last shape and with the source run out, so
    // it checks both that Restart goes back to the first shape and that the largest shape can
    // follow the smallest.
    for (int pass = 0; pass < 2; ++pass) {
        shapes.Restart();
        for (const SvgShape& want : alone) {
            // Window objects give no title, so a mark left here must have been cleared by Next.
            s.Title = "left from before";
            ASSERT_TRUE(shapes.Next(s));
            EXPECT_EQ(s.Kind, want.Kind);
            EXPECT_EQ(s.Record, want.Record);
            EXPECT_EQ(s.Fill, want.Fill);
            EXPECT_EQ(s.Stroke, want.Stroke);
            EXPECT_EQ(s.EvenOdd, want.EvenOdd);
            EXPECT_EQ(s.Radius, want.Radius);
            EXPECT_EQ(s.Title, "");
            // The sizes are asserted rather than expected, since the loops below index both lists
            // by the size of one.
            ASSERT_EQ(s.Parts.size(), want.Parts.size()) << s.Record;
            for (size_t k = 0; k < s.Parts.size(); ++k) {
                ASSERT_EQ(s.Parts[k].size(), want.Parts[k].size()) << s.Record;
                for (size_t p = 0; p < s.Parts[k].size(); ++p) {
                    EXPECT_EQ(s.Parts[k][p].x, want.Parts[k][p].x);
                    EXPECT_EQ(s.Parts[k][p].y, want.Parts[k][p].y);
                }
            }
        }
        EXPECT_FALSE(shapes.Next(s));
    }
}

}  // namespace

namespace {

// Coordinates are written as printf's "%.*f" writes them (two decimals for a
// map of 100 units or more, more for smaller ones), a value that rounds to
// zero as 0.00: ties of the exact binary value to even, values just beside a
// tie to their side, large values and values from single precision too.
TEST(Svg, Document_CoordinatesAsPrintfWithoutMinusZero) {
    // The extent decides the decimals: 60 units give three, 6 give four, and so on, one more for
    // each tenfold step down. Values outside the half width only widen maps that have two decimals
    // anyway. With two decimals 0.125 is an exact binary tie and goes to the even 0.12, while
    // 2.675 is stored slightly below the tie and gives 2.67. -0.004 rounds to zero and must lose
    // its sign; -0.005 is stored slightly beyond its tie and gives -0.01.
    const struct {
        double half;  // the map reaches from -half to half
        int decimals;
        std::vector<double> values;
    } cases[] = {
        {200, 2, {0.125, 0.135, 2.675, 1.005, -0.004, -0.005, -0.006, 999.995, 123456.7, -12.345,
                  1e11 + 0.005, 0, -0.0, 0.285, 0.015, -0.625, 99.995, 199.999}},
        {6e11, 2, {536870912.125, -123456789.125, 999999999.995, 999999999.99, 1e9, 1e9 + 0.005,
                   -1e9, 999999999999.995, 5e11, 8388607.5, 16777215.0}},
        {200, 2, {static_cast<float>(0.1), static_cast<float>(-0.005), static_cast<float>(2.675),
                  static_cast<float>(123.456), static_cast<float>(-98.765),
                  static_cast<float>(0.125)}},
        {30, 3, {0.0625, 1.0005, -0.0004, -0.0005, 12.3455, 29.9995, static_cast<float>(3.1415)}},
        {3, 4, {0.03125, 1.00005, -0.00004, 2.99995, -1.23455}},
        {0.3, 5, {0.015625, 0.100005, -0.000004, 0.299995}},
        {0.03, 6, {0.0078125, 0.0100005, -0.0000004, 0.0299995}},
        {0.003, 7, {0.00048828125, 0.00100005, -0.00000004, 0.0029999995}},
    };
    for (const auto& c : cases) {
        SvgMap map;
        map.YUp = false;
        SvgShape line;
        line.Kind = SvgKind::Polyline;
        // This first part pins the extent, so the number of decimals does not hang on which values
        // the row lists. The values follow as a second part, all with y = 0.
        line.Parts.push_back({{-c.half, 0}, {c.half, 0}});
        std::vector<zrimport::SvgPoint> part;
        for (double v : c.values) part.push_back({v, 0});
        line.Parts.push_back(part);
        map.Shapes.push_back(line);
        const std::string svg = zrimport::SvgDocument(map);
        // Makes the expected text with printf itself. The buffer of 400 characters has room for
        // the longest double in this form, which has 309 digits before the point.
        const auto text = [&](double v) {
            char buf[400];
            std::snprintf(buf, sizeof buf, "%.*f", c.decimals, v);
            std::string x = buf;
            // Text made only of "-", "0" and "." is a rounded zero, so "-0.00" becomes "0.00",
            // while "-0.01" holds another digit and keeps its sign.
            if (x.find_first_not_of("-0.") == std::string::npos && x[0] == '-') x.erase(0, 1);
            return x;
        };
        std::string want = "M " + text(-c.half) + " " + text(0) + " L " + text(c.half) + " " +
                           text(0) + " M ";
        for (size_t i = 0; i < c.values.size(); ++i)
            want += (i > 0 ? " L " : "") + text(c.values[i]) + " " + text(0);
        // The attribute's quotes are part of the search, so the path must match from its first
        // character to its last with nothing added.
        EXPECT_NE(svg.find("d=\"" + want + "\""), std::string::npos)
            << c.decimals << " decimals: " << svg;
    }
}

// Written in pieces as it is made, the document is the one SvgDocument gives;
// a piece refused stops the writing.
TEST(Svg, WriteDocument_PiecesMakeTheDocument) {
    SvgMap map;
    // 20000 shapes of 30 points make a document large enough to be handed over in more than two
    // pieces, which the checks below rely on.
    for (int i = 0; i < 20000; ++i) {
        SvgShape s;
        s.Record = i + 1;
        s.Title = "record " + std::to_string(i + 1);
        std::vector<zrimport::SvgPoint> ring;
        for (int k = 0; k < 30; ++k) ring.push_back({i + std::cos(k * 0.2), std::sin(k * 0.2)});
        s.Parts.push_back(ring);
        map.Shapes.push_back(s);
    }
    const std::string whole = zrimport::SvgDocument(map);

    // The shapes handed over one at a time, the map's own list left empty.
    struct Listed : zrimport::SvgShapes {
        // Only a reference is held, so the list given must outlive this object; here it is
        // map.Shapes, which is not changed after this.
        const std::vector<SvgShape>& All;
        size_t Next_ = 0;
        explicit Listed(const std::vector<SvgShape>& all) : All(all) {}
        // Going back to the start lets the shapes be run through more than once. That matters
        // because the size and view box in the opening tag depend on shapes that are drawn after
        // it.
        void Restart() override { Next_ = 0; }
        bool Next(SvgShape& s) override {
            if (Next_ == All.size()) return false;
            // The assignment replaces the whole of the caller's shape, title included, so nothing
            // from the previous one remains. At the end of the list `s` is left untouched and
            // false is returned.
            s = All[Next_++];
            return true;
        }
    } shapes(map.Shapes);
    // Holds the same default settings as `map` but no shapes, so an equal result shows that the
    // shapes came from the source passed beside it.
    SvgMap frame;
    std::string joined;
    int pieces = 0;
    // Each piece is copied into `joined` before the callback returns, so the view is not used
    // after the call it was passed to.
    EXPECT_TRUE(zrimport::WriteSvgDocument(frame, shapes, [&](std::string_view piece) {
        joined += piece;
        ++pieces;
        return true;
    }));
    EXPECT_EQ(joined, whole);
    EXPECT_GT(pieces, 2);

    int offered = 0;
    // The first piece is accepted and the second refused. The count must stay at 2, which shows
    // that no further piece is offered after a refusal, and the false result tells the caller that
    // the document is incomplete.
    EXPECT_FALSE(zrimport::WriteSvgDocument(frame, shapes, [&](std::string_view) {
        ++offered;
        return offered < 2;
    }));
    EXPECT_EQ(offered, 2);
}

}  // namespace
