#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include <sys/stat.h>

#include <fstream>
#include <thread>

#include <zrstream/zrstream.h>

#include "ZRARRAYS.h"

#include "testsupport.h"

namespace {

using zrtest::ReadFileText;

void WriteText(const std::string& path, const std::string& text) {
    zrtest::WriteFileBytes(path, std::vector<unsigned char>(text.begin(), text.end()));
}

std::string GetRest(zrifstream& ifs) {
    char buffer[256];
    ifs.get(buffer, 255, '\n');
    return buffer;
}

TEST(ZrStream, Layout_GoldenBytes) {
    zrtest::TempDir dir;
    const std::string path = dir.File("layout.txt");
    {
        zrofstream ofs(path.c_str());
        ofs.SetupNextLine(-1, "HDR", -999);
        ofs.SetLong(3);
        ofs.SetupNextLine(-1, "HDR", -999);
        ofs.SetDouble(1.5);
        ofs.SetLong(-2);
        ofs.SetupNextLine(-1, "HDR", -999);
        ofs.SetDouble(0.1);
        ofs << " text\t";
        ofs.SetupNextLine(-1, nullptr, -999);
        ofs << "no header";
    }
    EXPECT_EQ(ReadFileText(path), "HDR\t3\t\nHDR\t1.5\t-2\t\nHDR\t0.1\t text\t\n\tno header\n");
}

TEST(ZrStream, Header_SeparatorsBecomeSpacesAndReadBack) {
    zrtest::TempDir dir;
    const std::string path = dir.File("header.txt");
    {
        zrofstream ofs(path.c_str());
        ofs.SetupNextLine(-1, "A\tB\nC", -999);
        ofs.SetLong(7);
    }
    EXPECT_EQ(ReadFileText(path), "A B C\t7\t\n");
    zrifstream ifs(path.c_str());
    ifs.HeaderSize = 3;
    char header[4];
    int length = 0;
    ifs.SetupNextLine(-1, header, &length);
    EXPECT_STREQ(header, "A B");
    EXPECT_EQ(length, 5);
    EXPECT_EQ(ifs.GetLong(), 7);
}

TEST(ZrStream, Longs_WholeRange) {
    const std::vector<long> values = {0, 1, -1, 999, -999, INT_MAX, INT_MIN, LONG_MAX, LONG_MIN};
    zrtest::TempDir dir;
    const std::string path = dir.File("longs.txt");
    {
        zrofstream ofs(path.c_str());
        ofs.SetupNextLine(-1, "L", -999);
        for (long v : values) ofs.SetLong(v);
        ofs.SetupNextLine(-1, "L", -999);
        ofs.SetLong(LONG_MIN);
    }
    zrifstream ifs(path.c_str());
    ifs.SetupNextLine(-1, nullptr, nullptr);
    for (long v : values) EXPECT_EQ(ifs.GetLong(), v);
    EXPECT_EQ(ifs.GetLong(), 0) << "past the last field";
    ifs.SetupNextLine(-1, nullptr, nullptr);
    long viaExtraction = 0;
    ifs >> viaExtraction;
    EXPECT_EQ(viaExtraction, LONG_MIN);
}

TEST(ZrStream, Doubles_BitForBit) {
    const std::vector<double> values = {0.0,
                                        -0.0,
                                        0.1,
                                        1.0 / 3.0,
                                        -2.5e-300,
                                        DBL_MAX,
                                        -DBL_MAX,
                                        DBL_MIN,
                                        4.9e-324,
                                        1e300,
                                        -999.0,
                                        123456789.123456789,
                                        std::numeric_limits<double>::infinity(),
                                        -std::numeric_limits<double>::infinity()};
    zrtest::TempDir dir;
    const std::string path = dir.File("doubles.txt");
    {
        zrofstream ofs(path.c_str());
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i % 9 == 0) ofs.SetupNextLine(-1, "D", -999);
            ofs.SetDouble(values[i]);
        }
        ofs.SetupNextLine(-1, "D", -999);
        ofs.SetDouble(std::nan(""));
        ofs.SetDouble(-std::nan(""));
    }
    zrifstream ifs(path.c_str());
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (i % 9 == 0) ifs.SetupNextLine(-1, nullptr, nullptr);
        const double back = ifs.GetDouble();
        EXPECT_EQ(std::memcmp(&back, &values[i], sizeof back), 0) << "value " << values[i];
    }
    ifs.SetupNextLine(-1, nullptr, nullptr);
    const double nan1 = ifs.GetDouble();
    const double nan2 = ifs.GetDouble();
    EXPECT_TRUE(std::isnan(nan1) && !std::signbit(nan1));
    EXPECT_TRUE(std::isnan(nan2) && std::signbit(nan2));
}

