// Records located by their content lengths, as shapelib and pyshp locate them:
// crafted records with padding, odd and zero lengths, counts past the record
// and parts that start late. Each file is read, the read status checked, and
// what was kept written back and read again by this library, by pyshp and by
// shapelib, which must all find the same shapes.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

#include "shpany.h"
#include "shpbytes.h"
#include "shpread.h"
#include "testsupport.h"

#if ZR_HAVE_SHAPELIB
#include <shapefil.h>
#endif

namespace {

using shptest::Bytes;
using shptest::Record;
using shptest::Square;
using Reason = zrShapeReadStatus::Reason;

Record TwoRings(double x0, double y0) {
    Record r;
    r.starts = {0, 4};
    r.xy = {x0,     y0,     x0,     y0 + 2, x0 + 2, y0,     x0,     y0,
            x0 + 1, y0 + 1, x0 + 1, y0 + 2, x0 + 2, y0 + 1, x0 + 1, y0 + 1};
    return r;
}

// One record as the file holds it: `extra` bytes of padding after its content,
// and a stated content length of the content's own (plus the padding) unless
// `words` gives another.
struct Crafted {
    Record record;
    std::size_t extra = 0;
    std::int64_t words = -1;
};

Bytes FileOf(const std::vector<Crafted>& records) {
    Bytes b = shptest::Header(5, {0, 0, 20, 20});
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::size_t at = b.size();
        shptest::AppendRecord(b, static_cast<std::int32_t>(i + 1), records[i].record);
        if (records[i].words == 0) b.resize(at + 8);
        b.insert(b.end(), records[i].extra, 0xAB);
        const std::int64_t words = records[i].words >= 0
                                       ? records[i].words
                                       : static_cast<std::int64_t>((b.size() - at - 8) / 2);
        Bytes len;
        shptest::PutBE32(len, static_cast<std::int32_t>(words));
        std::copy(len.begin(), len.end(), b.begin() + static_cast<std::ptrdiff_t>(at + 4));
    }
    shptest::Finish(b);
    return b;
}

// A record of content length 0: its header alone. (A stated length of 0
// always means no content at all.)
Crafted NoContent() {
    Crafted c;
    c.record.type = 0;
    c.words = 0;
    return c;
}

// Drops the last `n` bytes of a record's content, keeping its stated length.
Bytes CutEnd(Bytes b, std::size_t n) {
    b.resize(b.size() - n);
    return b;
}

// The shapes as "type|part starts|x,y x,y ..." lines, the form pyshp_shapes.py
// prints.
std::string Describe(const zrArcViewShapeReader& reader) {
    std::ostringstream out;
    char num[64];
    for (long i = 0; i < reader.GetNumShapes(); ++i) {
        auto* arc = dynamic_cast<zrArcViewArcShape*>(reader.GetShape2(static_cast<int>(i)));
        if (!arc) {
            out << "?\n";
            continue;
        }
        out << arc->ShapeType << '|';
        for (long p = 0; p < arc->NumParts; ++p)
            out << (p ? "," : "") << arc->ShapePart[p].PartStart;
        out << '|';
        bool first = true;
        for (long p = 0; p < arc->NumParts; ++p) {
            const zrArcViewPart& part = arc->ShapePart[p];
            for (long k = 0; k < part.NumPoints; ++k) {
                std::snprintf(num, sizeof num, "%g,%g", part.Points[k].x, part.Points[k].y);
                out << (first ? "" : " ") << num;
                first = false;
            }
        }
        out << '\n';
    }
    return out.str();
}

// What pyshp reads of the file at `path`.
std::string PyshpShapes(const std::string& path) {
    zrtest::ToolRun run = zrtest::RunTool("/usr/bin/python3",
                                          std::string("'") + ZR_PYSHP_SHAPES + "' '" + path + "'");
    EXPECT_EQ(run.status, 0) << run.err;
    return run.out;
}

