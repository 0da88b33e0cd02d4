#pragma once
/// @file
/// A scripted user of a grid control: clicks cells, types into them, selects
/// blocks, presses keys, picks list items and toggles check boxes, all as
/// messages to the grid window (the kit's input path, see gridkit/gridkit.h).
/// It only reads the grid to find what a person would see (a list's items).
///
///   usersim::GridUser user(dialog.GetDlgItem(101));
///   user.TypeIntoCell(2, 1, "2.5");
///   user.SelectBlock(1, 2, 1, 4);
///   user.PressCtrlKey(VK_DELETE);
#include <win/win32.h>

#include <string>

#include "zrusersim_export.h"

namespace usersim {

/// A scripted user of one grid control.
class ZRUSERSIM_EXPORT GridUser {
  public:
    /// A user of the grid window grid.
    explicit GridUser(HWND grid) : Grid_(grid) {}

    /// The grid window acted on.
    HWND Grid() const { return Grid_; }
    /// Clicks cell (col, row), counted from 1.
    void ClickCell(long col, long row) const;
    /// Double-clicks cell (col, row), which begins editing it with its text.
    void DoubleClickCell(long col, long row) const;
    /// Selects the block from (col, row) to (col2, row2): a click on the first
    /// cell and a Shift+click on the last.
    void SelectBlock(long col, long row, long col2, long row2) const;
    /// Clicks the cell, types the text (which replaces the content) and
    /// presses Enter.
    void TypeIntoCell(long col, long row, const char* text) const;
    /// Clicks the cell, opens it for editing with F2, removes every character
    /// and presses Enter.
    void ClearCell(long col, long row) const;
    /// Types into whatever cell is active (starting an edit when needed).
    void Type(const char* text) const;
    /// Presses and releases a key on the grid.
    void PressKey(int virtKey) const;
    /// Presses the key with Control held down.
    void PressCtrlKey(int virtKey) const;
    /// Opens the list of cell (col, row) and moves its selection to the item
    /// with that text; false (and nothing done) when the list has no such item.
    bool PickListItem(long col, long row, const char* item) const;
    /// Clicks a check-box cell, which toggles it.
    void ToggleCheckBox(long col, long row) const { ClickCell(col, row); }
    /// Clicks a column's title (col, counted from 1), which selects the
    /// column; row titles with ClickRowHeader.
    void ClickColumnHeader(long col) const;
    /// Clicks a row's title, which selects the row.
    void ClickRowHeader(long row) const;

    /// What a copy of the selected block (or of the active cell when there
    /// is none) gives: the cells' shown texts, a tab between cells and a
    /// newline after each row; hidden rows and columns are left out.
    std::string CopyText() const;
    /// What a person pasting does: each value of tab-separated rows goes
    /// into the cell at that offset from the active cell as if typed and
    /// entered (a list picks the item of that text, a check box is clicked
    /// when "1" or "0" differs from its state). Locked, hidden and button
    /// cells and cells beyond the grid are left alone; a value the cell
    /// refuses is taken back with Escape and the cell keeps what it held.
    /// Gives the number of values refused, and in `why` (may be null) the
    /// first reason.
    int PasteText(const std::string& text, std::string* why = nullptr) const;

  private:
    HWND Grid_;
};

}  // namespace usersim
