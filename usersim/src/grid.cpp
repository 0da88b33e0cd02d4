/*
 * Drives a grid as a user would, by sending mouse and key messages to its window, and reads back
 * what its cells show. Clicking a cell is the base step: typing into, clearing or picking in a
 * cell clicks it first, then sends keys to the grid. Copying and pasting work on tab-separated
 * lines passed as strings, starting from the grid's own selection or active cell. Pasting builds
 * on the other steps, choosing one by cell type and counting the values refused.
 */
#include <gridkit/gridkit.h>
#include <usersim/grid.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace usersim {

namespace {
// More backspaces than any cell's text holds.
constexpr int kEraseCount = 300;
}  // namespace

void GridUser::ClickCell(long col, long row) const {
    SendMessage(Grid_, WM_LBUTTONDOWN, 0, gridkit::CellPoint(col, row));
    SendMessage(Grid_, WM_LBUTTONUP, 0, gridkit::CellPoint(col, row));
}

// Windows reports a double click as down, up, double-click, up, so a full single click has to come
// first.
void GridUser::DoubleClickCell(long col, long row) const {
    ClickCell(col, row);
    SendMessage(Grid_, WM_LBUTTONDBLCLK, 0, gridkit::CellPoint(col, row));
    SendMessage(Grid_, WM_LBUTTONUP, 0, gridkit::CellPoint(col, row));
}

void GridUser::SelectBlock(long col, long row, long col2, long row2) const {
    ClickCell(col, row);
    // The earlier Shift state is put back afterwards, so a key the caller was already holding
    // stays held.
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
    // Leaving before the first click means a missing item changes nothing in the cell.
    if (index < 0 || count <= 0) return false;
    ClickCell(col, row);
    PressKey(SS_VK_F2);
    // As many Ups as there are items reach the top from any current choice, then index Downs reach
    // the item. With 5 items and index 2, that is five Ups and two Downs, ending on the third
    // item.
    for (LRESULT i = 0; i < count; ++i) PressKey(VK_UP);
    for (LRESULT i = 0; i < index; ++i) PressKey(VK_DOWN);
    PressKey(VK_RETURN);
    return true;
}

void GridUser::ClickColumnHeader(long col) const {
    SendMessage(Grid_, WM_LBUTTONDOWN, 0, gridkit::CellPoint(col, 0));
    SendMessage(Grid_, WM_LBUTTONUP, 0, gridkit::CellPoint(col, 0));
}

void GridUser::ClickRowHeader(long row) const {
    SendMessage(Grid_, WM_LBUTTONDOWN, 0, gridkit::CellPoint(0, row));
    SendMessage(Grid_, WM_LBUTTONUP, 0, gridkit::CellPoint(0, row));
}

namespace {

std::string Shown(HWND h, long col, long row) {
    char buf[256] = {};
    SSGetData(h, col, row, buf);
    return buf;
}

// Turns "a\tb\r\n\tc\n" into {"a", "b"} and {"", "c"}. A final line break adds no extra row, an
// empty line gives a row with one empty cell, and empty text gives no rows.
std::vector<std::vector<std::string>> SplitRows(const std::string& text) {
    std::vector<std::vector<std::string>> rows;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::vector<std::string> cells;
        size_t start = 0;
        for (;;) {
            size_t tab = line.find('\t', start);
            cells.push_back(line.substr(start, tab == std::string::npos ? tab : tab - start));
            if (tab == std::string::npos) break;
            start = tab + 1;
        }
        rows.push_back(std::move(cells));
    }
    return rows;
}

}  // namespace

std::string GridUser::CopyText() const {
    ss_cellcoord ul{}, lr{};
    long c1, r1, c2, r2;
    // Without a selected block, the active cell is treated as a block of one. Sorting the corners
    // lets the loops run upwards whichever corner is larger.
    if (SSGetSelectBlock(Grid_, &ul, &lr)) {
        c1 = std::min(ul.Col, lr.Col), c2 = std::max(ul.Col, lr.Col);
        r1 = std::min(ul.Row, lr.Row), r2 = std::max(ul.Row, lr.Row);
    } else {
        SSGetActiveCell(Grid_, &c1, &r1);
        c2 = c1, r2 = r1;
    }
    std::string out;
    for (long r = r1; r <= r2; ++r) {
        if (SSIsRowHidden(Grid_, r)) continue;
        bool first = true;
        for (long c = c1; c <= c2; ++c) {
            if (SSIsColHidden(Grid_, c)) continue;
            // Tracking the first visible column, rather than testing c == c1, avoids a leading tab
            // when column c1 is hidden.
            if (!first) out += '\t';
            first = false;
            out += Shown(Grid_, c, r);
        }
        out += '\n';
    }
    return out;
}

// Returns how many values were refused; why may be null, receives only the first reason, and is
// left alone if nothing is refused. Values skipped for their position, a lock or a button cell
// don't count.
int GridUser::PasteText(const std::string& text, std::string* why) const {
    long col0 = 0, row0 = 0;
    SSGetActiveCell(Grid_, &col0, &row0);
    long cols = SSGetMaxCols(Grid_), rows = SSGetMaxRows(Grid_);
    bool protect = SSGetBool(Grid_, SSB_PROTECT) != 0;
    int refused = 0;
    auto refuse = [&](const std::string& reason) {
        if (refused++ == 0 && why) *why = reason;
    };
    std::vector<std::vector<std::string>> values = SplitRows(text);
    for (size_t dr = 0; dr < values.size(); ++dr) {
        for (size_t dc = 0; dc < values[dr].size(); ++dc) {
            long col = col0 + static_cast<long>(dc), row = row0 + static_cast<long>(dr);
            const std::string& v = values[dr][dc];
            // A value aimed at a hidden cell is dropped, not moved to the next visible one. With
            // the active cell in column 3 of 5, the fourth value of a line falls on column 6 and
            // is skipped.
            if (col > cols || row > rows || SSIsColHidden(Grid_, col) || SSIsRowHidden(Grid_, row))
                continue;
            if (protect && SSGetLock(Grid_, col, row)) continue;
            ss_celltype t{};
            SSGetCellType(Grid_, col, row, &t);
            if (t.Type == SS_TYPE_BUTTON) continue;
            if (t.Type == SS_TYPE_CHECKBOX) {
                if (v != "0" && v != "1") {
                    refuse("a check box takes 1 or 0");
                } else if (Shown(Grid_, col, row) != v) {
                    ClickCell(col, row);
                }
                continue;
            }
            if (t.Type == SS_TYPE_COMBOBOX) {
                if (!PickListItem(col, row, v.c_str()))
                    refuse("no choice \"" + v + "\" in the list");
                continue;
            }
            if (Shown(Grid_, col, row) == v) continue;
            if (v.empty()) {
                ClearCell(col, row);
                continue;
            }
            ClickCell(col, row);
            Type(v.c_str());
            char problem[256] = {};
            // A problem may show while typing or only once Return commits the entry, so the grid
            // is asked at both points. Return is skipped if the first check already finds one.
            if (!SSGetEditProblem(Grid_, problem, sizeof problem)) {
                PressKey(VK_RETURN);
                SSGetEditProblem(Grid_, problem, sizeof problem);
            }
            if (*problem) {
                PressKey(VK_ESCAPE);
                refuse(problem);
            }
        }
    }
    return refused;
}

}  // namespace usersim