TEST(ZrStream, TextAfterFields_ComesBackUnchanged) {
    const std::vector<std::string> texts = {
        "plain",      "  two leading", "trailing  ", "\ttab first",
        "tab last\t", "\t \t",         "",           "a\tb\tc"};
    zrtest::TempDir dir;
    const std::string path = dir.File("texts.txt");
    {
        zrofstream ofs(path.c_str());
        for (const auto& t : texts) {
            ofs.SetupNextLine(-1, "T", -999);
            ofs.SetDouble(2.25);
            ofs << t;
            ofs.SetupNextLine(-1, "T", -999);
            ofs << t;
        }
    }
    zrifstream ifs(path.c_str());
    for (const auto& t : texts) {
        ifs.SetupNextLine(-1, nullptr, nullptr);
        EXPECT_EQ(ifs.GetDouble(), 2.25) << t;
        EXPECT_EQ(GetRest(ifs), t);
        ifs.SetupNextLine(-1, nullptr, nullptr);
        EXPECT_EQ(GetRest(ifs), t);
    }
}

TEST(ZrStream, LongLine_RestDroppedNextRecordIntact) {
    zrtest::TempDir dir;
    const std::string path = dir.File("long.txt");
    const std::string longText(100000, 'x');
    {
        zrofstream ofs(path.c_str());
        ofs.SetupNextLine(-1, "S", -999);
        ofs << longText;
        ofs.SetupNextLine(-1, "S", -999);
        ofs.SetLong(42);
    }
    zrifstream ifs(path.c_str());
    ifs.SetupNextLine(-1, nullptr, nullptr);
    EXPECT_EQ(GetRest(ifs), std::string(254, 'x'));
    ifs.SetupNextLine(-1, nullptr, nullptr);
    EXPECT_EQ(ifs.GetLong(), 42);
}

struct DamagedCase {
    const char* Name;
    const char* Text;
};

TEST(ZrStream, DamagedFile_GivesZerosAndEmptyTexts) {
    const DamagedCase cases[] = {
        {"empty", ""},
        {"no line break", "H\t5"},
        {"header only", "HEADER\n\n\n"},
        {"letters", "H\tabc\t--\t.\t\n"},
        {"huge field", "H\t99999999999999999999999999999\t1e999\t\n"},
        {"binary", "\x01\x02\xff\t\x7f\t\n"},
    };
    zrtest::TempDir dir;
    for (const auto& c : cases) {
        const std::string path = dir.File("damaged.txt");
        WriteText(path, std::string(c.Text, std::strlen(c.Text)));
        zrifstream ifs(path.c_str());
        for (int line = 0; line < 20; ++line) {
            ifs.SetupNextLine(-1, nullptr, nullptr);
            const long l = ifs.GetLong();
            const double d = ifs.GetDouble();
            const std::string rest = GetRest(ifs);
            if (line >= 4) {
                EXPECT_EQ(l, 0) << c.Name;
                EXPECT_EQ(d, 0.0) << c.Name;
                EXPECT_EQ(rest, "") << c.Name;
            }
        }
    }
    zrifstream missing(dir.File("missing.txt").c_str());
    missing.SetupNextLine(-1, nullptr, nullptr);
    EXPECT_EQ(missing.GetLong(), 0);
    EXPECT_EQ(missing.GetDouble(), 0.0);
    EXPECT_EQ(missing.Remaining(), -1);
}

