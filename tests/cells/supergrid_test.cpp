#include <vector>

#include "gridharness.h"

namespace {

using gridtest::GridDialogTest;

struct SuperRecord {
    zrSuperSpreadTransferBuffer* Buffers;
};

// The application sets whether real-number cells need a value.
class TRequiringSpread : public zrSuperSpread {
  public:
    using zrSuperSpread::zrSuperSpread;
    void SetCellValueRequired(bool required) { CellValueRequired = required; }
};

// A dialog that records message 59 from its grid.
class TParentDialog : public TDialog {
  public:
    using TDialog::TDialog;
    std::vector<ss_cellcoord> Forwarded;
    long OwnerEdit(unsigned int, long lParam) {
        Forwarded.push_back(*reinterpret_cast<ss_cellcoord*>(lParam));
        return 0;
    }
    DECLARE_RESPONSE_TABLE(TParentDialog);
};

DEFINE_RESPONSE_TABLE1(TParentDialog, TDialog)
    EV_MESSAGE(59, OwnerEdit),
END_RESPONSE_TABLE;

CharStarArray Items() {
    CharStarArray list;
    for (const char* s : {"Alpha", "Beta", "Gamma"}) list.AddString(s, -1);
    return list;
}

class SuperGridTest : public GridDialogTest {
  protected:
    SuperGridTest() : Grid(new TRequiringSpread(&Dialog, 101)) {}

    // One row holding every kind, in columns 1 to 7.
    void FillEveryKind() {
        Buffer.AllocateArrays(1, 7);
        Buffer.SetInt(0, 0, 42);
        Buffer.SetCheckBox(0, 1, 1);
        Buffer.SetDouble(0, 2, 2.5);
        Buffer.SetDate(0, 3, zrDate(4, 7, 1998));
        Buffer.SetText(0, 4, "hello");
        Buffer.SetButton(0, 5, "Go");
        Buffer.SetCombo(0, 6, Items(), "Beta");
    }
    static short TypeCode(HWND h, long col, long row) {
        SS_CELLTYPE t{};
        SSGetCellType(h, col, row, &t);
        return t.Type;
    }

