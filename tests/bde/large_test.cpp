// Tables whose records span many pages and blocks and start at any offset:
// every record is delivered as stored, up to the end mark or the last whole
// record, whatever the order of the calls. A table stays readable once opened
// when its file is removed; a file cut short or changed by another program
// while it is open fails on the records not yet read, and what was delivered
// before is what the file held at opening.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "bdetest.h"
#include "testsupport.h"

namespace {

using Bytes = std::vector<unsigned char>;

// A table of one character field CODE of `width` and `records` records, the
// header padded by `pad` bytes before its terminator so that the records start
// where the case wants; each record's text tells its number.
Bytes Table(std::size_t width, std::size_t records, std::size_t pad) {
    const std::size_t headerLength = 32 + 32 + pad + 1;
    Bytes b(32, 0);
    b[0] = 0x03;
    for (int i = 0; i < 4; ++i) b[4 + i] = (records >> (8 * i)) & 0xFF;
    b[8] = headerLength & 0xFF;
    b[9] = (headerLength >> 8) & 0xFF;
    b[10] = (width + 1) & 0xFF;
    b[11] = ((width + 1) >> 8) & 0xFF;
    Bytes d(32, 0);
    d[0] = 'C', d[1] = 'O', d[2] = 'D', d[3] = 'E';
    d[11] = 'C';
    d[16] = width & 0xFF;
    d[17] = (width >> 8) & 0xFF;
    b.insert(b.end(), d.begin(), d.end());
    // Padding after the descriptors reads as one more descriptor unless it is
    // the terminator itself.
    b.insert(b.end(), pad, 0x0D);
    b.push_back(0x0D);
    for (std::size_t r = 0; r < records; ++r) {
        b.push_back(' ');
        std::string text = std::to_string(r);
        text.resize(width, '.');
        b.insert(b.end(), text.begin(), text.end());
    }
    b.push_back(0x1A);
    return b;
}

std::string Code(std::size_t width, std::size_t r) {
    std::string text = std::to_string(r);
    text.resize(width, '.');
    return text;
}

struct SizeCase {
    const char* Name;
    std::size_t Width, Records, Pad;
    long EndMarkAt;              // a record whose flag becomes the end mark; -1 for none
    std::size_t CutBytes;        // bytes taken off the end of the file
    bool MarksInValues = false;  // every value byte the end mark's byte
};

void PrintTo(const SizeCase& c, std::ostream* os) { *os << c.Name; }

class LargeTable : public ::testing::TestWithParam<SizeCase> {};

TEST_P(LargeTable, EveryRecordAsStored) {
    const SizeCase& c = GetParam();
    Bytes b = Table(c.Width, c.Records, c.Pad);
    const std::size_t headerLength = 65 + c.Pad;
    for (std::size_t r = 0; c.MarksInValues && r < c.Records; ++r)
        std::fill_n(b.begin() + headerLength + r * (c.Width + 1) + 1, c.Width, 0x1A);
    if (c.EndMarkAt >= 0) b[headerLength + c.EndMarkAt * (c.Width + 1)] = 0x1A;
    b.resize(b.size() - c.CutBytes);
    zrtest::TempDir dir;
    const std::string path = dir.File("t.dbf");
    zrtest::WriteFileBytes(path, b);

    std::size_t expected = c.EndMarkAt >= 0 ? static_cast<std::size_t>(c.EndMarkAt) : c.Records;
    const std::size_t whole = (b.size() - headerLength) / (c.Width + 1);
    if (whole < expected) expected = whole;

    bdetest::Session s(path);
    ASSERT_TRUE(s.Opened());
    unsigned long count = 0;
    ASSERT_EQ(DbiGetRecordCount(s.Cur, &count), DBIERR_NONE);
    EXPECT_EQ(count, expected);
    const bdetest::Rows rows = bdetest::ReadAll(s.Cur);
    ASSERT_EQ(rows.size(), expected);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const std::string want = c.MarksInValues ? std::string(c.Width, 0x1A) : Code(c.Width, r);
        ASSERT_EQ(rows[r][0], want) << r;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, LargeTable,
    ::testing::Values(SizeCase{"NoRecords", 8, 0, 0, -1, 0}, SizeCase{"OneRecord", 8, 1, 0, -1, 0},
                      SizeCase{"ManyPages", 24, 5000, 0, -1, 0},
                      SizeCase{"RecordsFromAPageBoundary", 16, 3000, 4096 - 65, -1, 0},
                      SizeCase{"RecordsJustPastAPage", 16, 3000, 4096 - 64, -1, 0},
                      SizeCase{"WideRecords", 3000, 40, 7, -1, 0},
                      SizeCase{"EndMarkMidway", 24, 5000, 3, 2345, 0},
                      SizeCase{"LastRecordCut", 24, 5000, 0, -1, 10},
                      SizeCase{"NoEndMark", 24, 5000, 0, -1, 1},
                      SizeCase{"ManyBlocks", 100, 30000, 5, -1, 0},
                      SizeCase{"BlocksOfWideRecords", 60000, 70, 0, -1, 0},
                      SizeCase{"EndMarkInALaterBlock", 100, 30000, 0, 25000, 0},
                      SizeCase{"LastRecordCutAfterBlocks", 100, 30000, 0, -1, 50},
                      SizeCase{"MarkBytesInValues", 100, 30000, 0, 25000, 0, true}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST(LargeTable, FileRemovedAfterOpening_RecordsStillDelivered) {
    zrtest::TempDir dir;
    const std::string path = dir.File("gone.dbf");
    zrtest::WriteFileBytes(path, Table(12, 4000, 0));
    bdetest::Session s(path);
    ASSERT_TRUE(s.Opened());
    ASSERT_EQ(std::remove(path.c_str()), 0);
    const bdetest::Rows rows = bdetest::ReadAll(s.Cur);
    ASSERT_EQ(rows.size(), 4000u);
    EXPECT_EQ(rows[3999][0], Code(12, 3999));
}

// Another program saving a small table while it is open must not take the
// reader down with it: what was read at opening is delivered.
TEST(LargeTable, FileCutShortAfterOpening_RecordsStillDelivered) {
    zrtest::TempDir dir;
    const std::string path = dir.File("cut.dbf");
    zrtest::WriteFileBytes(path, Table(12, 4000, 0));
    bdetest::Session s(path);
    ASSERT_TRUE(s.Opened());
    std::filesystem::resize_file(path, 100);
    const bdetest::Rows rows = bdetest::ReadAll(s.Cur);
    ASSERT_EQ(rows.size(), 4000u);
    EXPECT_EQ(rows[3999][0], Code(12, 3999));
}

// A second cursor on the table of `s`, or null.
hDBICur OpenAgain(const bdetest::Session& s, const std::string& path) {
    hDBICur cur = nullptr;
    EXPECT_EQ(DbiOpenTable(s.Db, path.c_str(), "DBASE", nullptr, nullptr, 0, dbiREADONLY,
                           dbiOPENSHARED, xltNONE, false, nullptr, &cur),
              DBIERR_NONE);
    return cur;
}

// The next record of `cur` into `record`, checked against what the table of
// `width` held at opening; the result of the call.
DBIResult NextAsStored(hDBICur cur, std::size_t width, std::vector<char>& record) {
    RECProps props{};
    const DBIResult result = DbiGetNextRecord(cur, dbiNOLOCK, record.data(), &props);
    if (result == DBIERR_NONE) {
        const std::string text(record.data() + 1, width);
        EXPECT_EQ(text, Code(width, props.iPhyRecNum - 1)) << props.iPhyRecNum;
    }
    return result;
}

struct ChangeCase {
    const char* Name;
    std::function<void(const std::string& path)> Change;
};

void PrintTo(const ChangeCase& c, std::ostream* os) { *os << c.Name; }

class ChangedUnderTheCursor : public ::testing::TestWithParam<ChangeCase> {};

// A table of several blocks changed by another program half way through the
// reading: the records still in the cursor's block come as they were, then
// every call fails, also from the start again.
TEST_P(ChangedUnderTheCursor, LaterRecordsFail_EarlierOnesAsStored) {
    constexpr std::size_t kWidth = 100, kRecords = 30000, kReadFirst = 15000;
    zrtest::TempDir dir;
    const std::string path = dir.File("changing.dbf");
    zrtest::WriteFileBytes(path, Table(kWidth, kRecords, 0));
    // A time long past, so that any later write shows as a change.
    std::filesystem::last_write_time(path, std::filesystem::file_time_type{});
    bdetest::Session s(path);
    ASSERT_TRUE(s.Opened());
    std::vector<char> record(kWidth + 1);
    for (std::size_t r = 0; r < kReadFirst; ++r)
        ASSERT_EQ(NextAsStored(s.Cur, kWidth, record), DBIERR_NONE) << r;

    GetParam().Change(path);
    std::size_t delivered = kReadFirst;
    DBIResult result = DBIERR_NONE;
    while ((result = NextAsStored(s.Cur, kWidth, record)) == DBIERR_NONE) ++delivered;
    EXPECT_EQ(result, DBIERR_CORRUPTTABLE);
    EXPECT_LT(delivered, kRecords);
    DBIErrInfo info{};
    ASSERT_EQ(DbiGetErrorInfo(false, &info), DBIERR_NONE);
    EXPECT_STREQ(info.szErrCode, "the table's file changed while it was open");
    EXPECT_EQ(NextAsStored(s.Cur, kWidth, record), DBIERR_CORRUPTTABLE);
    ASSERT_EQ(DbiSetToBegin(s.Cur), DBIERR_NONE);
    EXPECT_EQ(NextAsStored(s.Cur, kWidth, record), DBIERR_CORRUPTTABLE);
}

void Rewrite(const std::string& path, std::size_t keep, std::size_t add) {
    Bytes b = zrtest::ReadFileBytes(path);
    b.resize(keep);
    b.insert(b.end(), add, 'x');
    zrtest::WriteFileBytes(path, b);
}

INSTANTIATE_TEST_SUITE_P(
    Changes, ChangedUnderTheCursor,
    ::testing::Values(
        ChangeCase{"CutShort",
                   [](const std::string& p) { std::filesystem::resize_file(p, 65 + 101 * 20000); }},
        ChangeCase{"Emptied", [](const std::string& p) { std::filesystem::resize_file(p, 0); }},
        ChangeCase{"RewrittenSameSize",
                   [](const std::string& p) {
                       const auto size = std::filesystem::file_size(p);
                       Rewrite(p, 65, size - 65);
                   }},
        ChangeCase{"Grown",
                   [](const std::string& p) {
                       const auto size = std::filesystem::file_size(p);
                       Rewrite(p, size, 1000);
                   }}),
    [](const auto& info) { return std::string(info.param.Name); });

// Two cursors read one table of several blocks in turn, and one starts over
// half way: each delivers every record as stored.
TEST(LargeTable, CursorsInTurnAndStartingOver_EveryRecordAsStored) {
    constexpr std::size_t kWidth = 100, kRecords = 30000;
    zrtest::TempDir dir;
    const std::string path = dir.File("turns.dbf");
    zrtest::WriteFileBytes(path, Table(kWidth, kRecords, 3));
    bdetest::Session s(path);
    ASSERT_TRUE(s.Opened());
    hDBICur second = OpenAgain(s, path);
    ASSERT_NE(second, nullptr);
    std::vector<char> a(kWidth + 1), b(kWidth + 1);
    for (std::size_t r = 0; r < kRecords / 2; ++r) {
        ASSERT_EQ(NextAsStored(s.Cur, kWidth, a), DBIERR_NONE) << r;
        ASSERT_EQ(NextAsStored(second, kWidth, b), DBIERR_NONE) << r;
    }
    ASSERT_EQ(DbiSetToBegin(s.Cur), DBIERR_NONE);
    for (std::size_t r = 0; r < kRecords; ++r) {
        ASSERT_EQ(NextAsStored(s.Cur, kWidth, a), DBIERR_NONE) << r;
        if (r < kRecords / 2) {
            ASSERT_EQ(NextAsStored(second, kWidth, b), DBIERR_NONE) << r;
        }
    }
    EXPECT_EQ(NextAsStored(s.Cur, kWidth, a), DBIERR_EOF);
    EXPECT_EQ(NextAsStored(second, kWidth, b), DBIERR_EOF);
}

TEST(LargeTable, TwoCursorsOnOneTable_EachDeliversEveryRecord) {
    zrtest::TempDir dir;
    const std::string path = dir.File("two.dbf");
    zrtest::WriteFileBytes(path, Table(10, 3000, 0));
    bdetest::Session s(path);
    ASSERT_TRUE(s.Opened());
    hDBICur second = OpenAgain(s, path);
    ASSERT_NE(second, nullptr);
    const bdetest::Rows a = bdetest::ReadAll(s.Cur);
    ASSERT_EQ(DbiCloseCursor(&s.Cur), DBIERR_NONE);
    const bdetest::Rows b = bdetest::ReadAll(second);
    EXPECT_EQ(a.size(), 3000u);
    EXPECT_EQ(a, b);
}

}  // namespace
