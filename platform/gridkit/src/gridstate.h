#pragma once
// State of one grid window, shared by the kit's functions, its window
// procedure and its formula evaluator; the model's steps live in
// gridmodel.cpp.
#include <gridkit/gridkit.h>

#include <map>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace gridkit_detail {

// A cell type as the grid keeps it: the record with its texts owned here.
struct TypeRec {
    ss_celltype Rec{};
    std::string Text;
    std::vector<std::string> Items;  // list items, split from Text
};

struct Cell {
    int Type = 0;  // index into Grid::Types; 0 is the default edit type
    bool Has = false;
    bool Locked = false;
    int Sel = -1;          // list selection
    int F[3] = {0, 0, 0};  // date day, month, year; time hour, minute, second
    double Num = 0;        // integer, float and check-box value
    std::string Text;      // edit text
    std::string Formula;   // without the leading '='
};

struct Grid {
    HWND Hwnd = nullptr;
    long Cols = 0;
    long Rows = 0;
    std::vector<Cell> Cells;           // row after row
    std::vector<std::string> ColHead;  // by column, [0] unused
    std::vector<std::string> RowHead;  // by row, [0] unused
    std::string Corner;
    std::vector<double> ColWidth;  // by column, [0] the row-header column
    std::vector<char> RowHidden;   // by row
    std::vector<char> ColHidden;   // by column
    bool Options[64] = {};
    bool HeldBack = false;
    bool HasBlock = false;
    ss_cellcoord BlockUL{-1, -1};
    ss_cellcoord BlockLR{-1, -1};
    long ActiveCol = 1;
    long ActiveRow = 1;
    bool Editing = false;
    long EditCol = 0;
    long EditRow = 0;
    std::string EditText;
    int EditSel = -1;
    bool EditDirty = false;
    // Caret and the other end of the selection in EditText (equal: none).
    size_t EditCaret = 0;
    size_t EditAnchor = 0;
    // Begun with F2 or a double-click: the arrows move the caret.
    bool EditInPlace = false;
    // The cell's type when its edit began (a handler may retype the cell for
    // the edit): what a person's entry is checked against.
    TypeRec EditType;
    // Why the last try to end the edit was refused; empty when it was not.
    std::string EditProblem;
    Cell EditSnapshot;
    // Notes a screen shows for a cell or title, by (column, row) as set.
    std::map<std::pair<long, long>, std::string> Notes;
    // Rows one page key moves; the screen sets it to the rows in view.
    long PageRows = 10;
    std::vector<TypeRec> Types;
    std::unordered_map<std::string, int> TypeIndex;
    // The types interned last, checked before the key is built: grids set a
    // handful of types over and over, cell after cell.
    static constexpr int kRecentTypes = 8;
    int RecentTypes[kRecentTypes] = {-1, -1, -1, -1, -1, -1, -1, -1};
    int NextRecent = 0;

    bool InGrid(long col, long row) const {
        return col >= 1 && col <= Cols && row >= 1 && row <= Rows;
    }
    Cell& At(long col, long row) { return Cells[static_cast<size_t>((row - 1) * Cols + col - 1)]; }
    const TypeRec& TypeOf(const Cell& c) const { return Types[static_cast<size_t>(c.Type)]; }
    short Kind(const Cell& c) const { return TypeOf(c).Rec.Type; }
};

Grid* GridOf(HWND hWnd);
Grid* CreateGrid(HWND hWnd);
void DestroyGrid(HWND hWnd);

// Marks the window for repainting, or holds it back while redraw is off.
void Changed(Grid& g);

// The number kinds: integer, float and check box keep their value in Num.
bool IsNumberKind(short kind);

// The index of the type equal to rec in the grid's type table, added when
// it is new.
int InternType(Grid& g, const ss_celltype& rec);
// Gives a cell another type, carrying its value over where the new type can
// hold it.
void Retype(Grid& g, Cell& c, int type);
// Reshapes the grid, keeping the cells that stay inside it; false (and the
// grid unchanged) for a shape above the kit's limits or without memory.
bool Resize(Grid& g, long rows, long cols);
// Inserts n empty rows at `at`, growing the grid or letting the last rows
// fall off; deletes n rows at `at`, shrinking the grid or leaving empty rows
// at the end.
bool InsertRows(Grid& g, long at, long n, bool grow);
bool DeleteRows(Grid& g, long at, long n, bool shrink);
std::string Shown(const Grid& g, const Cell& c);
bool NumberOf(const Grid& g, const Cell& c, double& out);
void ClearValue(Cell& c);
// Stores a text, number or integer through the cell's type; false (and the
// cell unchanged) when the type refuses it. The formula is kept.
bool PutText(const Grid& g, Cell& c, const std::string& s);
bool PutNumber(const Grid& g, Cell& c, double v);
bool PutInteger(const Grid& g, Cell& c, long v);

// Evaluates every formula and stores the results.
void ReCalc(Grid& g);

}  // namespace gridkit_detail
