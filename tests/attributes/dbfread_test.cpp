// The attribute reader driven as a user would: the field matching dialog and
// its grid really run, a scripted user picks the coefficients and presses a
// button, and the engine's trace shows the calls made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "attrtest.h"
#include "testsupport.h"

namespace {

using attrtest::Answer;
using attrtest::Column;
using attrtest::Seen;
using attrtest::Selector;
using Texts = std::vector<std::string>;

class DBFReader : public ::testing::Test {
  protected:
    void SetUp() override { zrbde::StartTrace(); }
    void TearDown() override {
        zrbde::StopTrace();
        zrbde::ClearFaults();
        EXPECT_TRUE(attrtest::EngineIdle());
        EXPECT_EQ(owl::PendingModalScripts(), 0u);
    }
    usersim::UserInterface ui;
};

TEST_F(DBFReader, OneEntrySelector_StartsNoEngine) {
    Seen seen;
    Answer(ui, {}, IDOK, &seen);
    char name[] = "attributes/name_area.dbf";
    zrArcViewDBFReader reader(name, Selector({"(none)"}));
    EXPECT_EQ(reader.GetNumRecords(), 0u);
    EXPECT_EQ(reader.GetData(), nullptr);
    EXPECT_FALSE(seen.Opened);
    EXPECT_EQ(zrbde::GetTraceText(), "");
    owl::ClearModalScripts();
}

TEST_F(DBFReader, DialogShowsFieldsAndChoices) {
    Seen seen;
    Answer(ui, {}, IDCANCEL, &seen);
    char name[] = "sample/regions.dbf";
    zrArcViewDBFReader reader(name, Selector({"(none)", "Population", "Area"}));
    ASSERT_TRUE(seen.Opened);
    EXPECT_EQ(seen.Caption, "ArcView Shape File Fields");
    EXPECT_EQ(seen.RowTitles, (Texts{"NAME", "AREA", "POP"}));
    EXPECT_EQ(seen.Columns, 1);
    EXPECT_EQ(seen.Cells, (Texts{"(none)", "(none)", "(none)"}));
    EXPECT_EQ(seen.Corner, "Shape file field");
    EXPECT_EQ(seen.ColumnTitle, "Model coefficient");
}

// Cancel after a pick, or OK with every field left on entry 0: the engine
// closes without reading a record.
struct NothingCase {
    const char* name;
    std::vector<std::pair<long, const char*>> picks;
    int button;
};

TEST_F(DBFReader, NothingChosen_ReadsNothing) {
    const NothingCase cases[] = {
        {"cancel after a pick", {{2, "Area"}}, IDCANCEL},
        {"ok on entry 0", {}, IDOK},
    };
    for (const NothingCase& c : cases) {
        SCOPED_TRACE(c.name);
        zrbde::StartTrace();
        Answer(ui, c.picks, c.button);
        char name[] = "attributes/name_area.dbf";
        zrArcViewDBFReader reader(name, Selector({"(none)", "Population", "Area"}));
        EXPECT_EQ(reader.GetNumRecords(), 0u);
        EXPECT_EQ(reader.GetData(), nullptr);
        EXPECT_EQ(
            zrbde::GetTraceText(),
            "DbiInitFn DbiOpenDatabase DbiOpenTable DbiGetCursorProps DbiGetFieldDescs DbiExit");
    }
}

TEST_F(DBFReader, AreaAssigned_FillsItsEntryOnly) {
    Answer(ui, {{2, "Area"}}, IDOK);
    char name[] = "attributes/name_area.dbf";
    zrArcViewDBFReader reader(name, Selector({"(none)", "Population", "Area"}));
    ASSERT_NE(reader.GetData(), nullptr);
    EXPECT_EQ(reader.GetNumRecords(), 3u);
    EXPECT_EQ(Column(reader, 0), (Texts{"<null>", "<null>", "<null>"}));
    EXPECT_EQ(Column(reader, 1), (Texts{"   10.75", "    0.50", "12345.67"}));
    EXPECT_EQ(reader.GetData()[0].Number, 0);
    EXPECT_EQ(reader.GetData()[1].Number, 0);
    std::string record = "DbiGetNextRecord DbiGetField DbiGetField ";
    EXPECT_EQ(zrbde::GetTraceText(),
              "DbiInitFn DbiOpenDatabase DbiOpenTable DbiGetCursorProps DbiGetFieldDescs "
              "DbiSetToBegin DbiGetRecordCount " +
                  record + record + record + "DbiCloseDatabase DbiExit");
}

TEST_F(DBFReader, TwoFieldsOnOneCoefficient_LaterFieldWins) {
    Answer(ui, {{2, "Area"}, {3, "Area"}, {1, "Name"}}, IDOK);
    char name[] = "sample/regions.dbf";
    zrArcViewDBFReader reader(name, Selector({"(none)", "Name", "Area"}));
    ASSERT_NE(reader.GetData(), nullptr);
    EXPECT_EQ(Column(reader, 1), (Texts{"   182300", "   246150", "   512900", "    98400",
                                        "   301250", "     7350"}));
    EXPECT_EQ(Column(reader, 0)[5], "Inselgruppe         ");
}

// Each field's row title carries a note with the field's type and width.
TEST_F(DBFReader, FieldNotes_TypeAndWidthOnEachRowTitle) {
    std::vector<std::string> notes;
    ui.OnNextModal([&](usersim::UserScript& user) {
        HWND grid = user.Control(101);
        for (long r = 1; r <= SSGetMaxRows(grid); ++r) {
            char note[64] = {};
            gridkit::GetCellNote(grid, SS_HEADER, r, note, sizeof note);
            notes.push_back(note);
        }
        user.Press(IDCANCEL);
    });
    char name[] = "sample/regions.dbf";
    zrArcViewDBFReader reader(name, Selector({"(none)", "Name"}));
    EXPECT_EQ(notes, (std::vector<std::string>{"NAME (C 20)", "AREA (N 10.2)", "POP (N 9)"}));
}

TEST_F(DBFReader, ZeroRecords_EntriesWithEmptyTables) {
    Answer(ui, {{1, "Name"}}, IDOK);
    char name[] = "bde/pyshp_empty.dbf";
    zrArcViewDBFReader reader(name, Selector({"(none)", "Name", "Area"}));
    EXPECT_EQ(reader.GetNumRecords(), 0u);
    ASSERT_NE(reader.GetData(), nullptr);
    EXPECT_NE(reader.GetData()[0].Pointers, nullptr);
    EXPECT_NE(reader.GetData()[1].Pointers, nullptr);
}

// A table whose texts take more than one of the reader's blocks: every slot
// holds its own text of iLen characters and a NUL, overlapping no other. A
// caller that has taken an entry's texts lets them go; the other entries stay
// whole, and the reader still ends cleanly.
TEST_F(DBFReader, TextsOfManyBlocks_EachInItsOwnBufferAndLetGoByEntry) {
    zrbde::StopTrace();
    const std::vector<std::size_t> widths{199, 57};
    constexpr unsigned long kRecords = 20000;  // 5.2 MB of texts
    zrtest::TempDir dir;
    std::string path = dir.File("many.dbf");
    zrtest::WriteFileBytes(path, attrtest::CharTable(widths, kRecords));
    Answer(ui, {{1, "Long"}, {2, "Short"}}, IDOK);
    zrArcViewDBFReader reader(path.data(), Selector({"(none)", "Long", "Short"}));
    EXPECT_EQ(reader.GetReadError(), nullptr);
    ASSERT_EQ(reader.GetNumRecords(), kRecords);
    ASSERT_NE(reader.GetData(), nullptr);
    std::vector<std::pair<const char*, std::size_t>> spans;  // each text and its iLen
    for (std::size_t k = 0; k < widths.size(); ++k) {
        for (unsigned long r = 0; r < kRecords; ++r) {
            const char* text = reader.GetData()[k].Pointers[r];
            ASSERT_NE(text, nullptr) << k << " " << r;
            ASSERT_EQ(text, attrtest::CharValue(r, k, widths[k])) << k << " " << r;
            spans.emplace_back(text, widths[k]);
        }
    }
    std::sort(spans.begin(), spans.end(), [](const auto& a, const auto& b) {
        return std::less<const char*>()(a.first, b.first);
    });
    for (std::size_t i = 0; i + 1 < spans.size(); ++i)
        ASSERT_TRUE(std::less_equal<const char*>()(spans[i].first + spans[i].second + 1,
                                                   spans[i + 1].first))
            << i;

    reader.ReleaseTexts(0);
    for (int outside : {-1, 2, 1000}) reader.ReleaseTexts(outside);
    EXPECT_EQ(reader.GetData()[0].Pointers, nullptr);
    ASSERT_NE(reader.GetData()[1].Pointers, nullptr);
    for (unsigned long r = 0; r < kRecords; ++r)
        ASSERT_EQ(reader.GetData()[1].Pointers[r], attrtest::CharValue(r, 1, widths[1])) << r;
    reader.ReleaseTexts(0);  // twice: nothing left to release
}

// Tables written by independent tools; every field type is read as its
// stored text, deleted records keep their places (entry r is record r of the
// table, so that it belongs to shape r), and a text that fills its whole field
// still ends with a NUL at the field's width.
struct ToolTableCase {
    const char* table;
    std::vector<std::pair<long, const char*>> picks;
    std::vector<Texts> columns;  // per coefficient A, B, C, D
};

TEST_F(DBFReader, ToolTables_ValuesAsStored) {
    const ToolTableCase cases[] = {
        {"bde/pydbf_mixed.dbf",  // python3-dbf: C, N, D, L; record 2 deleted
         {{1, "A"}, {2, "B"}, {3, "C"}, {4, "D"}},
         {{"Harbour ", "Millside", "WHOLEWID", "Upland  "},
          {"    15230", "      880", "123456789", "        0"},
          {"18460501", "19021123", "20010131", "        "},
          {"T", "F", "T", "?"}}},
        {"bde/shapelib_places.dbf",  // shapelib dbfadd; record 2 deleted by its flag
         {{1, "D"}, {2, "C"}, {3, "A"}},
         {{"ABCD", "EFGH", "IJKL", "MNOP"},
          {"<null>", "<null>", "<null>", "<null>"},
          {"      12.500", "       0.250", "    1234.125", "      -7.000"},
          {"Aldford   ", "Bexley    ", "Crowthorne", "Dunmore   "}}},
        {"bde/pydbf_vfp.dbf",  // python3-dbf, Visual FoxPro
         {{1, "A"}, {3, "B"}, {4, "C"}},
         {{"Ab    ", "Cdefgh"}, {"20200229", "19991231"}, {"T", "F"}, {"<null>", "<null>"}}},
    };
    for (const ToolTableCase& c : cases) {
        SCOPED_TRACE(c.table);
        Answer(ui, c.picks, IDOK);
        std::vector<char> name(c.table, c.table + std::strlen(c.table) + 1);
        zrArcViewDBFReader reader(name.data(), Selector({"(none)", "A", "B", "C", "D"}));
        ASSERT_NE(reader.GetData(), nullptr);
        for (int k = 0; k < 4; ++k) {
            SCOPED_TRACE(k);
            EXPECT_EQ(Column(reader, k), c.columns[static_cast<size_t>(k)]);
            for (unsigned long r = 0; r < reader.GetNumRecords(); ++r) {
                const char* text = reader.GetData()[k].Pointers[r];
                if (text) {
                    EXPECT_EQ(std::strlen(text), c.columns[static_cast<size_t>(k)][r].size());
                }
            }
        }
        EXPECT_TRUE(attrtest::EngineIdle());
    }
}

// Besides the values, the reader tells each record's deletion flag and the
// table's code page mark, as the engine delivered them.
TEST_F(DBFReader, ToolTables_DeletionFlagsAndLanguageDriver) {
    const struct {
        const char* table;
        unsigned char languageDriver;
    } cases[] = {{"bde/pydbf_mixed.dbf", 0}, {"bde/shapelib_places.dbf", 0x57}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.table);
        Answer(ui, {{1, "A"}}, IDOK);
        std::vector<char> name(c.table, c.table + std::strlen(c.table) + 1);
        zrArcViewDBFReader reader(name.data(), Selector({"(none)", "A"}));
        ASSERT_EQ(reader.GetNumRecords(), 4u);
        EXPECT_FALSE(reader.IsDeleted(0));
        EXPECT_TRUE(reader.IsDeleted(1));
        EXPECT_FALSE(reader.IsDeleted(3));
        EXPECT_FALSE(reader.IsDeleted(4));
        EXPECT_EQ(reader.GetNumDeleted(), 1u);
        EXPECT_EQ(reader.GetLanguageDriver(), c.languageDriver);
    }
}