#if ZR_HAVE_SHAPELIB
// What shapelib (Debian's libshp) reads of the file at `path`, in the same
// form; it needs an index, made here from the record headers.
std::string ShapelibShapes(const std::string& path) {
    const Bytes shp = zrtest::ReadFileBytes(path);
    if (shp.size() < 100) return "no header\n";
    Bytes shx(shp.begin(), shp.begin() + 100);
    std::size_t at = 100;
    while (at + 8 <= shp.size()) {
        const std::int32_t words = static_cast<std::int32_t>(
            std::uint32_t(shp[at + 4]) << 24 | std::uint32_t(shp[at + 5]) << 16 |
            std::uint32_t(shp[at + 6]) << 8 | shp[at + 7]);
        shptest::PutBE32(shx, static_cast<std::int32_t>(at / 2));
        shptest::PutBE32(shx, words);
        at += 8 + 2 * static_cast<std::size_t>(words);
    }
    shptest::Finish(shx);
    const std::string stem = path.substr(0, path.size() - 4);
    zrtest::WriteFileBytes(stem + ".shx", shx);

    SHPHandle h = SHPOpen(stem.c_str(), "rb");
    if (!h) return "not opened\n";
    int count = 0;
    SHPGetInfo(h, &count, nullptr, nullptr, nullptr);
    std::ostringstream out;
    char num[64];
    for (int i = 0; i < count; ++i) {
        SHPObject* o = SHPReadObject(h, i);
        if (!o) {
            out << "unreadable\n";
            continue;
        }
        out << o->nSHPType << '|';
        for (int p = 0; p < o->nParts; ++p) out << (p ? "," : "") << o->panPartStart[p];
        out << '|';
        for (int k = 0; k < o->nVertices; ++k) {
            std::snprintf(num, sizeof num, "%g,%g", o->padfX[k], o->padfY[k]);
            out << (k ? " " : "") << num;
        }
        out << '\n';
        SHPDestroyObject(o);
    }
    SHPClose(h);
    return out.str();
}
#endif

struct RuleCase {
    const char* name;
    std::function<Bytes()> make;
    Reason why;
    long stopRecord;         // the record number where reading stopped, 0 for none
    std::vector<long> kept;  // points per shape kept, -1 for a null shape
};

// Three records around the one under test: a square before, the crafted
// record, a square after.
Bytes Around(const Crafted& middle) { return FileOf({{Square(0, 0)}, middle, {Square(6, 6)}}); }

std::vector<RuleCase> Cases() {
    return {
        {"PaddingInsideLength",
         [] {
             return Around({TwoRings(3, 3), 8});
         },
         Reason::Complete,
         0,
         {5, 8, 5}},
        {"OddLength",
         [] {
             return Around({TwoRings(3, 3), 2});
         },
         Reason::Complete,
         0,
         {5, 8, 5}},
        {"PaddedLastRecord",
         [] {
             return FileOf({{Square(0, 0)}, {Square(6, 6), 6}});
         },
         Reason::Complete,
         0,
         {5, 5}},
        {"LengthZero", [] { return Around(NoContent()); }, Reason::Complete, 0, {5, -1, 5}},
        {"LengthZeroLast",
         [] {
             return FileOf({{Square(0, 0)}, NoContent()});
         },
         Reason::Complete,
         0,
         {5, -1}},
        {"LengthOne",
         [] {
             return Around({TwoRings(3, 3), 0, 1});
         },
         Reason::BadContentLength,
         2,
         {5}},
        {"LengthNegative",
         [] {
             return Around({TwoRings(3, 3), 0, 0xffffffff});
         },
         Reason::BadContentLength,
         2,
         {5}},
        {"LengthBelowFixedFields",
         [] {
             return Around({TwoRings(3, 3), 0, 20});
         },
         Reason::BadContentLength,
         2,
         {5}},
        {"LengthTooShortForCounts",
         [] {
             return Around({TwoRings(3, 3), 0, 22 + 4 + 8 * 8 - 2});
         },
         Reason::CountsPastRecord,
         2,
         {5}},
        {"LengthPastTheFile",
         [] {
             return Around({TwoRings(3, 3), 0, 0x7fffffff});
         },
         Reason::CutShort,
         2,
         {5}},
        {"LastRecordLengthPastTheFile",
         [] {
             return FileOf({{Square(0, 0)}, {Square(6, 6), 0, 0x7fffffff}});
         },
         Reason::CutShort,
         2,
         {5}},
        {"PaddingCutShort",
         [] {
             return CutEnd(FileOf({{Square(0, 0)}, {Square(6, 6), 8}}), 4);
         },
         Reason::CutShort,
         2,
         {5}},
        {"FirstPartStartAboveZero",
         [] {
             Record r = TwoRings(3, 3);
             r.xy.insert(r.xy.begin(), {19, 19, 18, 18, 17, 17});
             r.starts = {3, 7};
             return Around({r});
         },
         Reason::Complete,
         0,
         {5, 8, 5}},
        {"FirstPartStartAboveZeroPadded",
         [] {
             Record r = Square(3, 3);
             r.xy.insert(r.xy.begin(), {19, 19});
             r.starts = {1};
             return Around({r, 4});
         },
         Reason::Complete,
         0,
         {5, 5, 5}},
        // The end of the file inside a record header ends the reading there.
        {"RecordHeaderCutShort",
         [] {
             Bytes b = FileOf({{Square(0, 0)}});
             b.insert(b.end(), {0, 0, 0, 2, 0, 0});
             return b;
         },
         Reason::CutShort,
         2,
         {5}},
        {"PartStartsOutOfOrder",
         [] {
             Record r = TwoRings(3, 3);
             r.starts = {4, 0};
             return Around({r});
         },
         Reason::BadPartStarts,
         2,
         {5}},
        {"WrongRecordType",
         [] {
             Record r = TwoRings(3, 3);
             r.type = 8;
             return Around({r});
         },
         Reason::WrongType,
         2,
         {5}},
    };
}

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class RecordRules : public ::testing::TestWithParam<RuleCase> {};

