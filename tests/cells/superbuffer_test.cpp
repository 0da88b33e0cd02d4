#include <gtest/gtest.h>

#include <string>

#include "ZRSPREAD.h"

namespace {

CharStarArray List(std::initializer_list<const char*> items) {
    CharStarArray list;
    for (const char* s : items) list.AddString(s, -1);
    return list;
}

TEST(SuperBuffer, Defaults_seedCellsColumnWins) {
    zrSuperSpreadTransferBuffer b;
    b.AllocateArrays(3, 3);
    b.SetInt(-1, 1, 0);
    b.SetText(2, -1, "row");
    EXPECT_EQ(nullptr, b.GetCellData(0, 1));  // existing cells keep what they hold
    b.AllocateArrays(3, 3);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            zrSpreadCellData* cell = b.GetCellData(i, j);
            SCOPED_TRACE(std::to_string(i) + "," + std::to_string(j));
            if (j == 1) {
                ASSERT_NE(nullptr, cell);
                EXPECT_TRUE(cell->IsOfType(typeid(zrIntCellData)));
            } else if (i == 2) {
                ASSERT_NE(nullptr, cell);
                EXPECT_STREQ("row", b.GetText(i, j));
            } else {
                EXPECT_EQ(nullptr, cell);
            }
        }
    b.SetInt(-1, 1, 5);
    EXPECT_EQ(0, b.GetInt(0, 1));
    b.AllocateArrays(4, 3);
    EXPECT_EQ(5, b.GetInt(3, 1));
    EXPECT_STREQ("row", b.GetText(3, 0));  // the last row's default repeats
    EXPECT_NE(b.GetCellData(2, 0), b.GetCellData(3, 0));
}

TEST(SuperBuffer, Setters_changeKindGettersAnswerDefaults) {
    zrSuperSpreadTransferBuffer b;
    b.AllocateArrays(2, 2);
    b.SetText(0, 0, "");
    EXPECT_NE(nullptr, b.GetCellData(0, 0));
    EXPECT_EQ(nullptr, b.GetText(0, 0));
    b.SetInt(0, 0, 7);
    EXPECT_EQ(7, b.GetInt(0, 0));
    EXPECT_EQ(nullptr, b.GetText(0, 0));
    EXPECT_EQ(zrDate(), b.GetDate(0, 0));
    EXPECT_DOUBLE_EQ(0.0, b.GetDouble(0, 0));
    b.SetCheckBox(0, 1, 1);
    EXPECT_EQ(1, b.GetInt(0, 1));
    b.SetButton(1, 0, "Caption");
    EXPECT_STREQ("Caption", b.GetText(1, 0));
    b.SetDouble(1, 1, 2.5);
    EXPECT_DOUBLE_EQ(2.5, b.GetDouble(1, 1));
    EXPECT_EQ(0, b.GetInt(1, 1));
    b.SetDate(1, 1, zrDate(4, 7, 1998));
    EXPECT_EQ(zrDate(4, 7, 1998), b.GetDate(1, 1));
    char text[8] = "junk";
    b.GetText(1, 0, text, 3);
    EXPECT_STREQ("Cap", text);
    b.GetText(0, 0, text, 3);
    EXPECT_STREQ("", text);
    // Outside the shape: nothing is stored; getters answer defaults.
    b.SetInt(2, 0, 9);
    b.SetInt(0, 5, 9);
    b.SetInt(-1, 7, 9);
    b.SetInt(7, -1, 9);
    EXPECT_EQ(nullptr, b.GetCellData(2, 0));
    EXPECT_EQ(nullptr, b.GetCellData(0, 5));
    EXPECT_EQ(0, b.GetInt(-1, 0));
    b.SetCell(0, 0, nullptr);
    EXPECT_EQ(7, b.GetInt(0, 0));
    b.SetCell(0, 0, b.GetCellData(0, 0));  // handing back the held object keeps it
    EXPECT_EQ(7, b.GetInt(0, 0));
    zrSuperSpreadTransferBuffer empty;
    empty.SetInt(0, 0, 1);
    EXPECT_EQ(nullptr, empty.GetCellData(0, 0));
}

