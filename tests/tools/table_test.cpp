// The tool's own reading of a dBASE header: fields, counts, language driver
// and deletion flags, from a real table and from crafted, hostile headers.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "table.h"
#include "testsupport.h"

namespace {

using zrimport::ReadTableHeader;
using zrimport::TableHeader;

// Writes small dBASE files to disk, has the header reader fill a TableHeader from them and
// compares the result. The reader returns a message, empty on success, and the struct is looked at
// only after that check. Crafted describes a table whose header may disagree with its contents,
// and Bytes turns it into the file image. ReadTableTexts needs a header filled beforehand, because
// it takes the field layout from it.
TEST(TableHeader, DeletedFixture_FieldsCountsAndFlags) {
    TableHeader t;
    ASSERT_EQ(ReadTableHeader(zrtest::DataPath("tools/flow/deleted.dbf"), t), "");
    EXPECT_EQ(t.Version, 3);
    EXPECT_EQ(t.Records, 4u);
    EXPECT_EQ(t.RecordsInFile, 4u);
    EXPECT_EQ(t.LanguageDriver, 0x57);
    ASSERT_EQ(t.Fields.size(), 2u);
    EXPECT_EQ(t.Fields[0].Name, "NAME");
    EXPECT_EQ(t.Fields[0].Type, 'C');
    EXPECT_EQ(t.Fields[0].Width, 12);
    EXPECT_EQ(t.Fields[1].Name, "POP");
    EXPECT_EQ(t.Fields[1].Type, 'N');
    EXPECT_EQ(t.Fields[1].Width, 6);
    EXPECT_EQ(t.Fields[1].Decimals, 0);
    EXPECT_EQ(t.Deleted, (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(t.DeletedCount(), 1u);
}

// A dBASE III header with the given counts and fields (11-byte names, type,
// width, decimals), then `records` records of the field widths' sum + 1.
struct Crafted {
    std::uint32_t records = 0;
    // Left at -1 with the default field and terminator, the header length becomes 32 + 32 + 1 = 65
    // and the record length 1 + 4 = 5; zero counts as a given value and is written as it stands.
    int headerLength = -1;  // -1: computed
    int recordLength = -1;  // -1: computed
    std::vector<std::pair<std::string, int>> fields{{"NAME", 4}};
    bool terminator = true;
    std::vector<std::string> rows;  // each a whole record, flag byte first
};

// The claimed record count and the row lengths are not checked against each other here, which is
// how the tests get headers that contradict the file.
std::vector<unsigned char> Bytes(const Crafted& c) {
    std::vector<unsigned char> b(32, 0);
    b[0] = 3;
    for (int k = 0; k < 4; ++k) b[4 + k] = static_cast<unsigned char>(c.records >> (8 * k));
    int width = 1;
    for (const auto& f : c.fields) width += f.second;
    const int header = c.headerLength >= 0
                           ? c.headerLength
                           : 32 + 32 * static_cast<int>(c.fields.size()) + (c.terminator ? 1 : 0);
    const int record = c.recordLength >= 0 ? c.recordLength : width;
    // Both lengths are stored low byte first: 60000 is 0xEA60, so byte 8 holds 0x60 and byte 9
    // holds 0xEA.
    b[8] = static_cast<unsigned char>(header & 0xFF);
    b[9] = static_cast<unsigned char>(header >> 8);
    b[10] = static_cast<unsigned char>(record & 0xFF);
    b[11] = static_cast<unsigned char>(record >> 8);
    b[29] = 0x03;
    for (const auto& [name, w] : c.fields) {
        std::vector<unsigned char> d(32, 0);
        // A name of 11 characters fills its slot with no NUL after it; a longer one is cut so it
        // cannot run into the type at offset 11.
        for (size_t k = 0; k < name.size() && k < 11; ++k)
            d[k] = static_cast<unsigned char>(name[k]);
        d[11] = 'C';
        d[16] = static_cast<unsigned char>(w);
        b.insert(b.end(), d.begin(), d.end());
    }
    if (c.terminator) b.push_back(0x0D);
    for (const std::string& row : c.rows) b.insert(b.end(), row.begin(), row.end());
    return b;
}

TEST(TableHeader, Crafted_BoundedByTheFile) {
    struct Case {
        const char* name;
        Crafted table;
        const char* error;  // empty: read
        unsigned long inFile;
        unsigned long deleted;
        size_t fields;
    };
    Crafted huge;
    // The file holds 65 header bytes and two 5-byte rows, so 10 / 5 = 2 records are expected
    // however many the header claims.
    huge.records = 0xFFFFFFFFu;
    huge.rows = {" abcd", "*efgh"};
    Crafted shortRows;
    shortRows.records = 3;
    // Eight bytes follow the header, which is one whole record; the '*' of the cut row must not
    // count as a deletion.
    shortRows.rows = {" abcd", "*ef"};  // the second is cut short
    Crafted noTerminator;
    noTerminator.terminator = false;
    noTerminator.records = 1;
    noTerminator.rows = {" abcd"};
    Crafted longHeader;
    longHeader.headerLength = 60000;
    Crafted tinyHeader;
    tinyHeader.headerLength = 10;
    Crafted zeroRecord;
    zeroRecord.recordLength = 0;
    zeroRecord.records = 5;
    const Case cases[] = {
        {"count beyond the file", huge, "", 2, 1, 1},
        {"last record cut short", shortRows, "", 1, 0, 1},
        {"no terminator", noTerminator, "", 1, 0, 1},
        {"header longer than the file", longHeader,
         "is not a dBASE table (header length past the end of the file)", 0, 0, 0},
        {"header shorter than its own part", tinyHeader,
         "is not a dBASE table (header length smaller than its field descriptors)", 0, 0, 0},
        {"record length zero", zeroRecord,
         "is not a dBASE table (record length is not 1 + the field widths)", 0, 0, 0},
    };
    zrtest::TempDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir.File("t.dbf");
        zrtest::WriteFileBytes(path, Bytes(c.table));
        TableHeader t;
        const std::string error = ReadTableHeader(path, t);
        if (*c.error) {
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
            // A refused case stops here; its zero counts in the table are not compared.
            continue;
        }
        ASSERT_EQ(error, "");
        EXPECT_EQ(t.RecordsInFile, c.inFile);
        EXPECT_EQ(t.Deleted.size(), c.inFile);
        EXPECT_EQ(t.DeletedCount(), c.deleted);
        EXPECT_EQ(t.Fields.size(), c.fields);
    }
}

TEST(TableHeader, Texts_CharacterFieldsTrimmedAndBounded) {
    Crafted c;
    c.fields = {{"NAME", 4}, {"CODE", 3}};
    c.records = 3;
    // Each row is 1 + 4 + 3 = 8 bytes. The texts of the row flagged '*' are expected too, and the
    // blank CODE of the third row yields no text.
    c.rows = {" ab  x  ", "*cd  yz ", " \xE9t\xE9    "};
    zrtest::TempDir dir;
    zrtest::WriteFileBytes(dir.File("t.dbf"), Bytes(c));
    TableHeader t;
    ASSERT_EQ(ReadTableHeader(dir.File("t.dbf"), t), "");
    EXPECT_EQ(zrimport::ReadTableTexts(dir.File("t.dbf"), t, 10),
              (std::vector<std::string>{"ab", "x", "cd", "yz", "\xE9t\xE9"}));
    // The last argument limits records, not texts: 1 still gives both fields of the first record.
    EXPECT_EQ(zrimport::ReadTableTexts(dir.File("t.dbf"), t, 1),
              (std::vector<std::string>{"ab", "x"}));
    // A field said to be wider than the record is not read.
    t.Fields[1].Width = 200;
    EXPECT_EQ(zrimport::ReadTableTexts(dir.File("t.dbf"), t, 1), (std::vector<std::string>{"ab"}));
}

TEST(TableHeader, NotATable_Reason) {
    zrtest::TempDir dir;
    zrtest::WriteFileBytes(dir.File("short.dbf"), {3, 0, 0});
    TableHeader t;
    EXPECT_NE(ReadTableHeader(dir.File("short.dbf"), t).find("is not a dBASE table (file shorter than a table header)"),
              std::string::npos);
    EXPECT_NE(ReadTableHeader(dir.File("none.dbf"), t).find("cannot open"), std::string::npos);
}

TEST(TableHeader, ElevenByteName_Kept) {
    Crafted c;
    // Without a NUL to end the name, the reader has to stop at 11 bytes or it would take in the
    // 'C' of the type.
    c.fields = {{"ABCDEFGHIJK", 4}};
    zrtest::TempDir dir;
    zrtest::WriteFileBytes(dir.File("t.dbf"), Bytes(c));
    TableHeader t;
    ASSERT_EQ(ReadTableHeader(dir.File("t.dbf"), t), "");
    ASSERT_EQ(t.Fields.size(), 1u);
    EXPECT_EQ(t.Fields[0].Name, "ABCDEFGHIJK");
}

}  // namespace