// The table described without the dialog: fields, flags, counts and the code
// page mark; a table the engine refuses says why.
TEST_F(DBFReader, ReadTableInfo_WithoutTheDialog) {
    zrDBFTableInfo info;
    ASSERT_TRUE(zrArcViewDBFReader::ReadTableInfo("tools/flow/deleted.dbf", info))
        << info.OpenError;
    EXPECT_EQ(info.OpenError, "");
    EXPECT_EQ(info.VersionByte, 3);
    EXPECT_EQ(info.LanguageDriver, 0x57);
    EXPECT_EQ(info.StatedRecords, 4u);
    EXPECT_EQ(info.Deleted, (std::vector<bool>{false, true, false, false}));
    EXPECT_EQ(info.DeletedCount(), 1u);
    ASSERT_EQ(info.Fields.size(), 2u);
    EXPECT_STREQ(info.Fields[0].Name, "NAME");
    EXPECT_EQ(info.Fields[0].Type, 'C');
    EXPECT_EQ(info.Fields[0].Width, 12);
    EXPECT_STREQ(info.Fields[1].Name, "POP");
    EXPECT_EQ(info.Fields[1].Type, 'N');
    EXPECT_EQ(info.Fields[1].Width, 6);
    EXPECT_EQ(info.Fields[1].Decimals, 0);
    EXPECT_EQ(info.HeaderLength, 32u + 2 * 32 + 1);
    EXPECT_EQ(info.RecordLength, 19u);
    EXPECT_TRUE(attrtest::EngineIdle());

    EXPECT_FALSE(zrArcViewDBFReader::ReadTableInfo("attributes/no_such_table.dbf", info));
    EXPECT_EQ(info.OpenError, "no such table");
    EXPECT_TRUE(info.Fields.empty());
    EXPECT_TRUE(attrtest::EngineIdle());
}