TEST(SuperBuffer, Combo_builtTextAndSelectedItem) {
    struct Case {
        std::initializer_list<const char*> Items;
        const char* Select;
        int MaxLength;
        const char* Stored;
        const char* Selected;
    } cases[] = {
        {{"Alpha", "Beta", "Gamma"}, "Beta", 255, "1Alpha\tBeta\tGamma", "Beta"},
        {{"Alpha", "Beta", "Gamma"}, "Beta", 2, "1Alpha\tBeta\tGamma", "Be"},
        {{"Alpha", "Beta", "Gamma"}, "Delta", 255, "/Alpha\tBeta\tGamma", ""},
        {{"Beta", "Alpha", "Beta"}, "Beta", 255, "2Beta\tAlpha\tBeta", "Beta"},
        {{}, "x", 255, "/", ""},
        {{"Only"}, "Only", 255, "0Only", "Only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Stored);
        zrSuperSpreadTransferBuffer b;
        b.AllocateArrays(1, 1);
        b.SetCombo(0, 0, List(c.Items), c.Select);
        EXPECT_STREQ(c.Stored, b.GetText(0, 0));
        char text[256] = "junk";
        b.GetCombo(0, 0, text, c.MaxLength);
        EXPECT_STREQ(c.Selected, text);
    }
}

TEST(SuperBuffer, Combo_nullEntryKeepsItemPositions) {
    CharStarArray list = List({"Alpha", "Beta", "Gamma"});
    delete[] list.Pointers[1];
    list.Pointers[1] = nullptr;
    zrSuperSpreadTransferBuffer b;
    b.AllocateArrays(1, 1);
    b.SetCombo(0, 0, list, "Gamma");
    EXPECT_STREQ("2Alpha\t\tGamma", b.GetText(0, 0));
    char text[256];
    b.GetCombo(0, 0, text, 255);
    EXPECT_STREQ("Gamma", text);
    b.SetCombo(0, 0, "2");
    b.GetCombo(0, 0, text, 255);
    EXPECT_STREQ("", text);
    b.SetCombo(0, 0, "9a\tb");  // a selection beyond the list
    b.GetCombo(0, 0, text, 255);
    EXPECT_STREQ("", text);
}

TEST(SuperBuffer, CopyFrom_independentCopyOfEveryCell) {
    zrSuperSpreadTransferBuffer a;
    a.AllocateArrays(2, 2);
    a.SetCornerTitle("corner");
    a.HasChanged = true;
    a.SetInt(0, 0, 3);
    a.SetDate(0, 1, zrDate(1, 3, 1998));
    a.SetCombo(1, 0, List({"x", "y"}), "y");
    a.SetDouble(-1, 1, 1.5);
    zrSuperSpreadTransferBuffer b;
    b.AllocateArrays(5, 5);
    b.SetText(-1, 0, "old default");
    b.CopyFrom(a);
    ASSERT_EQ(2, b.NumRows);
    EXPECT_STREQ("corner", b.CornerTitle);
    EXPECT_TRUE(b.HasChanged);
    EXPECT_EQ(3, b.GetInt(0, 0));
    EXPECT_EQ(zrDate(1, 3, 1998), b.GetDate(0, 1));
    EXPECT_STREQ("1x\ty", b.GetText(1, 0));
    EXPECT_EQ(nullptr, b.GetCellData(1, 1));
    EXPECT_NE(a.GetCellData(0, 0), b.GetCellData(0, 0));
    ASSERT_NE(nullptr, b.ColumnData[1].DefaultType);
    EXPECT_NE(a.ColumnData[1].DefaultType, b.ColumnData[1].DefaultType);
    a.SetInt(0, 0, 4);
    EXPECT_EQ(3, b.GetInt(0, 0));

    zrSuperSpreadTransferBuffer c(a);
    EXPECT_EQ(4, c.GetInt(0, 0));
    zrSuperSpreadTransferBuffer d;
    d = c;
    EXPECT_STREQ("1x\ty", d.GetText(1, 0));
    d = d;  // assigning to itself keeps the cells
    EXPECT_EQ(4, d.GetInt(0, 0));
    EXPECT_EQ(zrDate(1, 3, 1998), d.GetDate(0, 1));
}

}  // namespace