TEST(ZrStream, DamagedFile_UnreadableFieldsAreZero) {
    zrtest::TempDir dir;
    const std::string path = dir.File("fields.txt");
    WriteText(path, "H\tabc\t99999999999999999999999\t1e999\t12\t\n");
    zrifstream ifs(path.c_str());
    ifs.SetupNextLine(-1, nullptr, nullptr);
    EXPECT_EQ(ifs.GetLong(), 0);
    EXPECT_EQ(ifs.GetLong(), 0);
    EXPECT_EQ(ifs.GetDouble(), 0.0);
    EXPECT_EQ(ifs.GetLong(), 12);
}

TEST(ZrStream, Remaining_CountsCharactersLeft) {
    zrtest::TempDir dir;
    const std::string path = dir.File("rest.txt");
    WriteText(path, "H\t1\t\nH\t2\t\n");
    zrifstream ifs(path.c_str());
    EXPECT_EQ(ifs.Remaining(), 10);
    ifs.SetupNextLine(-1, nullptr, nullptr);
    EXPECT_EQ(ifs.GetLong(), 1);
    EXPECT_EQ(ifs.Remaining(), 6);
    ifs.SetupNextLine(-1, nullptr, nullptr);
    EXPECT_EQ(ifs.GetLong(), 2) << "Remaining leaves the read position alone";
}

// Reads `text` through a pipe, as a file that cannot seek.
template <class List>
void ReadThroughPipe(const zrtest::TempDir& dir, const std::string& text, List& list) {
    const std::string path = dir.File("pipe");
    ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    std::thread writer([&] {
        std::ofstream out(path, std::ios::binary);
        out << text;
    });
    zrifstream ifs(path.c_str());
    list.Read(ifs, 0);
    ifs.close();
    writer.join();
}

TEST(ZrStream, Pipe_ReadsAsTheSameFileDoes) {
    struct Case {
        const char* Name;
        std::string Text;
    };
    const Case cases[] = {
        {"huge count", "S\t2147483647\t\nS\ta\nS\tb\n"},
        {"plain list", "S\t3\t\nS\tone\nS\t two \nS\tthree\n"},
        {"short list", "S\t5\t\nS\tonly\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        zrtest::TempDir dir;
        const std::string file = dir.File("file.txt");
        WriteText(file, c.Text);
        CharStarArray fromFile;
        zrifstream ifs(file.c_str());
        fromFile.Read(ifs, 0);
        CharStarArray fromPipe;
        ReadThroughPipe(dir, c.Text, fromPipe);
        ASSERT_EQ(fromPipe.Number, fromFile.Number);
        for (int i = 0; i < fromFile.Number; ++i)
            EXPECT_STREQ(fromPipe.Pointers[i], fromFile.Pointers[i]) << i;
    }
    zrtest::TempDir dir;
    zrDoubleArray values;
    ReadThroughPipe(dir, "S\t2147483647\t\nS\t1.5\t2.5\t\n", values);
    ASSERT_LE(values.Number, 32) << "a count the pipe cannot hold is cut";
    EXPECT_EQ(values.Values[0], 1.5);
    EXPECT_EQ(values.Values[1], 2.5);
}

TEST(ZrStream, OpenAndClose_EndTheLine) {
    zrtest::TempDir dir;
    const std::string first = dir.File("first.txt");
    const std::string second = dir.File("second.txt");
    zrofstream ofs;
    ofs.open(first.c_str());
    ofs.SetupNextLine(-1, "A", -999);
    ofs.SetLong(1);
    ofs.close();
    ofs.open(second.c_str());
    ofs.SetupNextLine(-1, "B", -999);
    ofs.close();
    EXPECT_EQ(ReadFileText(first), "A\t1\t\n");
    EXPECT_EQ(ReadFileText(second), "B\t\n");

    zrifstream ifs;
    ifs.open(first.c_str());
    ifs.SetupNextLine(-1, nullptr, nullptr);
    EXPECT_EQ(ifs.GetLong(), 1);
    ifs.close();
    ifs.open(second.c_str());
    char header[17];
    ifs.SetupNextLine(-1, header, nullptr);
    EXPECT_STREQ(header, "B") << "a reopened stream starts at the first line";
}

}  // namespace