TEST_F(DBFReader, MissingTable_NoDialogNoHandles) {
    Seen seen;
    Answer(ui, {}, IDOK, &seen);
    char name[] = "attributes/no_such_table.dbf";
    zrArcViewDBFReader reader(name, Selector({"(none)", "Area"}));
    EXPECT_FALSE(seen.Opened);
    EXPECT_EQ(reader.GetData(), nullptr);
    EXPECT_EQ(zrbde::GetTraceText(),
              "DbiInitFn DbiOpenDatabase DbiOpenTable!6 DbiCloseDatabase DbiExit");
    owl::ClearModalScripts();
}

// Every engine call made to fail once: the reader ends quietly, keeps what it
// had read, and leaves no handle open.
struct FaultCase {
    const char* name;
    zrbde::Call call;
    unsigned long nth;
    bool dialog;       // the dialog was shown
    bool data;         // Data was made
    Texts area;        // the AREA texts when Data was made
    const char* tail;  // the end of the trace
};

TEST_F(DBFReader, EngineFaults_EndCleanly) {
    const Texts none;
    // The AREA texts of the records read before the failure.
    const Texts firstOnly{"   10.75", "<null>", "<null>"};
    const Texts firstTwo{"   10.75", "    0.50", "<null>"};
    const FaultCase cases[] = {
        {"init", zrbde::Call::InitFn, 1, false, false, none, "DbiInitFn!12 DbiExit!1"},
        {"database", zrbde::Call::OpenDatabase, 1, false, false, none,
         "DbiOpenDatabase!12 DbiExit"},
        {"table", zrbde::Call::OpenTable, 1, false, false, none,
         "DbiOpenTable!12 DbiCloseDatabase DbiExit"},
        {"cursor props", zrbde::Call::GetCursorProps, 1, false, false, none,
         "DbiGetCursorProps!12 DbiExit"},
        {"field descs", zrbde::Call::GetFieldDescs, 1, false, false, none,
         "DbiGetFieldDescs!12 DbiCloseDatabase DbiExit"},
        {"set to begin", zrbde::Call::SetToBegin, 1, true, false, none, "DbiSetToBegin!12 DbiExit"},
        {"record count", zrbde::Call::GetRecordCount, 1, true, false, none,
         "DbiGetRecordCount!12 DbiCloseDatabase DbiExit"},
        {"second record", zrbde::Call::GetNextRecord, 2, true, true, firstOnly,
         "DbiGetNextRecord!12 DbiExit"},
        {"fourth field", zrbde::Call::GetField, 4, true, true, firstOnly, "DbiGetField!12 DbiExit"},
        {"last field", zrbde::Call::GetField, 6, true, true, firstTwo, "DbiGetField!12 DbiExit"},
    };
    for (const FaultCase& c : cases) {
        SCOPED_TRACE(c.name);
        zrbde::StartTrace();
        zrbde::SetFault(c.call, c.nth);
        Seen seen;
        Answer(ui, {{2, "Area"}}, IDOK, &seen);
        char name[] = "attributes/name_area.dbf";
        {
            zrArcViewDBFReader reader(name, Selector({"(none)", "Area"}));
            EXPECT_EQ(seen.Opened, c.dialog);
            EXPECT_EQ(reader.GetData() != nullptr, c.data);
            // A failure among the records says why the reading stopped.
            const bool midway =
                c.call == zrbde::Call::GetNextRecord || c.call == zrbde::Call::GetField;
            EXPECT_STREQ(reader.GetReadError(), midway ? "a failure requested by a test" : nullptr);
            if (c.data) {
                EXPECT_EQ(reader.GetNumRecords(), 3u);
                EXPECT_EQ(Column(reader, 0), c.area);
            } else {
                EXPECT_EQ(reader.GetNumRecords(), 0u);
            }
        }
        std::string trace = zrbde::GetTraceText();
        std::string tail = c.tail;
        EXPECT_TRUE(trace.size() >= tail.size() &&
                    trace.compare(trace.size() - tail.size(), tail.size(), tail) == 0)
            << trace;
        EXPECT_TRUE(attrtest::EngineIdle());
        owl::ClearModalScripts();
        zrbde::ClearFaults();
    }
}

}  // namespace