TEST_P(RecordRules, ReadShapes_KeepsWhatTheRulesAllowAndWritesItBackReadable) {
    const RuleCase& c = GetParam();
    zrtest::TempDir dir;
    const std::string in = dir.File("in.shp");
    zrtest::WriteFileBytes(in, c.make());

    zrArcViewShapeReader reader;
    shptest::ReadFile(reader, in);
    const zrShapeReadStatus& status = reader.GetReadStatus();
    EXPECT_EQ(status.Why, c.why) << status.Text();
    EXPECT_EQ(status.RecordNumber, c.stopRecord);
    if (c.why != Reason::Complete) {
        // The offset is that of the stopping record's header.
        const Bytes bytes = zrtest::ReadFileBytes(in);
        ASSERT_LT(static_cast<std::size_t>(status.ByteOffset) + 4, bytes.size());
        EXPECT_EQ(bytes[static_cast<std::size_t>(status.ByteOffset) + 3], c.stopRecord);
    }
    ASSERT_EQ(reader.GetNumShapes(), static_cast<long>(c.kept.size()));
    for (std::size_t i = 0; i < c.kept.size(); ++i) {
        auto* s = static_cast<zrArcViewArcShape*>(reader.GetShape2(static_cast<int>(i)));
        SCOPED_TRACE("shape " + std::to_string(i));
        if (c.kept[i] < 0) {
            EXPECT_EQ(s->ShapeType, 0);
            EXPECT_EQ(s->ContentLength, 2);
            continue;
        }
        EXPECT_EQ(s->NumPoints, c.kept[i]);
        // A kept shape's content length is that of what it holds.
        EXPECT_EQ(s->ContentLength, 22 + 2 * s->NumParts + 8 * s->NumPoints);
    }
    const std::string shapes = Describe(reader);

    const std::string out = dir.File("out.shp");
    shptest::WriteFile(reader, out);
    EXPECT_TRUE(reader.GetWriteComplete());
    const Bytes written = zrtest::ReadFileBytes(out);
    // The header's file length is the file's.
    ASSERT_GE(written.size(), 100u);
    EXPECT_EQ((std::size_t(written[24]) << 24 | std::size_t(written[25]) << 16 |
               std::size_t(written[26]) << 8 | written[27]) *
                  2,
              written.size());

    zrArcViewShapeReader again;
    shptest::ReadFile(again, out);
    EXPECT_EQ(again.GetReadStatus().Why, Reason::Complete) << again.GetReadStatus().Text();
    EXPECT_EQ(Describe(again), shapes);
    EXPECT_EQ(PyshpShapes(out), shapes);
#if ZR_HAVE_SHAPELIB
    EXPECT_EQ(ShapelibShapes(out), shapes);
#endif
}