    TParentDialog Dialog{nullptr, "GRIDDLG"};
    TRequiringSpread* Grid;
    zrSuperSpreadTransferBuffer Buffer;
    SuperRecord Record{&Buffer};
};

TEST_F(SuperGridTest, Transfer_everyKindBothWays) {
    FillEveryKind();
    EXPECT_EQ(IDOK, Run(Dialog, &Record, [&](TDialog& d, const usersim::GridUser&) {
                  HWND h = d.GetDlgItem(101);
                  const short codes[] = {SS_TYPE_INTEGER, SS_TYPE_CHECKBOX, SS_TYPE_FLOAT,
                                         SS_TYPE_DATE,    SS_TYPE_EDIT,     SS_TYPE_BUTTON,
                                         SS_TYPE_COMBOBOX};
                  const char* shown[] = {"42", "1", "2.5", "07/04/1998", "hello", "Go", "Beta"};
                  for (long c = 1; c <= 7; ++c) {
                      SCOPED_TRACE(c);
                      EXPECT_EQ(codes[c - 1], TypeCode(h, c, 1));
                      EXPECT_EQ(shown[c - 1], Data(h, c, 1));
                  }
              }));
    EXPECT_EQ(42, Buffer.GetInt(0, 0));
    EXPECT_EQ(1, Buffer.GetInt(0, 1));
    EXPECT_DOUBLE_EQ(2.5, Buffer.GetDouble(0, 2));
    EXPECT_EQ(zrDate(4, 7, 1998), Buffer.GetDate(0, 3));
    EXPECT_STREQ("hello", Buffer.GetText(0, 4));
    EXPECT_STREQ("Go", Buffer.GetText(0, 5));
    EXPECT_STREQ("1Alpha\tBeta\tGamma", Buffer.GetText(0, 6));
}

TEST_F(SuperGridTest, Transfer_missingValuesLeaveCellsEmptyButTyped) {
    Buffer.AllocateArrays(1, 4);
    Buffer.SetInt(0, 0, -999);
    Buffer.SetInt(0, 1, -998);
    Buffer.SetDouble(0, 2, -999.0);
    Buffer.SetText(0, 3, nullptr);
    Run(Dialog, &Record, [&](TDialog& d, const usersim::GridUser&) {
        HWND h = d.GetDlgItem(101);
        EXPECT_EQ(SS_TYPE_INTEGER, TypeCode(h, 1, 1));
        EXPECT_EQ("", Data(h, 1, 1));
        EXPECT_EQ("", Data(h, 2, 1));  // -998 lies outside the type's 0 to 100
        EXPECT_EQ(SS_TYPE_FLOAT, TypeCode(h, 3, 1));
        EXPECT_EQ("", Data(h, 3, 1));
    });
    EXPECT_EQ(-999, Buffer.GetInt(0, 0));
    EXPECT_DOUBLE_EQ(-999.0, Buffer.GetDouble(0, 2));
    EXPECT_EQ(nullptr, Buffer.GetText(0, 3));
}

TEST_F(SuperGridTest, UserEdits_readBackPerKind) {
    FillEveryKind();
    Run(Dialog, &Record, [&](TDialog&, const usersim::GridUser& user) {
        user.TypeIntoCell(1, 1, "77");
        user.ToggleCheckBox(2, 1);
        user.ClearCell(3, 1);
        user.ClearCell(4, 1);
        user.ClearCell(5, 1);
        EXPECT_TRUE(user.PickListItem(7, 1, "Gamma"));
    });
    EXPECT_EQ(77, Buffer.GetInt(0, 0));
    EXPECT_EQ(0, Buffer.GetInt(0, 1));
    EXPECT_DOUBLE_EQ(-999.0, Buffer.GetDouble(0, 2));
    EXPECT_EQ(zrDate(4, 7, 1998), Buffer.GetDate(0, 3));  // an emptied date keeps its value
    EXPECT_STREQ("hello", Buffer.GetText(0, 4));          // and so does an emptied text
    EXPECT_STREQ("2Alpha\tBeta\tGamma", Buffer.GetText(0, 6));
    EXPECT_TRUE(Buffer.HasChanged);
}

TEST_F(SuperGridTest, UserEdits_newRowsSeededFromDefaults) {
    Buffer.AllocateArrays(2, 2);
    Buffer.SetInt(-1, 0, 5);
    Buffer.SetCombo(-1, 1, "0Yes\tNo");
    Buffer.AllocateArrays(2, 2);
    Run(Dialog, &Record, [&](TDialog& d, const usersim::GridUser& user) {
        user.ClickCell(1, 2);
        user.PressCtrlKey(VK_INSERT);
        EXPECT_EQ(3, SSGetMaxRows(d.GetDlgItem(101)));
        user.TypeIntoCell(1, 1, "9");
    });
    ASSERT_EQ(3, Buffer.NumRows);
    EXPECT_EQ(9, Buffer.GetInt(0, 0));
    EXPECT_EQ(5, Buffer.GetInt(1, 0));  // the inserted row holds nothing: its default stays
    EXPECT_EQ(5, Buffer.GetInt(2, 0));
    EXPECT_STREQ("/Yes\tNo", Buffer.GetText(1, 1));  // an empty list cell has no selection
    EXPECT_STREQ("0Yes\tNo", Buffer.GetText(2, 1));
}

TEST_F(SuperGridTest, SetFloat_decimalsAndMissingBand) {
    struct Case {
        double Value;
        bool Shown;
        short Decimals;
    } cases[] = {{3.14159265, true, 6}, {1234.5, true, 1},     {12345.6789, true, 2},
                 {0.00012, true, 5},    {0.00000025, true, 8}, {7, true, 0},
                 {100, true, 0},        {1000000, true, 0},    {0, true, 0},
                 {-999, false, 0},      {-995, false, 0},      {-989.9, false, 1},
                 {-989.8, true, 1},     {-999.2, true, 1}};
    Buffer.AllocateArrays(1, 1);
    Run(Dialog, &Record, [&](TDialog& d, const usersim::GridUser&) {
        HWND h = d.GetDlgItem(101);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.Value);
            SSSetData(h, 1, 1, "");
            EXPECT_EQ(c.Shown, Grid->SetFloat(1, 1, c.Value));
            SS_CELLTYPE t{};
            SSGetCellType(h, 1, 1, &t);
            EXPECT_EQ(SS_TYPE_FLOAT, t.Type);
            EXPECT_EQ(c.Decimals, t.Right);
            double v = 0;
            EXPECT_EQ(c.Shown, SSGetFloat(h, 1, 1, &v) != 0);
            if (c.Shown) {
                EXPECT_DOUBLE_EQ(c.Value, v);
            }
        }
    });
}

