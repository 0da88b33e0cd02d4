// The grid window's procedure: what a user's clicks, typing and keys do, and
// the notifications they send to the grid's own window.
#include <algorithm>
#include <cctype>

#include "celltext.h"
#include "gridstate.h"

using namespace gridkit_detail;

namespace {

constexpr const char* kClassName = "va32Spread25";

// Sends a notification to the grid's own window and gives the grid back,
// or null when the window went away while it was handled.
Grid* Notify(HWND h, UINT code, long col, long row) {
    ss_cellcoord coord{col, row};
    SendMessage(h, code, static_cast<WPARAM>(GetDlgCtrlID(h)), reinterpret_cast<LPARAM>(&coord));
    return GridOf(h);
}

bool Editable(Grid& g, long col, long row) {
    if (!g.InGrid(col, row)) return false;
    if (g.RowHidden[static_cast<size_t>(row)] || g.ColHidden[static_cast<size_t>(col)])
        return false;
    Cell& c = g.At(col, row);
    return !(c.Locked && g.Options[SSB_PROTECT]);
}

void Toggle(HWND h, Grid& g, long col, long row) {
    Cell& c = g.At(col, row);
    bool checked = c.Has && c.Num != 0;
    PutInteger(g, c, checked ? 0 : 1);
    Changed(g);
    Notify(h, SSN_DATACHANGE, col, row);
}

bool BeginEdit(HWND h, bool keepText) {
    Grid* g = GridOf(h);
    if (!g) return false;
    if (g->Editing) return true;
    long col = g->ActiveCol, row = g->ActiveRow;
    if (!Editable(*g, col, row)) return false;
    short kind = g->Kind(g->At(col, row));
    if (kind == SS_TYPE_BUTTON || kind == SS_TYPE_CHECKBOX) return false;
    g->EditType = g->TypeOf(g->At(col, row));
    g->EditType.Rec.Text = g->EditType.Text.c_str();
    g->Editing = true;
    g->EditCol = col;
    g->EditRow = row;
    g = Notify(h, SSN_EDITMODEON, col, row);
    if (!g || !g->Editing) return false;
    if (!g->InGrid(col, row)) {
        g->Editing = false;
        return false;
    }
    Cell& c = g->At(col, row);
    g->EditSnapshot = c;
    g->EditSel = c.Sel;
    g->EditDirty = false;
    if (!keepText)
        g->EditText.clear();
    else if (!c.Formula.empty())
        g->EditText = "=" + c.Formula;
    else
        g->EditText = Shown(*g, c);
    g->EditCaret = g->EditAnchor = g->EditText.size();
    g->EditInPlace = keepText;
    g->EditProblem.clear();
    Changed(*g);
    return true;
}

// Ends the edit in progress, storing the text when `keep`. A person's entry
// (`checked`) that the cell's type would not take keeps the edit open with
// the reason, and false is returned; the program's own calls end it as the
// kit always did.
bool EndEdit(HWND h, bool keep, bool checked = false) {
    Grid* g = GridOf(h);
    if (!g || !g->Editing) return true;
    long col = g->EditCol, row = g->EditRow;
    if (!g->InGrid(col, row)) {
        g->Editing = false;
        return true;
    }
    Cell& c = g->At(col, row);
    bool dirty = keep && g->EditDirty;
    bool list = g->Kind(c) == SS_TYPE_COMBOBOX;
    if (dirty && checked && !list) {
        std::string problem = EntryProblem(g->EditType.Rec, g->EditText);
        if (!problem.empty()) {
            g->EditProblem = problem;
            Changed(*g);
            return false;
        }
    }
    g->Editing = false;
    g->EditProblem.clear();
    if (!keep) {
        c = g->EditSnapshot;
    } else if (dirty && list) {
        c.Sel = g->EditSel;
    } else if (dirty) {
        std::string text = g->EditText;
        if (!text.empty() && text[0] == '=') {
            c.Formula = text.substr(1);
            ReCalc(*g);
        } else {
            Cell before = c;
            c.Formula.clear();
            if (!PutText(*g, c, text)) c = std::move(before);
            if (g->Options[SSB_AUTOCALC]) ReCalc(*g);
        }
    }
    Changed(*g);
    g = Notify(h, SSN_EDITMODEOFF, col, row);
    if (g && dirty) Notify(h, SSN_DATACHANGE, col, row);
    return true;
}

bool Shown(const Grid& g, long col, long row) {
    return !g.RowHidden[static_cast<size_t>(row)] && !g.ColHidden[static_cast<size_t>(col)];
}

// Makes (col, row) active, stepping on in the direction of travel past
// hidden rows and columns, or back when there is nothing shown beyond.
void Activate(Grid& g, long col, long row, long dc, long dr) {
    col = std::clamp(col, 1L, g.Cols);
    row = std::clamp(row, 1L, g.Rows);
    auto step = [](long at, long d, long n, const std::vector<char>& hidden) {
        long dir = d != 0 ? (d > 0 ? 1 : -1) : 1;
        for (long k = at; k >= 1 && k <= n; k += dir)
            if (!hidden[static_cast<size_t>(k)]) return k;
        for (long k = at; k >= 1 && k <= n; k -= dir)
            if (!hidden[static_cast<size_t>(k)]) return k;
        return at;
    };
    g.ActiveCol = step(col, dc, g.Cols, g.ColHidden);
    g.ActiveRow = step(row, dr, g.Rows, g.RowHidden);
    g.HasBlock = false;
    Changed(g);
}

bool MoveActive(HWND h, long dc, long dr) {
    if (!EndEdit(h, true, true)) return false;
    Grid* g = GridOf(h);
    if (!g || g->Cols == 0 || g->Rows == 0) return false;
    Activate(*g, g->ActiveCol + dc, g->ActiveRow + dr, dc, dr);
    return true;
}

// Tab: the next shown cell in reading order (Shift+Tab the one before) when
// the grid takes Tab (SSB_PROCESSTAB). False when the grid does not take it
// or there is no such cell: the screen then moves the focus out of the grid.
bool TabMove(HWND h, bool back) {
    if (!EndEdit(h, true, true)) return true;
    Grid* g = GridOf(h);
    if (!g || g->Cols == 0 || g->Rows == 0 || !g->Options[SSB_PROCESSTAB]) return false;
    long n = g->Cols * g->Rows;
    long at = (g->ActiveRow - 1) * g->Cols + (g->ActiveCol - 1);
    for (long i = at + (back ? -1 : 1); i >= 0 && i < n; i += back ? -1 : 1) {
        long col = i % g->Cols + 1, row = i / g->Cols + 1;
        if (Shown(*g, col, row)) {
            g->ActiveCol = col;
            g->ActiveRow = row;
            g->HasBlock = false;
            Changed(*g);
            return true;
        }
    }
    return false;
}

// Selects the next list item (after the current one, wrapping) that starts
// with ch.
void SelectByLetter(Grid& g, char ch) {
    const TypeRec& t = g.TypeOf(g.At(g.EditCol, g.EditRow));
    int count = static_cast<int>(t.Items.size());
    for (int k = 1; k <= count; ++k) {
        int i = ((g.EditSel < 0 ? -1 : g.EditSel) + k) % count;
        const std::string& item = t.Items[static_cast<size_t>(i)];
        if (!item.empty() && std::tolower(static_cast<unsigned char>(item[0])) ==
                                 std::tolower(static_cast<unsigned char>(ch))) {
            if (i != g.EditSel) g.EditDirty = true;
            g.EditSel = i;
            return;
        }
    }
}

// Removes the selected text of the edit; false when nothing was selected.
bool EraseSelection(Grid& g) {
    if (g.EditCaret == g.EditAnchor) return false;
    size_t a = std::min(g.EditCaret, g.EditAnchor), b = std::max(g.EditCaret, g.EditAnchor);
    g.EditText.erase(a, b - a);
    g.EditCaret = g.EditAnchor = a;
    return true;
}

void TypeChar(Grid& g, char ch) {
    Cell& c = g.At(g.EditCol, g.EditRow);
    const ss_celltype& t = g.TypeOf(c).Rec;
    if (t.Type == SS_TYPE_COMBOBOX) {
        SelectByLetter(g, ch);
        return;
    }
    unsigned char u = static_cast<unsigned char>(ch);
    bool isText = t.Type == SS_TYPE_EDIT || t.Type == SS_TYPE_OWNEREDIT;
    if (isText) {
        if (t.CharSet == 1 && !std::isalpha(u)) return;
        if (t.CharSet == 2 && !std::isdigit(u)) return;
        if (t.CharCase == 0) ch = static_cast<char>(std::tolower(u));
        if (t.CharCase == 2) ch = static_cast<char>(std::toupper(u));
    }
    size_t limit = isText && t.MaxLength >= 0 ? static_cast<size_t>(t.MaxLength) : 255;
    std::string text = g.EditText;
    size_t a = std::min(g.EditCaret, g.EditAnchor), b = std::max(g.EditCaret, g.EditAnchor);
    text.replace(a, b - a, 1, ch);
    if (text.size() > limit) return;
    if (!CouldBecome(g.EditType.Rec, text)) {
        // Nothing typed; the person is told what the cell takes.
        g.EditProblem = EntryProblem(g.EditType.Rec, "?");
        Changed(g);
        return;
    }
    g.EditText = std::move(text);
    g.EditCaret = g.EditAnchor = a + 1;
    g.EditDirty = true;
    g.EditProblem.clear();
    Changed(g);
}

// Backspace (forward false) or Delete in the edit.
void EraseChar(Grid& g, bool forward) {
    if (g.Kind(g.At(g.EditCol, g.EditRow)) == SS_TYPE_COMBOBOX) return;
    if (!EraseSelection(g)) {
        if (forward && g.EditCaret < g.EditText.size()) {
            g.EditText.erase(g.EditCaret, 1);
        } else if (!forward && g.EditCaret > 0) {
            g.EditText.erase(--g.EditCaret, 1);
        } else {
            return;
        }
        g.EditAnchor = g.EditCaret;
    }
    g.EditDirty = true;
    g.EditProblem.clear();
    Changed(g);
}

// Moves the caret of the edit; Shift keeps the selection's other end.
void MoveCaret(Grid& g, size_t to) {
    g.EditCaret = std::min(to, g.EditText.size());
    if (GetKeyState(VK_SHIFT) >= 0) g.EditAnchor = g.EditCaret;
    Changed(g);
}

void UserChar(HWND h, char ch) {
    Grid* g = GridOf(h);
    if (!g) return;
    unsigned char u = static_cast<unsigned char>(ch);
    if (ch == '\r') {
        EndEdit(h, true, true);
        return;
    }
    if (ch == '\t') {
        TabMove(h, GetKeyState(VK_SHIFT) < 0);
        return;
    }
    if (ch == 0x1B) {
        EndEdit(h, false);
        return;
    }
    if (ch == '\b') {
        if (g->Editing) EraseChar(*g, false);
        return;
    }
    if (u < 0x20 || u == 0x7F) return;
    if (!g->Editing && !BeginEdit(h, false)) return;
    g = GridOf(h);
    if (g && g->Editing) TypeChar(*g, ch);
}

bool IsListEdit(Grid& g) {
    return g.Editing && g.InGrid(g.EditCol, g.EditRow) &&
           g.Kind(g.At(g.EditCol, g.EditRow)) == SS_TYPE_COMBOBOX;
}

// A key that moves the caret of a text being edited; false for the others.
bool CaretKey(Grid& g, int vk) {
    if (!g.Editing || IsListEdit(g)) return false;
    switch (vk) {
        case VK_HOME:
            MoveCaret(g, 0);
            return true;
        case VK_END:
            MoveCaret(g, g.EditText.size());
            return true;
        case VK_DELETE:
            EraseChar(g, true);
            return true;
        case VK_LEFT:
        case VK_RIGHT:
            if (g.Options[SSB_ARROWSEXITEDIT] && !g.EditInPlace) return false;
            if (vk == VK_LEFT)
                MoveCaret(g, g.EditCaret > 0 ? g.EditCaret - 1 : 0);
            else
                MoveCaret(g, g.EditCaret + 1);
            return true;
        default:
            return false;
    }
}

// Home, End, Page Up and Page Down outside an edit; with Control, Home and
// End go to the first and the last cell.
bool JumpKey(HWND h, Grid& g, int vk) {
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    long col = g.ActiveCol, row = g.ActiveRow, dc = 0, dr = 0;
    switch (vk) {
        case VK_HOME:
            col = 1, dc = 1;
            if (ctrl) row = 1, dr = 1;
            break;
        case VK_END:
            col = g.Cols, dc = -1;
            if (ctrl) row = g.Rows, dr = -1;
            break;
        case VK_PRIOR:
            row -= std::max(1L, g.PageRows), dr = -1;
            break;
        case VK_NEXT:
            row += std::max(1L, g.PageRows), dr = 1;
            break;
        default:
            return false;
    }
    if (g.Editing && !EndEdit(h, true, true)) return true;
    Grid* now = GridOf(h);
    if (now && now->Cols > 0 && now->Rows > 0) Activate(*now, col, row, dc, dr);
    return true;
}

LRESULT UserKey(HWND h, int vk) {
    SendMessage(h, SSN_KEYDOWN, static_cast<WPARAM>(GetDlgCtrlID(h)), static_cast<LPARAM>(vk));
    Grid* g = GridOf(h);
    if (!g) return 0;
    bool listEdit = IsListEdit(*g);
    if (CaretKey(*g, vk)) return 1;
    switch (vk) {
        case VK_RETURN:
            EndEdit(h, true, true);
            break;
        case VK_TAB:
            if (GetKeyState(VK_CONTROL) < 0) return EndEdit(h, true, true) ? 0 : 1;
            return TabMove(h, GetKeyState(VK_SHIFT) < 0) ? 1 : 0;
        case VK_ESCAPE:
            EndEdit(h, false);
            break;
        case SS_VK_F2:
            BeginEdit(h, true);
            break;
        case SS_VK_SPACE:
            if (!g->Editing && Editable(*g, g->ActiveCol, g->ActiveRow) &&
                g->Kind(g->At(g->ActiveCol, g->ActiveRow)) == SS_TYPE_CHECKBOX)
                Toggle(h, *g, g->ActiveCol, g->ActiveRow);
            break;
        case VK_HOME:
        case VK_END:
        case VK_PRIOR:
        case VK_NEXT:
            JumpKey(h, *g, vk);
            break;
        case VK_UP:
        case VK_DOWN:
            if (listEdit) {
                int count = static_cast<int>(g->TypeOf(g->At(g->EditCol, g->EditRow)).Items.size());
                int sel = g->EditSel;
                sel = vk == VK_UP ? std::max(0, sel - 1) : std::min(count - 1, sel + 1);
                if (count > 0 && sel != g->EditSel) {
                    g->EditSel = sel;
                    g->EditDirty = true;
                    Changed(*g);
                }
                break;
            }
            [[fallthrough]];
        case VK_LEFT:
        case VK_RIGHT:
            if (listEdit || (g->Editing && !g->Options[SSB_ARROWSEXITEDIT])) break;
            MoveActive(h,
                       vk == VK_LEFT    ? -1
                       : vk == VK_RIGHT ? 1
                                        : 0,
                       vk == VK_UP     ? -1
                       : vk == VK_DOWN ? 1
                                       : 0);
            break;
        default:
            break;
    }
    return 1;
}

// A click on a column's title (row 0) selects the column, on a row's title
// (column 0) the row, on the corner every cell; the active cell goes to the
// first cell shown of the block.
void HeaderClick(HWND h, long col, long row) {
    if (!EndEdit(h, true, true)) return;
    Grid* g = GridOf(h);
    if (!g || g->Cols == 0 || g->Rows == 0 || col > g->Cols || row > g->Rows) return;
    ss_cellcoord a{col == 0 ? 1 : col, row == 0 ? 1 : row};
    ss_cellcoord b{col == 0 ? g->Cols : col, row == 0 ? g->Rows : row};
    Activate(*g, a.Col, a.Row, 1, 1);
    SSSetSelectBlock(h, &a, &b);
}

void UserClick(HWND h, LPARAM lp, bool twice) {
    long col = LOWORD(static_cast<std::uintptr_t>(lp)),
         row = HIWORD(static_cast<std::uintptr_t>(lp));
    if (col == 0 || row == 0) {
        HeaderClick(h, col, row);
        return;
    }
    Grid* g = GridOf(h);
    if (!g || !g->InGrid(col, row)) return;
    if (g->RowHidden[static_cast<size_t>(row)] || g->ColHidden[static_cast<size_t>(col)]) return;
    if (GetKeyState(VK_SHIFT) < 0) {
        if (!EndEdit(h, true, true)) return;
        g = GridOf(h);
        if (!g || !g->InGrid(col, row) || !g->InGrid(g->ActiveCol, g->ActiveRow)) return;
        ss_cellcoord a{g->ActiveCol, g->ActiveRow}, b{col, row};
        SSSetSelectBlock(h, &a, &b);
        return;
    }
    if (g->Editing) {
        if (g->EditCol == col && g->EditRow == row) return;
        if (!EndEdit(h, true, true)) return;
        g = GridOf(h);
        if (!g || !g->InGrid(col, row)) return;
    }
    g->ActiveCol = col;
    g->ActiveRow = row;
    g->HasBlock = false;
    Changed(*g);
    if (g->Kind(g->At(col, row)) == SS_TYPE_CHECKBOX && Editable(*g, col, row))
        Toggle(h, *g, col, row);
    else if (twice)
        BeginEdit(h, true);
}

LRESULT GridProc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    switch (msg) {
        case WM_CREATE:
            CreateGrid(h);
            return 0;
        case WM_NCDESTROY:
            DestroyGrid(h);
            return 0;
        case WM_LBUTTONDOWN:
            UserClick(h, lp, false);
            return 0;
        case WM_LBUTTONDBLCLK:
            UserClick(h, lp, true);
            return 0;
        case WM_CHAR:
            UserChar(h, static_cast<char>(wp));
            return 0;
        case WM_KEYDOWN:
            return UserKey(h, static_cast<int>(wp));
        case WM_HSCROLL:
        case WM_VSCROLL:
        case SSN_EDITMODEON:
        case SSN_EDITMODEOFF:
        case SSN_DATACHANGE:
        case SSN_KEYDOWN:
            return 0;
        default:
            return DefWindowProc(h, msg, wp, lp);
    }
}

__attribute__((constructor)) void RegisterAtLoad() { gridkit::RegisterGridClass(); }

}  // namespace

namespace gridkit {
void RegisterGridClass() { RegisterWindowClass(kClassName, &GridProc); }
}  // namespace gridkit

BOOL SSSetActiveCell(HWND hWnd, long col, long row) {
    Grid* g = GridOf(hWnd);
    if (!g || !g->InGrid(col, row)) return FALSE;
    EndEdit(hWnd, true);
    g = GridOf(hWnd);
    if (!g || !g->InGrid(col, row)) return FALSE;
    g->ActiveCol = col;
    g->ActiveRow = row;
    Changed(*g);
    return TRUE;
}

BOOL SSSetEditMode(HWND hWnd, BOOL edit) {
    if (!GridOf(hWnd)) return FALSE;
    if (edit) return BeginEdit(hWnd, true);
    EndEdit(hWnd, true);
    return TRUE;
}
