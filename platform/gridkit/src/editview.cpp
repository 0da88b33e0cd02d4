#include <algorithm>
#include <cstring>

#include "gridstate.h"

using namespace gridkit_detail;

BOOL SSGetEditState(HWND hWnd, long* col, long* row, char* text, int size, int* listSelection) {
    const Grid* g = GridOf(hWnd);
    if (!g || !g->Editing) return FALSE;
    if (col) *col = g->EditCol;
    if (row) *row = g->EditRow;
    if (text && size > 0) {
        size_t n = std::min(g->EditText.size(), static_cast<size_t>(size - 1));
        std::memcpy(text, g->EditText.data(), n);
        text[n] = 0;
    }
    if (listSelection) *listSelection = g->EditSel;
    return TRUE;
}

BOOL SSGetEditCaret(HWND hWnd, int* caret, int* anchor) {
    const Grid* g = GridOf(hWnd);
    if (!g || !g->Editing) return FALSE;
    if (caret) *caret = static_cast<int>(g->EditCaret);
    if (anchor) *anchor = static_cast<int>(g->EditAnchor);
    return TRUE;
}

BOOL SSGetEditProblem(HWND hWnd, char* text, int size) {
    const Grid* g = GridOf(hWnd);
    bool refused = g && g->Editing && !g->EditProblem.empty();
    if (text && size > 0) {
        size_t n = refused ? std::min(g->EditProblem.size(), static_cast<size_t>(size - 1)) : 0;
        if (n) std::memcpy(text, g->EditProblem.data(), n);
        text[n] = 0;
    }
    return refused ? TRUE : FALSE;
}

namespace gridkit {
void SetPageRows(HWND hWnd, long rows) {
    if (Grid* g = GridOf(hWnd)) g->PageRows = std::max(1L, rows);
}
}  // namespace gridkit
