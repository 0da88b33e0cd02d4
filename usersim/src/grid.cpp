#include <gridkit/gridkit.h>
#include <usersim/grid.h>

namespace usersim {

namespace {
// More backspaces than any cell's text holds.
constexpr int kEraseCount = 300;
}  // namespace

void GridUser::ClickCell(long col, long row) const {
    SendMessage(Grid_, WM_LBUTTONDOWN, 0, gridkit::CellPoint(col, row));
    SendMessage(Grid_, WM_LBUTTONUP, 0, gridkit::CellPoint(col, row));
}

void GridUser::DoubleClickCell(long col, long row) const {
    ClickCell(col, row);
    SendMessage(Grid_, WM_LBUTTONDBLCLK, 0, gridkit::CellPoint(col, row));
    SendMessage(Grid_, WM_LBUTTONUP, 0, gridkit::CellPoint(col, row));
}

void GridUser::SelectBlock(long col, long row, long col2, long row2) const {
    ClickCell(col, row);
    bool shiftWasDown = GetKeyState(VK_SHIFT) < 0;
    zrwin::SetKeyDown(VK_SHIFT, true);
    ClickCell(col2, row2);
    zrwin::SetKeyDown(VK_SHIFT, shiftWasDown);
}

void GridUser::TypeIntoCell(long col, long row, const char* text) const {
    ClickCell(col, row);
    Type(text);
    PressKey(VK_RETURN);
}

void GridUser::ClearCell(long col, long row) const {
    ClickCell(col, row);
    PressKey(SS_VK_F2);
    for (int i = 0; i < kEraseCount; ++i) SendMessage(Grid_, WM_CHAR, '\b', 0);
    PressKey(VK_RETURN);
}

void GridUser::Type(const char* text) const {
    SetFocus(Grid_);
    zrwin::TypeText(Grid_, text);
}

void GridUser::PressKey(int virtKey) const { zrwin::PressKey(Grid_, virtKey); }

void GridUser::PressCtrlKey(int virtKey) const {
    bool ctrlWasDown = GetKeyState(VK_CONTROL) < 0;
    zrwin::SetKeyDown(VK_CONTROL, true);
    zrwin::PressKey(Grid_, virtKey);
    zrwin::SetKeyDown(VK_CONTROL, ctrlWasDown);
}

bool GridUser::PickListItem(long col, long row, const char* item) const {
    LRESULT index = SSComboBoxSendMessage(Grid_, col, row, CB_FINDSTRINGEXACT,
                                          static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(item));
    LRESULT count = SSComboBoxSendMessage(Grid_, col, row, CB_GETCOUNT, 0, 0);
    if (index < 0 || count <= 0) return false;
    ClickCell(col, row);
    PressKey(SS_VK_F2);
    for (LRESULT i = 0; i < count; ++i) PressKey(VK_UP);
    for (LRESULT i = 0; i < index; ++i) PressKey(VK_DOWN);
    PressKey(VK_RETURN);
    return true;
}

}  // namespace usersim