// The every-type reader parses records with the same rules: the same shapes
// of the same classes and lengths, and the same stop.
TEST_P(RecordRules, ReadAnyShapes_SameShapesAndStopAsReadShapes) {
    const RuleCase& c = GetParam();
    zrtest::TempDir dir;
    const std::string in = dir.File("in.shp");
    zrtest::WriteFileBytes(in, c.make());
    zrArcViewShapeReader plain;
    shptest::ReadFile(plain, in);
    zrArcViewAnyShapeReader any;
    auto name = shptest::CName(in);
    any.ReadAnyShapes(name.data());

    const zrShapeReadStatus& p = plain.GetReadStatus();
    const zrShapeReadStatus& a = any.GetReadStatus();
    EXPECT_EQ(a.Why, p.Why) << a.Text();
    EXPECT_EQ(a.RecordNumber, p.RecordNumber);
    EXPECT_EQ(a.ByteOffset, p.ByteOffset);
    EXPECT_EQ(a.ShapeType, p.ShapeType);
    ASSERT_EQ(any.GetNumShapes(), plain.GetNumShapes());
    for (int i = 0; i < plain.GetNumShapes(); ++i) {
        SCOPED_TRACE("shape " + std::to_string(i));
        auto* ps = static_cast<zrArcViewArcShape*>(plain.GetShape2(i));
        auto* as = static_cast<zrArcViewArcShape*>(any.GetShape2(i));
        EXPECT_EQ(typeid(*as), typeid(*ps));
        EXPECT_EQ(as->NumPoints, ps->NumPoints);
        EXPECT_EQ(as->ContentLength, ps->ContentLength);
    }
    EXPECT_EQ(Describe(any), Describe(plain));
}

INSTANTIATE_TEST_SUITE_P(Table, RecordRules, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The every-type reader writes back only what it holds as read: not a
// record whose padding or leading points were left out, nor a null record
// without its type.
TEST(RecordRules, CanWriteShapes_OnlyRecordsHeldAsRead) {
    Record late = Square(3, 3);
    late.xy.insert(late.xy.begin(), {19, 19});
    late.starts = {1};
    const struct {
        const char* name;
        Bytes file;
        bool writable;
    } cases[] = {
        {"sound", FileOf({{Square(0, 0)}, {TwoRings(3, 3)}}), true},
        {"padded", FileOf({{Square(0, 0)}, {Square(6, 6), 8}}), false},
        {"points ahead of the first part", FileOf({{late}}), false},
        {"null without its type", FileOf({{Square(0, 0)}, NoContent()}), false},
    };
    zrtest::TempDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        zrtest::WriteFileBytes(dir.File("in.shp"), c.file);
        zrArcViewAnyShapeReader any;
        auto name = shptest::CName(dir.File("in.shp"));
        any.ReadAnyShapes(name.data());
        ASSERT_EQ(any.GetReadStatus().Why, Reason::Complete) << any.GetReadStatus().Text();
        EXPECT_EQ(any.CanWriteShapes(), c.writable);
    }
}

// Where pyshp can read the crafted file itself, it finds what this library
// keeps: the padded records do not hide the records after them.
TEST(RecordRules, PaddedRecords_ReadAsPyshpReadsThem) {
    zrtest::TempDir dir;
    const std::string in = dir.File("in.shp");
    zrtest::WriteFileBytes(in, FileOf({{Square(0, 0), 8}, {TwoRings(3, 3), 2}, {Square(6, 6)}}));
    zrArcViewShapeReader reader;
    shptest::ReadFile(reader, in);
    EXPECT_EQ(reader.GetNumShapes(), 3);
    EXPECT_EQ(Describe(reader), PyshpShapes(in));
}

