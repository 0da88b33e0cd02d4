// Damaged tables: each either opens with the whole records it really holds or fails to open,
// and nothing is read out of bounds on the way (the suite runs under AddressSanitizer).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "bdetest.h"
#include "testsupport.h"

namespace {

using Bytes = std::vector<unsigned char>;

struct Field {
    const char* Name;
    char Type;
    unsigned Width;
};

void PutU16(Bytes& b, std::size_t at, unsigned v) {
    b[at] = v & 0xFF;
    b[at + 1] = (v >> 8) & 0xFF;
}

void PutU32(Bytes& b, std::size_t at, unsigned long v) {
    for (int i = 0; i < 4; ++i) b[at + i] = (v >> (8 * i)) & 0xFF;
}

// A sound dBASE III table; records are given with their flag byte.
Bytes BuildTable(const std::vector<Field>& fields, const std::vector<std::string>& records) {
    const std::size_t headerLength = 32 + 32 * fields.size() + 1;
    std::size_t recordLength = 1;
    for (const Field& f : fields) recordLength += f.Width;
    Bytes b(32, 0);
    b[0] = 0x03;
    b[1] = 124;
    b[2] = 1;
    b[3] = 2;
    PutU32(b, 4, records.size());
    PutU16(b, 8, headerLength);
    PutU16(b, 10, recordLength);
    for (const Field& f : fields) {
        Bytes d(32, 0);
        for (std::size_t i = 0; f.Name[i] && i < 11; ++i) d[i] = f.Name[i];
        d[11] = f.Type;
        d[16] = f.Width & 0xFF;
        d[17] = (f.Width >> 8) & 0xFF;
        b.insert(b.end(), d.begin(), d.end());
    }
    b.push_back(0x0D);
    for (const std::string& r : records) b.insert(b.end(), r.begin(), r.end());
    b.push_back(0x1A);
    return b;
}

// NAME C(5), VAL N(3); the third record is deleted.
constexpr std::size_t kHeader = 97;
constexpr std::size_t kRecord = 9;
Bytes Base() {
    return BuildTable({{"NAME", 'C', 5}, {"VAL", 'N', 3}},
                      {" Ada  001", " Bob  002", "*Cyd  003", " Dee  004"});
}

struct DamageCase {
    const char* Label;
    std::function<void(Bytes&)> Damage;
    bool Opens;
    std::vector<std::string> Names;  // NAME of every record delivered
};

const std::vector<std::string> kAll = {"Ada  ", "Bob  ", "Dee  "};

std::vector<DamageCase> Cases() {
    return {
        {"Intact", [](Bytes&) {}, true, kAll},
        {"EmptyFile", [](Bytes& b) { b.clear(); }, false, {}},
        {"PrefixCut", [](Bytes& b) { b.resize(20); }, false, {}},
        {"HeaderCut", [](Bytes& b) { b.resize(60); }, false, {}},
        {"DescriptorsOnlyNoRecords", [](Bytes& b) { b.resize(kHeader); }, true, {}},
        {"VersionDbase2", [](Bytes& b) { b[0] = 0x02; }, false, {}},
        {"VersionDbase7", [](Bytes& b) { b[0] = 0x04; }, false, {}},
        {"VersionZero", [](Bytes& b) { b[0] = 0x00; }, false, {}},
        {"VersionDbase4Memo", [](Bytes& b) { b[0] = 0x8B; }, true, kAll},
        {"VersionFoxProMemo", [](Bytes& b) { b[0] = 0xF5; }, true, kAll},
        {"HeaderLengthZero", [](Bytes& b) { PutU16(b, 8, 0); }, false, {}},
        {"HeaderLengthPrefixOnly", [](Bytes& b) { PutU16(b, 8, 32); }, false, {}},
        {"HeaderLengthMidDescriptor", [](Bytes& b) { PutU16(b, 8, 80); }, false, {}},
        {"HeaderLengthShortOfTerminator", [](Bytes& b) { PutU16(b, 8, kHeader - 1); }, false, {}},
        {"HeaderLengthHuge", [](Bytes& b) { PutU16(b, 8, 0xFFFF); }, false, {}},
        {"HeaderLengthPastFile", [](Bytes& b) { PutU16(b, 8, b.size() + 1); }, false, {}},
        {"HeaderPaddedAfterTerminator",
         [](Bytes& b) {
             b.insert(b.begin() + kHeader, 5, 0);
             PutU16(b, 8, kHeader + 5);
         },
         true, kAll},
        {"NoTerminator", [](Bytes& b) { b[kHeader - 1] = ' '; }, false, {}},
        {"NoTerminatorHeaderOverRecords",
         [](Bytes& b) {
             b[kHeader - 1] = ' ';
             PutU16(b, 8, kHeader + 32);
         },
         false,
         {}},
        {"RecordLengthLonger", [](Bytes& b) { PutU16(b, 10, kRecord + 1); }, false, {}},
        {"RecordLengthShorter", [](Bytes& b) { PutU16(b, 10, kRecord - 1); }, false, {}},
        {"RecordLengthZero", [](Bytes& b) { PutU16(b, 10, 0); }, false, {}},
        {"FieldWidthZero",
         [](Bytes& b) {
             b[32 + 16] = 0;
             PutU16(b, 10, kRecord - 5);
         },
         false,
         {}},
        {"CountBeyondFile", [](Bytes& b) { PutU32(b, 4, 10); }, true, kAll},
        {"CountHuge", [](Bytes& b) { PutU32(b, 4, 0xFFFFFFFFul); }, true, kAll},
        {"CountSmaller", [](Bytes& b) { PutU32(b, 4, 2); }, true, {"Ada  ", "Bob  "}},
        {"CountZero", [](Bytes& b) { PutU32(b, 4, 0); }, true, {}},
        {"LastRecordTruncated",
         [](Bytes& b) { b.resize(kHeader + 3 * kRecord + 4); },
         true,
         {"Ada  ", "Bob  "}},
        {"NoEndMark", [](Bytes& b) { b.pop_back(); }, true, kAll},
        {"EndMarkEarly",
         [](Bytes& b) { b[kHeader + 2 * kRecord] = 0x1A; },
         true,
         {"Ada  ", "Bob  "}},
        {"EndMarkFirst", [](Bytes& b) { b[kHeader] = 0x1A; }, true, {}},
        {"AllDeleted",
         [](Bytes& b) {
             for (std::size_t r = 0; r < 4; ++r) b[kHeader + r * kRecord] = '*';
         },
         true,
         {}},
        {"FlagNeitherSpaceNorStar", [](Bytes& b) { b[kHeader] = 0; }, true, kAll},
    };
}

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.Label; }

