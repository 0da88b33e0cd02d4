// The grid window's procedure: what a user's clicks, typing and keys do, and
// the notifications they send to the grid's own window.
#include <algorithm>
#include <cctype>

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
    Changed(*g);
    return true;
}

void EndEdit(HWND h, bool keep) {
    Grid* g = GridOf(h);
    if (!g || !g->Editing) return;
    g->Editing = false;
    long col = g->EditCol, row = g->EditRow;
    if (!g->InGrid(col, row)) return;
    Cell& c = g->At(col, row);
    bool dirty = keep && g->EditDirty;
    if (!keep) {
        c = g->EditSnapshot;
    } else if (dirty && g->Kind(c) == SS_TYPE_COMBOBOX) {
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
}

void MoveActive(HWND h, long dc, long dr) {
    EndEdit(h, true);
    Grid* g = GridOf(h);
    if (!g || g->Cols == 0 || g->Rows == 0) return;
    g->ActiveCol = std::clamp(g->ActiveCol + dc, 1L, g->Cols);
    g->ActiveRow = std::clamp(g->ActiveRow + dr, 1L, g->Rows);
    g->HasBlock = false;
    Changed(*g);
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
    if (g.EditText.size() >= limit) return;
    g.EditText.push_back(ch);
    g.EditDirty = true;
    Changed(g);
}

void UserChar(HWND h, char ch) {
    Grid* g = GridOf(h);
    if (!g) return;
    unsigned char u = static_cast<unsigned char>(ch);
    if (ch == '\r' || ch == '\t') {
        bool move = ch == '\t' && g->Options[SSB_PROCESSTAB];
        EndEdit(h, true);
        if (move) MoveActive(h, 1, 0);
        return;
    }
    if (ch == 0x1B) {
        EndEdit(h, false);
        return;
    }
    if (ch == '\b') {
        if (g->Editing && g->Kind(g->At(g->EditCol, g->EditRow)) != SS_TYPE_COMBOBOX &&
            !g->EditText.empty()) {
            g->EditText.pop_back();
            g->EditDirty = true;
            Changed(*g);
        }
        return;
    }
    if (u < 0x20 || u == 0x7F) return;
    if (!g->Editing && !BeginEdit(h, false)) return;
    g = GridOf(h);
    if (g && g->Editing) TypeChar(*g, ch);
}

void UserKey(HWND h, int vk) {
    SendMessage(h, SSN_KEYDOWN, static_cast<WPARAM>(GetDlgCtrlID(h)), static_cast<LPARAM>(vk));
    Grid* g = GridOf(h);
    if (!g) return;
    bool listEdit = g->Editing && g->InGrid(g->EditCol, g->EditRow) &&
                    g->Kind(g->At(g->EditCol, g->EditRow)) == SS_TYPE_COMBOBOX;
    switch (vk) {
        case VK_RETURN:
            EndEdit(h, true);
            break;
        case VK_TAB:
            UserChar(h, '\t');
            break;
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
}

void UserClick(HWND h, LPARAM lp, bool twice) {
    long col = LOWORD(static_cast<std::uintptr_t>(lp)),
         row = HIWORD(static_cast<std::uintptr_t>(lp));
    Grid* g = GridOf(h);
    if (!g || !g->InGrid(col, row)) return;
    if (g->RowHidden[static_cast<size_t>(row)] || g->ColHidden[static_cast<size_t>(col)]) return;
    if (GetKeyState(VK_SHIFT) < 0) {
        EndEdit(h, true);
        g = GridOf(h);
        if (!g || !g->InGrid(col, row) || !g->InGrid(g->ActiveCol, g->ActiveRow)) return;
        ss_cellcoord a{g->ActiveCol, g->ActiveRow}, b{col, row};
        SSSetSelectBlock(h, &a, &b);
        return;
    }
    if (g->Editing) {
        if (g->EditCol == col && g->EditRow == row) return;
        EndEdit(h, true);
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
            UserKey(h, static_cast<int>(wp));
            return 0;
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