TEST_F(SuperGridTest, Edit_realCellWithAndWithoutRequiredValue) {
    for (bool required : {false, true}) {
        SCOPED_TRACE(required);
        TDialog dlg(nullptr, "GRIDDLG");
        auto* grid = new TRequiringSpread(&dlg, 101);
        grid->SetCellValueRequired(required);
        zrSuperSpreadTransferBuffer buffer;
        buffer.AllocateArrays(1, 2);
        buffer.SetDouble(0, 0, 1.0);
        buffer.SetDouble(0, 1, 8.0);
        SuperRecord record{&buffer};
        Run(dlg, &record, [&](TDialog& d, const usersim::GridUser& user) {
            HWND h = d.GetDlgItem(101);
            user.ClickCell(1, 1);
            user.Type("2");
            EXPECT_EQ(SS_TYPE_EDIT, TypeCode(h, 1, 1));  // plain text while edited
            EXPECT_FALSE(SSGetBool(h, SSB_REDRAW));
            user.Type(".5");
            user.PressKey(VK_RETURN);
            EXPECT_EQ(SS_TYPE_FLOAT, TypeCode(h, 1, 1));
            EXPECT_EQ("2.5", Data(h, 1, 1));
            EXPECT_TRUE(SSGetBool(h, SSB_REDRAW));
            EXPECT_TRUE(zrwin::UpdateErases(h));
            user.ClearCell(2, 1);
            EXPECT_EQ(required ? "0" : "", Data(h, 2, 1));
            EXPECT_EQ(required ? SS_TYPE_FLOAT : SS_TYPE_EDIT, TypeCode(h, 2, 1));
        });
        EXPECT_DOUBLE_EQ(2.5, buffer.GetDouble(0, 0));
        EXPECT_DOUBLE_EQ(required ? 0.0 : -999.0, buffer.GetDouble(0, 1));
    }
}

TEST_F(SuperGridTest, Edit_openedAndLeftKeepsWholeValue) {
    Buffer.AllocateArrays(1, 1);
    Buffer.SetDouble(0, 0, 12345.6789);
    Run(Dialog, &Record, [&](TDialog& d, const usersim::GridUser& user) {
        user.ClickCell(1, 1);
        user.PressKey(SS_VK_F2);
        user.PressKey(VK_RETURN);
        EXPECT_EQ("12345.68", Data(d.GetDlgItem(101), 1, 1));
    });
    EXPECT_DOUBLE_EQ(12345.6789, Buffer.GetDouble(0, 0));
}

TEST_F(SuperGridTest, Edit_formulaReformattedAndUnreadableLeftAlone) {
    Buffer.AllocateArrays(1, 3);
    Buffer.SetDouble(0, 0, 1.0);
    Buffer.SetDouble(0, 1, 0.0);
    Buffer.SetDouble(0, 2, 0.0);
    Run(Dialog, &Record, [&](TDialog& d, const usersim::GridUser& user) {
        HWND h = d.GetDlgItem(101);
        user.TypeIntoCell(2, 1, "=A1*10");
        EXPECT_EQ("10", Data(h, 2, 1));
        user.TypeIntoCell(1, 1, "1.25");
        EXPECT_EQ("12.5", Data(h, 2, 1));
        user.TypeIntoCell(3, 1, "=A1/0");
        EXPECT_EQ(4, SSGetFormulaLen(h, 3, 1));
        EXPECT_EQ("", Data(h, 3, 1));
        user.TypeIntoCell(1, 1, "3");
        EXPECT_EQ("30", Data(h, 2, 1));
    });
    EXPECT_DOUBLE_EQ(30.0, Buffer.GetDouble(0, 1));
    EXPECT_DOUBLE_EQ(-999.0, Buffer.GetDouble(0, 2));
}

TEST_F(SuperGridTest, StartEdit_ownerEditedCellForwardedToParent) {
    Buffer.AllocateArrays(1, 2);
    Buffer.SetText(0, 0, "owner");
    Buffer.SetInt(0, 1, 3);
    Run(Dialog, &Record, [&](TDialog& d, const usersim::GridUser& user) {
        HWND h = d.GetDlgItem(101);
        SS_CELLTYPE t;
        SSSetTypeOwnerEdit(h, &t, 0, 60);
        SSSetCellType(h, 1, 1, &t);
        user.TypeIntoCell(1, 1, "x");
        user.TypeIntoCell(2, 1, "4");
    });
    ASSERT_EQ(1u, Dialog.Forwarded.size());
    EXPECT_EQ(1, Dialog.Forwarded[0].Col);
    EXPECT_EQ(1, Dialog.Forwarded[0].Row);
    EXPECT_STREQ("x", Buffer.GetText(0, 0));
    EXPECT_EQ(4, Buffer.GetInt(0, 1));
}

TEST_F(SuperGridTest, Transfer_noBufferStillGivesPointerSize) {
    SuperRecord none{nullptr};
    EXPECT_EQ(sizeof(void*), Grid->Transfer(&none, tdSetData));
    EXPECT_EQ(sizeof(void*), Grid->Transfer(nullptr, tdGetData));
    zrSuperSpreadTransferBuffer sets[2];
    sets[1].AllocateArrays(1, 1);
    sets[1].SetText(0, 0, "second");
    SuperRecord two{sets};
    Grid->SetActiveSet(1);
    Run(Dialog, &two, [&](TDialog& d, const usersim::GridUser&) {
        EXPECT_EQ("second", Data(d.GetDlgItem(101), 1, 1));
    });
}

}  // namespace