class DamagedTable : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedTable, Open_holdsOnlyWholeRecordsOrFails) {
    const DamageCase& c = GetParam();
    Bytes bytes = Base();
    c.Damage(bytes);
    zrtest::TempDir dir;
    const std::string path = dir.File("damaged.dbf");
    zrtest::WriteFileBytes(path, bytes);
    {
        bdetest::Session s(path);
        ASSERT_EQ(s.InitResult, DBIERR_NONE);
        ASSERT_EQ(s.DbResult, DBIERR_NONE);
        if (!c.Opens) {
            EXPECT_EQ(s.TableResult, DBIERR_CORRUPTTABLE);
            EXPECT_EQ(s.Cur, nullptr);
            EXPECT_EQ(zrbde::GetEngineState().OpenCursors, 0);
            return;
        }
        ASSERT_EQ(s.TableResult, DBIERR_NONE);
        unsigned long count = 99;
        ASSERT_EQ(DbiGetRecordCount(s.Cur, &count), DBIERR_NONE);
        EXPECT_EQ(count, c.Names.size());
        const bdetest::Rows rows = bdetest::ReadAll(s.Cur);
        std::vector<std::string> names;
        for (const auto& row : rows) names.push_back(row.at(0));
        EXPECT_EQ(names, c.Names);
    }
    EXPECT_EQ(zrbde::GetEngineState().OpenHandles(), 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedTable, ::testing::ValuesIn(Cases()),
                         [](const auto& info) { return std::string(info.param.Label); });

// Random damage to the header and records of independently written tables: the engine opens or
// refuses each, and what it opens it delivers completely and consistently.
TEST(DamagedTableRandom, Open_randomBytesNeverBreakTheEngine) {
    const char* const sources[] = {"bde/shapelib_places.dbf", "bde/pydbf_mixed.dbf",
                                   "bde/pydbf_vfp.dbf", "bde/pyshp_empty.dbf"};
    std::mt19937 random(20240611);
    zrtest::TempDir dir;
    const std::string path = dir.File("random.dbf");
    int opened = 0;
    for (const char* source : sources) {
        const Bytes original = zrtest::ReadFileBytes(zrtest::DataPath(source));
        ASSERT_FALSE(original.empty()) << source;
        for (int round = 0; round < 300; ++round) {
            Bytes bytes = original;
            const int hits = 1 + static_cast<int>(random() % 4);
            for (int h = 0; h < hits; ++h) {
                // Mostly the prefix and descriptors, where the lengths and counts live.
                const std::size_t span = random() % 2 ? 40 : bytes.size();
                bytes[random() % std::min(span, bytes.size())] = random() & 0xFF;
            }
            if (random() % 4 == 0) bytes.resize(random() % (bytes.size() + 1));
            zrtest::WriteFileBytes(path, bytes);
            bdetest::Session s(path);
            if (!s.Opened()) {
                EXPECT_EQ(s.Cur, nullptr);
                continue;
            }
            ++opened;
            CURProps props{};
            ASSERT_EQ(DbiGetCursorProps(s.Cur, &props), DBIERR_NONE);
            unsigned long count = 0;
            ASSERT_EQ(DbiGetRecordCount(s.Cur, &count), DBIERR_NONE);
            const std::vector<FLDDesc> fields = bdetest::Fields(s.Cur);
            ASSERT_EQ(fields.size(), props.iFields);
            const bdetest::Rows rows = bdetest::ReadAll(s.Cur);
            ASSERT_EQ(rows.size(), count);
            ASSERT_LE(count * props.iRecSize, bytes.size());
            for (const auto& row : rows) ASSERT_EQ(row.size(), fields.size());
        }
    }
    EXPECT_EQ(zrbde::GetEngineState().OpenHandles(), 0);
    EXPECT_GT(opened, 0);
}

// Layouts that are unusual but sound.
TEST(UnusualTable, Open_characterFieldWiderThan255) {
    const std::string wide(300, 'w');
    zrtest::TempDir dir;
    zrtest::WriteFileBytes(dir.File("wide.dbf"),
                           BuildTable({{"NOTE", 'C', 300}, {"N", 'N', 2}}, {" " + wide + "42"}));
    bdetest::Session s(dir.File("wide.dbf"));
    ASSERT_TRUE(s.Opened()) << s.TableResult;
    const std::vector<FLDDesc> fields = bdetest::Fields(s.Cur);
    ASSERT_EQ(fields.size(), 2u);
    EXPECT_EQ(fields[0].iLen, 300);
    EXPECT_EQ(fields[0].iUnits2, 0);
    EXPECT_EQ(fields[1].iOffset, 301);
    EXPECT_EQ(bdetest::ReadAll(s.Cur), (bdetest::Rows{{wide, "42"}}));
}

TEST(UnusualTable, Open_noFields) {
    zrtest::TempDir dir;
    zrtest::WriteFileBytes(dir.File("bare.dbf"), BuildTable({}, {" ", " ", "*"}));
    bdetest::Session s(dir.File("bare.dbf"));
    ASSERT_TRUE(s.Opened()) << s.TableResult;
    CURProps props{};
    ASSERT_EQ(DbiGetCursorProps(s.Cur, &props), DBIERR_NONE);
    EXPECT_EQ(props.iFields, 0);
    EXPECT_EQ(props.iRecBufSize, 1);
    unsigned long count = 0;
    ASSERT_EQ(DbiGetRecordCount(s.Cur, &count), DBIERR_NONE);
    EXPECT_EQ(count, 2u);
    char record[1];
    int blank = 0;
    ASSERT_EQ(DbiGetNextRecord(s.Cur, dbiNOLOCK, record, nullptr), DBIERR_NONE);
    EXPECT_EQ(DbiGetField(s.Cur, 1, record, nullptr, &blank), DBIERR_OUTOFRANGE);
}

TEST(UnusualTable, Open_nameOfElevenCharactersWithoutNul) {
    zrtest::TempDir dir;
    zrtest::WriteFileBytes(dir.File("long.dbf"), BuildTable({{"ABCDEFGHIJK", 'C', 2}}, {" ab"}));
    bdetest::Session s(dir.File("long.dbf"));
    ASSERT_TRUE(s.Opened());
    const std::vector<FLDDesc> fields = bdetest::Fields(s.Cur);
    ASSERT_EQ(fields.size(), 1u);
    EXPECT_STREQ(fields[0].szName, "ABCDEFGHIJK");
}

}  // namespace
