#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "ZRARRAYS.h"
#include "testsupport.h"

namespace {

using zrtest::ReadFileText;

void WriteText(const std::string& path, const std::string& text) {
    zrtest::WriteFileBytes(path, std::vector<unsigned char>(text.begin(), text.end()));
}

int LineCount(const std::string& text) {
    int lines = 0;
    for (char c : text) lines += c == '\n';
    return lines;
}

std::vector<std::string> Of(const CharStarArray& list) {
    std::vector<std::string> texts;
    for (int i = 0; i < list.Number; ++i) texts.push_back(list.Pointers[i] ? list.Pointers[i] : "");
    return texts;
}

template <class Array>
void Save(Array& array, const std::string& path, const char* header) {
    zrofstream ofs(path.c_str());
    array.Write(ofs, header);
}

template <class Array>
void Load(Array& array, const std::string& path) {
    zrifstream ifs(path.c_str());
    array.Read(ifs, 0);
}

TEST(Persistence, NumberArrays_RoundTripBySize) {
    zrtest::TempDir dir;
    for (int n : {0, 1, 8, 9, 10, 18, 20, 1000}) {
        zrIntArray ints;
        zrDoubleArray reals;
        for (int i = 0; i < n; ++i) {
            ints.AddValue(i * 7919 - 100000 + (i % 2 ? 2147483647 - 100000 * i : 0), -1);
            reals.AddValue(std::ldexp(1.0 / (i + 3), i % 60 - 30) * (i % 3 ? 1 : -1), -1);
        }
        const std::string intPath = dir.File("ints.txt");
        const std::string realPath = dir.File("reals.txt");
        Save(ints, intPath, "I");
        Save(reals, realPath, "R");
        EXPECT_EQ(LineCount(ReadFileText(intPath)), 1 + (n + 8) / 9) << n;
        EXPECT_EQ(LineCount(ReadFileText(realPath)), 1 + (n + 8) / 9) << n;

        zrIntArray intsBack;
        intsBack.AddValue(5, -1);
        zrDoubleArray realsBack;
        realsBack.AddValue(5, -1);
        Load(intsBack, intPath);
        Load(realsBack, realPath);
        EXPECT_TRUE(intsBack == ints) << n;
        ASSERT_EQ(realsBack.Number, n);
        if (n > 0) {
            EXPECT_EQ(std::memcmp(realsBack.Values, reals.Values, sizeof(double) * n), 0) << n;
        }
        if (n == 0) {
            EXPECT_EQ(intsBack.Values, nullptr);
            EXPECT_EQ(realsBack.Values, nullptr);
        }
    }
}

TEST(Persistence, NumberArrays_GoldenFiles) {
    zrtest::TempDir dir;
    zrIntArray ints;
    for (int i = 0; i < 20; ++i) ints.AddValue(i, -1);
    Save(ints, dir.File("ints20.txt"), "COUNTS");
    EXPECT_EQ(ReadFileText(dir.File("ints20.txt")),
              ReadFileText(zrtest::DataPath("arrays/ints20.txt")));

    const double values[] = {0.1, -0.0, 2.5, 1e300, -999.0};
    zrDoubleArray reals;
    reals.SetValues(values, 5);
    Save(reals, dir.File("doubles5.txt"), "D");
    EXPECT_EQ(ReadFileText(dir.File("doubles5.txt")),
              ReadFileText(zrtest::DataPath("arrays/doubles5.txt")));

    zrIntArray empty;
    Save(empty, dir.File("empty.txt"), nullptr);
    EXPECT_EQ(ReadFileText(dir.File("empty.txt")),
              ReadFileText(zrtest::DataPath("arrays/empty.txt")));

    zrIntArray back;
    Load(back, zrtest::DataPath("arrays/ints20.txt"));
    EXPECT_TRUE(back == ints);
    zrDoubleArray realsBack;
    Load(realsBack, zrtest::DataPath("arrays/doubles5.txt"));
    ASSERT_EQ(realsBack.Number, 5);
    EXPECT_TRUE(std::signbit(realsBack.Values[1]));
    EXPECT_TRUE(realsBack == reals);
}

TEST(Persistence, Strings_GoldenFileAndRoundTrip) {
    CharStarArray list;
    for (const char* s : {"alpha", " spaced ", "\ttabbed\t", "", "gone"}) list.AddString(s, -1);
    list.DeletePointer(4);
    zrtest::TempDir dir;
    const std::string path = dir.File("strings.txt");
    Save(list, path, nullptr);
    EXPECT_EQ(ReadFileText(path), ReadFileText(zrtest::DataPath("arrays/strings.txt")));

    CharStarArray back;
    back.AddString("old", -1);
    back.ShouldDelete = false;
    Load(back, path);
    EXPECT_EQ(Of(back), (std::vector<std::string>{"alpha", " spaced ", "\ttabbed\t", "", ""}));
    EXPECT_NE(back.Pointers[4], nullptr) << "a null entry reads back as an empty string";
    back.ShouldDelete = true;

    CharStarArray empty;
    Save(empty, dir.File("empty.txt"), nullptr);
    EXPECT_EQ(ReadFileText(dir.File("empty.txt")),
              ReadFileText(zrtest::DataPath("arrays/empty.txt")));
    Load(back, dir.File("empty.txt"));
    EXPECT_EQ(back.Number, 0);
    EXPECT_EQ(back.Pointers, nullptr);
}

TEST(Persistence, Strings_LongLineCutNextRecordIntact) {
    const std::string longText(300, 'L');
    CharStarArray list;
    list.AddString(longText.c_str(), -1);
    list.AddString("after", -1);
    zrtest::TempDir dir;
    const std::string path = dir.File("long.txt");
    {
        zrofstream ofs(path.c_str());
        list.Write(ofs, "S");
        zrIntArray tail;
        tail.AddValue(77, -1);
        tail.Write(ofs, "T");
    }
    zrifstream ifs(path.c_str());
    CharStarArray back;
    back.Read(ifs, 0);
    zrIntArray tail;
    tail.Read(ifs, 0);
    EXPECT_EQ(Of(back), (std::vector<std::string>{std::string(254, 'L'), "after"}));
    ASSERT_EQ(tail.Number, 1);
    EXPECT_EQ(tail.Values[0], 77);
}

TEST(Persistence, Strings_LineFeedWrittenAsSpace) {
    CharStarArray list;
    list.AddString("two\nlines", -1);
    list.AddString("next", -1);
    zrtest::TempDir dir;
    const std::string path = dir.File("lf.txt");
    Save(list, path, nullptr);
    CharStarArray back;
    Load(back, path);
    EXPECT_EQ(Of(back), (std::vector<std::string>{"two lines", "next"}));
}

TEST(Persistence, Multipliers_GoldenFileAndRoundTrip) {
    DoubleCharStarArray list;
    list.AddUniqueString("a", true);
    list.AddUniqueString("b c", true);
    list.AddUniqueString("", true);
    list.Multipliers.Values[1] = 0.1;
    list.Multipliers.Values[2] = -2.5;
    zrtest::TempDir dir;
    const std::string path = dir.File("mult.txt");
    Save(list, path, "MULT");
    EXPECT_EQ(ReadFileText(path), ReadFileText(zrtest::DataPath("arrays/multipliers.txt")));

    DoubleCharStarArray back;
    back.AddUniqueString("old", true);
    Load(back, path);
    EXPECT_EQ(Of(back.Strings), (std::vector<std::string>{"a", "b c", ""}));
    ASSERT_EQ(back.Multipliers.Number, 3);
    EXPECT_EQ(back.Multipliers.Values[0], 1.0);
    EXPECT_EQ(back.Multipliers.Values[1], 0.1);
    EXPECT_EQ(back.Multipliers.Values[2], -2.5);

    // A caller that left the lists unequal still gets a readable file.
    list.Multipliers.RemoveValueAtIndex(-1);
    Save(list, path, "MULT");
    Load(back, path);
    ASSERT_EQ(back.Multipliers.Number, 3);
    EXPECT_EQ(back.Multipliers.Values[2], 1.0);
}

TEST(Persistence, SeveralRecordsInOneFile) {
    zrIntArray ints;
    ints.AllocateValues(10, 3);
    CharStarArray strings;
    strings.AddString(" a b ", -1);
    zrDoubleArray reals;
    reals.AllocateValues(9, 0.125);
    zrtest::TempDir dir;
    const std::string path = dir.File("all.txt");
    {
        zrofstream ofs(path.c_str());
        ints.Write(ofs, "INTS");
        strings.Write(ofs, nullptr);
        reals.Write(ofs, "REALS");
    }
    zrifstream ifs(path.c_str());
    zrIntArray intsBack;
    CharStarArray stringsBack;
    zrDoubleArray realsBack;
    intsBack.Read(ifs, 0);
    stringsBack.Read(ifs, 0);
    realsBack.Read(ifs, 0);
    EXPECT_TRUE(intsBack == ints);
    EXPECT_EQ(Of(stringsBack), std::vector<std::string>{" a b "});
    EXPECT_TRUE(realsBack == reals);
}

struct DamagedCase {
    const char* Name;
    const char* Text;
    int Number;  // exact, or with Bounded the most allowed (more than 0)
    bool Bounded;
};

// Negative counts read as empty; a count that the rest of the file cannot hold
// is cut to what it could; a short file gives zeros and empty texts.
TEST(Persistence, DamagedFiles_NeverNegativeNeverHuge) {
    const DamagedCase cases[] = {
        {"negative", "X\t-5\t\nX\t1\t2\t\n", 0, false},
        {"huge", "X\t2000000000\t\nX\t1\t2\t\n", 9, true},
        {"beyond int", "X\t99999999999\t\n", 2, true},
        {"short", "X\t4\t\nX\t1\t2\t\n", 4, false},
        {"empty file", "", 0, false},
        {"garbage", "X\tlots\t\n", 0, false},
    };
    zrtest::TempDir dir;
    const std::string path = dir.File("damaged.txt");
    for (const auto& c : cases) {
        WriteText(path, c.Text);
        zrIntArray ints;
        Load(ints, path);
        zrDoubleArray reals;
        Load(reals, path);
        CharStarArray strings;
        Load(strings, path);
        DoubleCharStarArray pairs;
        Load(pairs, path);
        EXPECT_EQ(pairs.Strings.Number, pairs.Multipliers.Number) << c.Name;
        for (int number : {ints.Number, reals.Number, strings.Number, pairs.Strings.Number}) {
            if (c.Bounded) {
                EXPECT_GT(number, 0) << c.Name;
                EXPECT_LE(number, c.Number) << c.Name;
            } else {
                EXPECT_EQ(number, c.Number) << c.Name;
            }
        }
    }

    WriteText(path, "X\t4\t\nX\t1\t2\t\n");
    zrIntArray ints;
    Load(ints, path);
    ASSERT_EQ(ints.Number, 4);
    EXPECT_EQ(ints.Values[0], 1);
    EXPECT_EQ(ints.Values[1], 2);
    EXPECT_EQ(ints.Values[2], 0);
    EXPECT_EQ(ints.Values[3], 0);
    CharStarArray strings;
    Load(strings, path);
    EXPECT_EQ(Of(strings), (std::vector<std::string>{"1\t2\t", "", "", ""}));
}

}  // namespace