// Stops before any record: the file, its header or its type.
TEST(ReadStatus, WholeFileStops_NamedWithoutARecord) {
    zrtest::TempDir dir;
    struct Case {
        const char* name;
        Bytes bytes;
        Reason why;
        long type;
    };
    Bytes pointFile = shptest::Header(1, {0, 0, 1, 1});
    shptest::Finish(pointFile);
    Bytes multipoint = shptest::Header(8, {0, 0, 1, 1});
    shptest::Finish(multipoint);
    Bytes littleEndianCode = FileOf({{Square(0, 0)}});
    std::swap(littleEndianCode[0], littleEndianCode[3]);
    std::swap(littleEndianCode[1], littleEndianCode[2]);
    const Case cases[] = {
        {"sound", FileOf({{Square(0, 0)}}), Reason::Complete, 0},
        {"header only", FileOf({}), Reason::Complete, 0},
        {"little-endian code", littleEndianCode, Reason::BadHeader, 0},
        {"header cut short", CutEnd(FileOf({}), 50), Reason::BadHeader, 0},
        {"point file", pointFile, Reason::WrongType, 1},
        {"multipoint file", multipoint, Reason::WrongType, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zrtest::WriteFileBytes(dir.File("f.shp"), c.bytes);
        zrArcViewShapeReader reader;
        shptest::ReadFile(reader, dir.File("f.shp"));
        EXPECT_EQ(reader.GetReadStatus().Why, c.why) << reader.GetReadStatus().Text();
        EXPECT_EQ(reader.GetReadStatus().ShapeType, c.type);
        EXPECT_EQ(reader.GetReadStatus().RecordNumber, 0);
    }

    zrArcViewShapeReader reader;
    shptest::ReadFile(reader, dir.File("missing.shp"));
    EXPECT_EQ(reader.GetReadStatus().Why, Reason::CannotOpen);
    // Each read starts afresh.
    zrtest::WriteFileBytes(dir.File("f.shp"), FileOf({{Square(0, 0)}}));
    shptest::ReadFile(reader, dir.File("f.shp"));
    EXPECT_EQ(reader.GetReadStatus().Why, Reason::Complete);
    EXPECT_STREQ(reader.GetReadStatus().Text(), "read to the end");
}

TEST(WriteShapes, WriteComplete_OnlyWhenEveryByteReachedTheFile) {
    zrtest::TempDir dir;
    zrtest::WriteFileBytes(dir.File("in.shp"), FileOf({{Square(0, 0)}, {TwoRings(3, 3)}}));
    zrArcViewShapeReader reader;
    shptest::ReadFile(reader, dir.File("in.shp"));
    ASSERT_EQ(reader.GetNumShapes(), 2);

    shptest::WriteFile(reader, dir.File("out.shp"));
    EXPECT_TRUE(reader.GetWriteComplete());
    shptest::WriteFile(reader, "/dev/full");
    EXPECT_FALSE(reader.GetWriteComplete());
    shptest::WriteFile(reader, dir.File("no/such/folder.shp"));
    EXPECT_FALSE(reader.GetWriteComplete());
    shptest::WriteFile(reader, dir.File("again.shp"));
    EXPECT_TRUE(reader.GetWriteComplete());
}

// A caller that changes a shape without its lengths still gets a file whose
// lengths are those of its bytes.
TEST(WriteShapes, ChangedShape_WrittenWithTheLengthsOfItsBytes) {
    zrtest::TempDir dir;
    const Bytes original = FileOf({{Square(0, 0)}, {Square(6, 6)}});
    zrtest::WriteFileBytes(dir.File("in.shp"), original);
    zrArcViewShapeReader reader;
    shptest::ReadFile(reader, dir.File("in.shp"));
    ASSERT_EQ(reader.GetNumShapes(), 2);
    auto* first = static_cast<zrArcViewArcShape*>(reader.GetShape2(0));
    first->ShapePart[0].NumPoints = 4;  // drops the closing point, lengths left alone
    first->NumPoints = 4;
    shptest::WriteFile(reader, dir.File("out.shp"));
    const Bytes written = zrtest::ReadFileBytes(dir.File("out.shp"));
    EXPECT_EQ(written.size(), original.size() - 16);
    zrArcViewShapeReader again;
    shptest::ReadFile(again, dir.File("out.shp"));
    EXPECT_EQ(again.GetReadStatus().Why, Reason::Complete);
    EXPECT_EQ(Describe(again), Describe(reader));
    EXPECT_EQ(PyshpShapes(dir.File("out.shp")), Describe(reader));
}

}  // namespace
