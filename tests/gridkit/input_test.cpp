#include <usersim/grid.h>

#include <string>
#include <vector>

#include "kitfixture.h"

namespace {

using kittest::KitTest;

class InputTest : public KitTest {
  protected:
    void SetUp() override {
        KitTest::SetUp();
        Shape(3, 3);
    }
    usersim::GridUser User() const { return usersim::GridUser(H); }
};

const std::vector<UINT> kEditCycle = {SSN_EDITMODEON, SSN_EDITMODEOFF, SSN_DATACHANGE};

TEST_F(InputTest, Typing_editCycleSendsNotificationsInOrder) {
    User().TypeIntoCell(2, 3, "hello");
    EXPECT_EQ("hello", Data(2, 3));
    EXPECT_EQ(kEditCycle, Grid->Messages());
    ASSERT_FALSE(Grid->Seen.empty());
    EXPECT_EQ(2, Grid->Seen.back().Col);
    EXPECT_EQ(3, Grid->Seen.back().Row);
    long col = 0, row = 0;
    SSGetActiveCell(H, &col, &row);
    EXPECT_EQ(2, col);
    EXPECT_EQ(3, row);
    EXPECT_FALSE(SSGetEditMode(H));
}

TEST_F(InputTest, Typing_editModeDuringEditAndKeysReported) {
    User().ClickCell(1, 1);
    User().Type("ab");
    EXPECT_TRUE(SSGetEditMode(H));
    EXPECT_EQ("", Data(1, 1));  // stored only when the cell is left
    User().ClickCell(2, 1);     // leaving by clicking another cell
    EXPECT_FALSE(SSGetEditMode(H));
    EXPECT_EQ("ab", Data(1, 1));
    Grid->Seen.clear();
    User().PressKey(VK_INSERT);
    ASSERT_EQ(1u, Grid->Seen.size());
    EXPECT_EQ(SSN_KEYDOWN, Grid->Seen[0].Msg);
    EXPECT_EQ(VK_INSERT, Grid->Seen[0].Key);
}

TEST_F(InputTest, Typing_escapeRestoresAndNoChangeWithoutTyping) {
    SSSetData(H, 1, 1, "old");
    User().ClickCell(1, 1);
    User().Type("new");
    User().PressKey(VK_ESCAPE);
    EXPECT_EQ("old", Data(1, 1));
    EXPECT_EQ((std::vector<UINT>{SSN_EDITMODEON, SSN_EDITMODEOFF}), Grid->Messages());
    Grid->Seen.clear();
    User().PressKey(SS_VK_F2);
    User().PressKey(VK_RETURN);
    EXPECT_EQ("old", Data(1, 1));
    EXPECT_EQ((std::vector<UINT>{SSN_EDITMODEON, SSN_EDITMODEOFF}), Grid->Messages());
}

TEST_F(InputTest, Typing_handlerRetypesBeforeTextIsStored) {
    FloatType(1, 1, 2, -100, 100);
    SSSetFloat(H, 1, 1, 5);
    Grid->RetypeOnEdit = true;
    User().TypeIntoCell(1, 1, "abc");
    SS_CELLTYPE t;
    SSGetCellType(H, 1, 1, &t);
    EXPECT_EQ(SS_TYPE_EDIT, t.Type);
    EXPECT_EQ("abc", Data(1, 1));
}

TEST_F(InputTest, Typing_refusedTextKeepsCellAndFormulaTyped) {
    FloatType(1, 1, 1, -10, 10);
    SSSetFloat(H, 1, 1, 5);
    User().TypeIntoCell(1, 1, "99");
    EXPECT_EQ("5.0", Data(1, 1));
    User().TypeIntoCell(2, 1, "=A1*3");
    EXPECT_EQ(4, SSGetFormulaLen(H, 2, 1));
    EXPECT_EQ("15", Data(2, 1));
    User().ClearCell(1, 1);
    EXPECT_EQ("", Data(1, 1));
    EXPECT_EQ("0", Data(2, 1));  // recalculated after the user's edit
}

TEST_F(InputTest, Typing_lockedAndHiddenCellsRefuseEditing) {
    SSSetLock(H, 1, 1, TRUE);
    SSShowRow(H, 2, FALSE);
    User().TypeIntoCell(1, 1, "x");
    User().TypeIntoCell(1, 2, "y");
    EXPECT_EQ("", Data(1, 1));
    EXPECT_EQ("", Data(1, 2));
    EXPECT_TRUE(Grid->Messages().empty());
    SSSetBool(H, SSB_PROTECT, FALSE);
    User().TypeIntoCell(1, 1, "x");
    EXPECT_EQ("x", Data(1, 1));
}

TEST_F(InputTest, Selection_clickShiftClickAndClear) {
    ss_cellcoord ul, lr;
    EXPECT_FALSE(SSGetSelectBlock(H, &ul, &lr));
    EXPECT_EQ(-1, ul.Row);
    EXPECT_EQ(-1, lr.Row);
    User().SelectBlock(2, 3, 1, 2);
    ASSERT_TRUE(SSGetSelectBlock(H, &ul, &lr));
    EXPECT_EQ(1, ul.Col);
    EXPECT_EQ(2, ul.Row);
    EXPECT_EQ(2, lr.Col);
    EXPECT_EQ(3, lr.Row);
    EXPECT_GE(GetKeyState(VK_SHIFT), 0);
    User().ClickCell(1, 1);
    EXPECT_FALSE(SSGetSelectBlock(H, &ul, &lr));
}

TEST_F(InputTest, List_userPicksItemByText) {
    SS_CELLTYPE t;
    SSSetTypeComboBox(H, &t, 0, "Alpha\tBeta\tGamma");
    SSSetCellType(H, 2, 2, &t);
    SSComboBoxSendMessage(H, 2, 2, CB_SETCURSEL, 0, 0);
    EXPECT_TRUE(User().PickListItem(2, 2, "Gamma"));
    EXPECT_EQ(2, SSComboBoxSendMessage(H, 2, 2, CB_GETCURSEL, 0, 0));
    EXPECT_EQ(kEditCycle, Grid->Messages());
    EXPECT_FALSE(User().PickListItem(2, 2, "Delta"));
    Grid->Seen.clear();
    SSComboBoxSendMessage(H, 2, 2, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    EXPECT_TRUE(User().PickListItem(2, 2, "Alpha"));
    EXPECT_EQ("Alpha", Data(2, 2));
}

TEST_F(InputTest, CheckBox_clickToggles) {
    SS_CELLTYPE t;
    SSSetTypeCheckBox(H, &t, 0x300, nullptr, nullptr, 0, nullptr, 0, nullptr, 0, nullptr, 0,
                      nullptr, 0, nullptr, 0);
    SSSetCellType(H, 3, 1, &t);
    long v = -1;
    User().ToggleCheckBox(3, 1);
    EXPECT_TRUE(SSGetInteger(H, 3, 1, &v));
    EXPECT_EQ(1, v);
    User().PressKey(SS_VK_SPACE);
    SSGetInteger(H, 3, 1, &v);
    EXPECT_EQ(0, v);
    EXPECT_EQ((std::vector<UINT>{SSN_DATACHANGE, SSN_DATACHANGE}), Grid->Messages());
}

TEST_F(InputTest, Keys_arrowsMoveActiveCellWithinGrid) {
    User().ClickCell(1, 1);
    User().PressKey(VK_LEFT);
    User().PressKey(VK_DOWN);
    User().PressKey(VK_DOWN);
    User().PressKey(VK_DOWN);
    long col = 0, row = 0;
    SSGetActiveCell(H, &col, &row);
    EXPECT_EQ(1, col);
    EXPECT_EQ(3, row);
}

}  // namespace
