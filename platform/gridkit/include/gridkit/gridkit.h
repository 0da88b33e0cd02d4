#pragma once
/// @file
/// Headless stand-in for the spreadsheet grid control kit: a window class
/// "va32Spread25" (registered when the library loads) and the SS* functions
/// that address a grid through its window handle. The OWL wrapper TSpread is
/// in gridkit/spread.h.
///
/// Addressing. Cells count from 1. SS_HEADER (-0x7FFF) as a row is the
/// column-header row, as a column the row-header column, both together the
/// corner cell. -1 (SS_ALLCOLS, SS_ALLROWS) means every column or row where a
/// function says so (cell types, locks, clearing, column widths). Calls for a
/// cell outside the grid do nothing and report failure.
///
/// Cell types. A type record (ss_celltype) is filled by one of the
/// SSSetType* functions and applied with SSSetCellType; the texts a record
/// names (list items, captions) are copied when it is applied, so they only
/// need to live until then. A record filled by SSGetCellType points into the
/// grid's own copy, valid while the cell keeps that type. Type codes:
///   1 edit (the type of every cell that was never given one: text of at most
///     255 characters), 2 integer, 3 date, 4 float, 5 time, 6 check box,
///   7 button, 8 list (drop-down combo box), 10 owner-edited: a text cell like
///     edit, for cells whose editing the application takes over when it is
///     told (SSN_EDITMODEON) that editing begins.
/// Each type decides how a cell stores, shows and reads its value:
/// - edit and owner-edited: text, cut to the maximum length. SSGetFloat and
///   SSGetInteger read it only when the whole text (spaces around it aside) is
///   a decimal number, resp. integer.
/// - integer: a long within [Min, Max]; shown as decimal digits.
/// - float: a double within [Min, Max], kept at full precision and shown with
///   Right decimals ("%.*f"; a negative count shows none).
/// - date: day, month and year; shown and read in the format's field order
///   (nFormat 101 day/month/year, 102 month/day/year, 103 year/month/day, any
///   other value as 102), with the format's separator, four-digit years when
///   bCentury is set (two digits read as 19xx/20xx around 50), and within the
///   minimum and maximum dates when the type has them.
/// - time: hour, minute, second; shown as HH:MM, HH:MM:SS with bSeconds, and
///   with " AM"/" PM" and 12-hour digits unless b24Hour; read in any of these.
/// - check box: an integer state (0 clear, 1 checked); shown as "0" or "1".
/// - button: no value; shows its caption.
/// - list: the items (a tab-separated text) and the selected item (-1 none),
///   reached with SSComboBoxSendMessage; shows, and SSSetData selects, the
///   item text.
/// A cell without a value shows an empty text and SSGetFloat/SSGetInteger
/// fail on it. Setting a value the type refuses (out of range, unreadable)
/// fails and leaves the cell as it was. Giving a cell a new type keeps a
/// number between number kinds (when the new range takes it), turns it into
/// its whole text (up to 15 significant digits) for an edit or owner-edited
/// type, and otherwise reads the cell's shown text through the new type; a
/// list starts with no selection, a button with no value. Style codes are
/// kept in the record and reported back; the stand-in draws nothing, so they
/// change no behaviour.
/// Edit character sets: 0 any character, 1 letters, 2 digits, 3 printable
/// characters; case codes: 0 lower, 1 as typed, 2 upper. They filter what a
/// user types, not what SSSetData stores.
///
/// Formulas. A cell may hold a formula besides its type: numbers, cell
/// references (column letters and row number, A1, AB12), + - * /, unary minus,
/// parentheses and SUM(...) of ranges (A1:B3), references and expressions.
/// A referenced cell counts with its number (0 when it has none). SSReCalc
/// evaluates every formula and stores each result as the cell's value through
/// its type; a formula that cannot be evaluated (syntax, division by zero, a
/// reference outside the grid or a cycle) leaves its cell without a value.
/// Setting a value with SSSetData/SSSetFloat/SSSetInteger keeps a cell's
/// formula (the next recalculation replaces the value); SSClear and
/// SSSetFormula with an empty text remove it. References are not rewritten
/// when rows are inserted or deleted.
///
/// Rows. SSInsRow and SSDelRow insert or delete one row and raise or lower the
/// row count by one; SSInsRowRange and SSDelRowRange keep the row count: rows
/// below move down (the last rows fall off) or up (empty rows come in at the
/// end), so a caller that wants the count changed sets it, as the grid base
/// does. Row titles, hidden flags and locks move with their rows.
///
/// Boolean options (SSSetBool returns the previous setting; all others are
/// kept and reported but do nothing):
///   3 SSB_ARROWSEXITEDIT (on): arrow keys end an edit and move the active cell;
///   4 SSB_AUTOCALC (on): formulas are recalculated after each edit by a user;
///   8 SSB_REDRAW (on): while off the kit marks nothing for repainting; turning
///     it on repaints once when anything was held back;
///   19 SSB_PROTECT (on): locked cells take no input from the user (the
///     application's SS* calls still write them);
///   22 SSB_PROCESSTAB (off): the grid takes Tab: Tab ends an edit and moves to
///     the next shown cell in reading order (Shift+Tab the cell before). At the
///     last cell (Shift+Tab the first), and always while off, Tab ends the edit
///     and WM_KEYDOWN returns 0: the key leaves the grid, and the dialog moves
///     the focus on.
/// Column widths are reals in characters; every column, the row-header column
/// included, starts 9 wide.
///
/// Limits. A shape of more than 2,000,000 cells (or more than 1,000,000 rows
/// or 16,384 columns) is refused and the shape stays as it was; a negative
/// count is taken as 0. Formulas nested (parentheses, or references to other
/// formulas) deeper than 256 levels fail.
///
/// Notifications. When a user acts, the kit sends to the grid's OWN window
/// (so that the OWL object bound to it sees them in its response table); wParam
/// is the control id:
///   SSN_EDITMODEON 0x502 before a cell's editing begins, lParam points to an
///     ss_cellcoord valid during the call; a handler may change the cell's type;
///   SSN_EDITMODEOFF 0x503 after the typed text was stored, same lParam;
///   SSN_DATACHANGE 0x508 after 0x503 when the user typed or removed a
///     character or moved a list's selection during the edit, and after a check
///     box was toggled; lParam points to the cell's coordinates;
///   SSN_KEYDOWN 0x50B for every key that goes down, before the kit handles it;
///     the key's virtual-key code is LOWORD(lParam).
///
/// User input (what zrwin and the usersim grid user send):
/// - WM_LBUTTONDOWN with lParam MAKELONG(col, row) clicks that cell (the
///   stand-in has no geometry): it
///   ends an edit in progress, makes the cell active and clears the block; with
///   Shift down it selects the block from the active cell to this one instead.
///   A click on a check box toggles it. WM_LBUTTONDBLCLK clicks and begins
///   editing with the cell's text. Row 0 is the column titles: a click there
///   selects column col; column 0 the row titles, selecting row row; both 0
///   the corner, selecting every cell. The active cell goes to the block's
///   first shown cell.
/// - WM_CHAR: a printable character begins editing of the active cell with an
///   empty text (after SSN_EDITMODEON) and goes in at the caret, replacing the
///   selected text; backspace removes the selection or the character before
///   the caret; Enter or Tab ends the edit, Escape cancels it (the cell keeps
///   what it held when editing began; SSN_EDITMODEOFF is still sent). In a
///   list cell a character selects the next item that starts with it.
/// - A person's entry is checked against the type the cell had when its edit
///   began (before SSN_EDITMODEON, whose handler may retype the cell): in an
///   integer, float, date or time cell a character that cannot lead to a
///   value of the type is refused (nothing typed), and an entry the type
///   would not store (unreadable, out of range) does not end the edit: the
///   cell stays in edit with the reason (SSGetEditProblem) until the person
///   mends it or presses Escape. A refused character gives the same reason. A text starting with '=' (a formula) and an
///   empty text are always taken. The program's own calls (SSSetActiveCell,
///   SSSetEditMode) end an edit unchecked.
/// - WM_KEYDOWN: VK_RETURN, VK_TAB and VK_ESCAPE as above (Ctrl+Tab ends the
///   edit and leaves the grid); F2 (0x71) begins editing with the cell's text
///   (a formula cell shows "=" and its formula) with the caret at its end;
///   while a list cell is edited VK_UP/VK_DOWN move its selection; the space
///   bar toggles an active check box. In an edit, Home and End move the caret
///   to either end, Delete removes the selection or the character after the
///   caret, and with Shift held the caret keys select; the left and right
///   arrows move the caret when the edit began with F2 or a double-click (or
///   SSB_ARROWSEXITEDIT is off), and otherwise end the edit and move the
///   active cell, as the up and down arrows do. Outside an edit, Home and End
///   go to the first and last column (with Control to the first and last
///   cell), Page Up and Page Down move by a page of rows; moves skip hidden
///   rows and columns. Ending an edit stores the text through the cell's
///   type: a text starting with '=' becomes the formula, an empty text clears
///   the cell and a text the type refuses leaves the cell as it was.
/// Buttons, check boxes and hidden cells are never edited; locked cells are not
/// while SSB_PROTECT is on.
///
/// Texts handed out. SSGetData copies at most 255 characters and a terminating
/// zero, so its buffer holds 256 characters; SSGetDataLen gives the whole
/// length of what the cell shows.
#include <gridkit/ssdate.h>
#include <win/win32.h>

#include "zrgridkit_export.h"

/// The header row (as a row) or header column (as a column); both together address the corner cell.
#define SS_HEADER (-0x7FFF)
/// Every column, where a function takes it.
#define SS_ALLCOLS (-1)
/// Every row, where a function takes it.
#define SS_ALLROWS (-1)

/// Cell type codes (ss_celltype::Type).
enum : short {
    SS_TYPE_EDIT = 1,
    SS_TYPE_INTEGER = 2,
    SS_TYPE_DATE = 3,
    SS_TYPE_FLOAT = 4,
    SS_TYPE_TIME = 5,
    SS_TYPE_CHECKBOX = 6,
    SS_TYPE_BUTTON = 7,
    SS_TYPE_COMBOBOX = 8,
    SS_TYPE_OWNEREDIT = 10,
};

/// Indexes of the boolean options (SSSetBool, SSGetBool).
enum : short {
    SSB_ARROWSEXITEDIT = 3,
    SSB_AUTOCALC = 4,
    SSB_REDRAW = 8,
    SSB_PROTECT = 19,
    SSB_PROCESSTAB = 22,
};

/// Notifications the kit sends to the grid's own window when a user acts.
enum : UINT {
    SSN_EDITMODEON = WM_USER + 0x102,
    SSN_EDITMODEOFF = WM_USER + 0x103,
    SSN_DATACHANGE = WM_USER + 0x108,
    SSN_KEYDOWN = WM_USER + 0x10B,
};

/// Virtual-key code of the space bar, which toggles a check box.
#define SS_VK_SPACE 0x20
/// Virtual-key code of F2, which begins editing with the cell's text.
#define SS_VK_F2 0x71

/// A cell's coordinates, counted from 1.
struct ss_cellcoord {
    /// Column.
    long Col;
    /// Row.
    long Row;
};
///@{
/// The kit's names of ss_cellcoord and of a pointer to one.
using SS_CELLCOORD = ss_cellcoord;
using LPSS_CELLCOORD = ss_cellcoord*;
///@}

/// How a date cell shows and reads its dates.
struct tagSS_DATEFORMAT {
    /// Four-digit years.
    BOOL bCentury;
    /// The character between the fields.
    char cSeparator;
    /// Field order: 101 day/month/year, 102 month/day/year, 103 year/month/day.
    int nFormat;
    /// Spin buttons; kept only.
    BOOL bSpin;
};
///@{
/// The kit's names of tagSS_DATEFORMAT and of a pointer to one.
using SS_DATEFORMAT = tagSS_DATEFORMAT;
using LPSS_DATEFORMAT = tagSS_DATEFORMAT*;
///@}

/// How a time cell shows and reads its times.
struct tagSS_TIMEFORMAT {
    /// 24-hour digits instead of 12 with AM or PM.
    BOOL b24Hour;
    /// Seconds shown too.
    BOOL bSeconds;
    /// The character between the fields.
    char cSeparator;
    /// Spin buttons; kept only.
    BOOL bSpin;
};
///@{
/// The kit's names of tagSS_TIMEFORMAT and of a pointer to one.
using SS_TIMEFORMAT = tagSS_TIMEFORMAT;
using LPSS_TIMEFORMAT = tagSS_TIMEFORMAT*;
///@}

/// A pointer to a date record.
using LPSS_DATE = tagSS_DATE*;
/// A pointer to a time record.
using LPSS_TIME = tagSS_TIME*;

/// Colours of a button cell (0x00BBGGRR each).
struct superbtncolor {
    /// Face colour.
    COLORREF Color;
    /// Border colour.
    COLORREF ColorBorder;
    /// Shadow colour.
    COLORREF ColorShadow;
    /// Highlight colour.
    COLORREF ColorHighlight;
    /// Caption colour.
    COLORREF ColorText;
};
///@{
/// The kit's names of superbtncolor and of a pointer to one.
using SUPERBTNCOLOR = superbtncolor;
using LPSUPERBTNCOLOR = superbtncolor*;
///@}

/// A cell type; only the members of its Type are meaningful.
struct ss_celltype {
    /// Type code (SS_TYPE_*).
    short Type;
    /// Style code, kept and reported back.
    long Style;
    // edit and owner-edited
    /// Most characters an edit or owner-edited cell holds.
    int MaxLength;
    /// Characters a user may type: 0 any, 1 letters, 2 digits, 3 printable.
    short CharSet;
    /// Case of typed letters: 0 lower, 1 as typed, 2 upper.
    short CharCase;
    // integer
    /// Smallest value of an integer cell.
    long IntMin;
    /// Largest value of an integer cell.
    long IntMax;
    // float
    /// Digits before the decimal point of a float cell; kept only.
    short Left;
    /// Decimals a float cell shows.
    short Right;
    /// Smallest value of a float cell.
    double FloatMin;
    /// Largest value of a float cell.
    double FloatMax;
    // date
    /// Format of a date cell.
    SS_DATEFORMAT DateFormat;
    /// Whether DateMin applies.
    BOOL HasDateMin;
    /// Whether DateMax applies.
    BOOL HasDateMax;
    /// Earliest date of a date cell.
    SS_DATE DateMin;
    /// Latest date of a date cell.
    SS_DATE DateMax;
    // time
    /// Format of a time cell.
    SS_TIMEFORMAT TimeFormat;
    /// Whether TimeMin applies.
    BOOL HasTimeMin;
    /// Whether TimeMax applies.
    BOOL HasTimeMax;
    /// Earliest time of a time cell.
    SS_TIME TimeMin;
    /// Latest time of a time cell.
    SS_TIME TimeMax;
    /// Check-box text, button caption or list items (tab-separated); may be null.
    const char* Text;
    // button
    /// Button type code; kept only.
    short ButtonType;
    /// Width of a button's shadow.
    short ShadowSize;
    /// A button's colours.
    SUPERBTNCOLOR ButtonColor;
};
///@{
/// The kit's names of ss_celltype and of a pointer to one.
using SS_CELLTYPE = ss_celltype;
using LPSS_CELLTYPE = ss_celltype*;
///@}

// Shape.
/// Sets the number of rows; rows past the new count are dropped.
ZRGRIDKIT_EXPORT BOOL SSSetMaxRows(HWND hWnd, long rows);
/// The number of rows.
ZRGRIDKIT_EXPORT long SSGetMaxRows(HWND hWnd);
/// Sets the number of columns; columns past the new count are dropped.
ZRGRIDKIT_EXPORT BOOL SSSetMaxCols(HWND hWnd, long cols);
/// The number of columns.
ZRGRIDKIT_EXPORT long SSGetMaxCols(HWND hWnd);
/// Inserts an empty row before row, one more row in all.
ZRGRIDKIT_EXPORT BOOL SSInsRow(HWND hWnd, long row);
/// Deletes row, one row fewer in all.
ZRGRIDKIT_EXPORT BOOL SSDelRow(HWND hWnd, long row);
/// Inserts empty rows row to row2, keeping the row count: the last rows fall off.
ZRGRIDKIT_EXPORT BOOL SSInsRowRange(HWND hWnd, long row, long row2);
/// Deletes rows row to row2, keeping the row count: empty rows come in at the end.
ZRGRIDKIT_EXPORT BOOL SSDelRowRange(HWND hWnd, long row, long row2);
/// Copies cells (col, row)-(col2, row2) to the block starting at (destCol,
/// destRow): whole cells between data cells, shown texts when either side is
/// a header.
ZRGRIDKIT_EXPORT BOOL SSCopyRange(HWND hWnd, long col, long row, long col2, long row2, long destCol,
                                  long destRow);

// Values.
/// Stores a text, read through the cell's type (a list cell selects the item with that text).
ZRGRIDKIT_EXPORT BOOL SSSetData(HWND hWnd, long col, long row, const char* data);
/// Copies the text the cell shows (at most 255 characters, terminated) and returns its length.
ZRGRIDKIT_EXPORT int SSGetData(HWND hWnd, long col, long row, char* buffer);
/// Length of the whole text the cell shows.
ZRGRIDKIT_EXPORT int SSGetDataLen(HWND hWnd, long col, long row);
/// Stores a real through the cell's type.
ZRGRIDKIT_EXPORT BOOL SSSetFloat(HWND hWnd, long col, long row, double value);
/// Reads the cell's value as a real; FALSE when it has none.
ZRGRIDKIT_EXPORT BOOL SSGetFloat(HWND hWnd, long col, long row, double* value);
/// Stores an integer through the cell's type.
ZRGRIDKIT_EXPORT BOOL SSSetInteger(HWND hWnd, long col, long row, long value);
/// Reads the cell's value as an integer; FALSE when it has none.
ZRGRIDKIT_EXPORT BOOL SSGetInteger(HWND hWnd, long col, long row, long* value);
/// Removes value and formula; -1 for all rows or columns.
ZRGRIDKIT_EXPORT BOOL SSClear(HWND hWnd, long col, long row);

// Cell types.
/// Fills cellType as an edit (text) type; returns cellType.
ZRGRIDKIT_EXPORT LPSS_CELLTYPE SSSetTypeEdit(HWND hWnd, LPSS_CELLTYPE cellType, long style,
                                             int maxLength, short charSet, short charCase);
/// Fills cellType as an owner-edited text type; returns cellType.
ZRGRIDKIT_EXPORT LPSS_CELLTYPE SSSetTypeOwnerEdit(HWND hWnd, LPSS_CELLTYPE cellType, long style,
                                                  int maxLength);
/// Fills cellType as an integer type within [min, max]; returns cellType.
ZRGRIDKIT_EXPORT LPSS_CELLTYPE SSSetTypeInteger(HWND hWnd, LPSS_CELLTYPE cellType, long min,
                                                long max);
/// Fills cellType as a float type within [min, max] showing right decimals; returns cellType.
ZRGRIDKIT_EXPORT LPSS_CELLTYPE SSSetTypeFloat(HWND hWnd, LPSS_CELLTYPE cellType, long style,
                                              short left, short right, double min, double max);
/// Fills cellType as a date type in that format; a null minimum or maximum means none. Returns
/// cellType.
ZRGRIDKIT_EXPORT LPSS_CELLTYPE SSSetTypeDate(HWND hWnd, LPSS_CELLTYPE cellType, long style,
                                             LPSS_DATEFORMAT format, LPSS_DATE min, LPSS_DATE max);
/// Fills cellType as a time type in that format; a null minimum or maximum means none. Returns
/// cellType.
ZRGRIDKIT_EXPORT LPSS_CELLTYPE SSSetTypeTime(HWND hWnd, LPSS_CELLTYPE cellType, long style,
                                             LPSS_TIMEFORMAT format, LPSS_TIME min, LPSS_TIME max);
/// Pictures (name and type for up, down, focused up, focused down, disabled
/// up and disabled down) are accepted and not drawn.
ZRGRIDKIT_EXPORT LPSS_CELLTYPE
/// Fills cellType as a check box with text; the pictures for its states are accepted and not drawn.
/// Returns cellType.
SSSetTypeCheckBox(HWND hWnd, LPSS_CELLTYPE cellType, long style, const char* text,
                  const char* pictUp, WORD pictUpType, const char* pictDown, WORD pictDownType,
                  const char* pictFocusUp, WORD pictFocusUpType, const char* pictFocusDown,
                  WORD pictFocusDownType, const char* pictDisabledUp, WORD pictDisabledUpType,
                  const char* pictDisabledDown, WORD pictDisabledDownType);
/// Fills cellType as a button with caption text, its type, shadow and colours; the pictures are not
/// drawn. Returns cellType.
ZRGRIDKIT_EXPORT LPSS_CELLTYPE SSSetTypeButton(HWND hWnd, LPSS_CELLTYPE cellType, long style,
                                               const char* text, const char* picture,
                                               short pictureType, const char* pictureDown,
                                               short pictureDownType, short buttonType,
                                               short shadowSize, LPSUPERBTNCOLOR color);
/// Fills cellType as a list whose items are the tab-separated texts of items; returns cellType.
ZRGRIDKIT_EXPORT LPSS_CELLTYPE SSSetTypeComboBox(HWND hWnd, LPSS_CELLTYPE cellType, long style,
                                                 const char* items);
/// Gives a cell (or, with -1, every row or column) the type filled in cellType.
ZRGRIDKIT_EXPORT BOOL SSSetCellType(HWND hWnd, long col, long row, LPSS_CELLTYPE cellType);
/// Fills cellType with the cell's type; its texts point into the grid's copy.
ZRGRIDKIT_EXPORT BOOL SSGetCellType(HWND hWnd, long col, long row, LPSS_CELLTYPE cellType);
/// CB_SETCURSEL (an index outside the list clears the selection and gives
/// CB_ERR), CB_GETCURSEL, CB_GETCOUNT, CB_GETLBTEXT (lParam a buffer of 256
/// characters), CB_GETLBTEXTLEN, CB_FINDSTRINGEXACT (wParam the start, -1 from
/// the top; lParam the text; case-insensitive), CB_ADDSTRING and
/// CB_RESETCONTENT on a list cell; CB_ERR for any other cell or message.
ZRGRIDKIT_EXPORT LRESULT SSComboBoxSendMessage(HWND hWnd, long col, long row, UINT msg,
                                               WPARAM wParam, LPARAM lParam);

// Locks, hidden rows and columns, widths, options.
/// Locks or unlocks a cell (or, with -1, every row or column) against a user's input.
ZRGRIDKIT_EXPORT BOOL SSSetLock(HWND hWnd, long col, long row, BOOL lock);
/// Whether the cell is locked.
ZRGRIDKIT_EXPORT BOOL SSGetLock(HWND hWnd, long col, long row);
/// Shows or hides a row.
ZRGRIDKIT_EXPORT BOOL SSShowRow(HWND hWnd, long row, BOOL show);
/// Shows or hides a column.
ZRGRIDKIT_EXPORT BOOL SSShowCol(HWND hWnd, long col, BOOL show);
/// Whether the row is hidden.
ZRGRIDKIT_EXPORT BOOL SSIsRowHidden(HWND hWnd, long row);
/// Whether the column is hidden.
ZRGRIDKIT_EXPORT BOOL SSIsColHidden(HWND hWnd, long col);
/// Sets a column's width in characters (-1 for every column).
ZRGRIDKIT_EXPORT BOOL SSSetColWidth(HWND hWnd, long col, double width);
/// Reads a column's width in characters.
ZRGRIDKIT_EXPORT BOOL SSGetColWidth(HWND hWnd, long col, double* width);
/// Sets boolean option index (SSB_*) and returns its previous setting.
ZRGRIDKIT_EXPORT BOOL SSSetBool(HWND hWnd, short index, BOOL value);
/// The setting of boolean option index.
ZRGRIDKIT_EXPORT BOOL SSGetBool(HWND hWnd, short index);

// Selection, active cell, edit mode.
/// The corners of the selected block; without one, -1 for every coordinate and FALSE.
ZRGRIDKIT_EXPORT BOOL SSGetSelectBlock(HWND hWnd, LPSS_CELLCOORD upperLeft,
                                       LPSS_CELLCOORD lowerRight);
/// Selects the block between the two corners.
ZRGRIDKIT_EXPORT BOOL SSSetSelectBlock(HWND hWnd, LPSS_CELLCOORD upperLeft,
                                       LPSS_CELLCOORD lowerRight);
/// Clears the selected block.
ZRGRIDKIT_EXPORT BOOL SSClearSelection(HWND hWnd);
/// The active cell's coordinates.
ZRGRIDKIT_EXPORT BOOL SSGetActiveCell(HWND hWnd, long* col, long* row);
/// Makes the cell the active one.
ZRGRIDKIT_EXPORT BOOL SSSetActiveCell(HWND hWnd, long col, long row);
/// Whether a cell is being edited.
ZRGRIDKIT_EXPORT BOOL SSGetEditMode(HWND hWnd);
/// TRUE begins editing the active cell with its text, as F2 does; FALSE ends
/// the edit in progress, as Enter does.
ZRGRIDKIT_EXPORT BOOL SSSetEditMode(HWND hWnd, BOOL edit);

/// The edit in progress, for a view that shows it while it is typed: the
/// cell, the text typed so far (at most size - 1 characters and a terminating
/// zero) and, in a list cell, the item selected so far (-1 none). Any output
/// may be null. FALSE, and nothing written, when no cell is being edited.
ZRGRIDKIT_EXPORT BOOL SSGetEditState(HWND hWnd, long* col, long* row, char* text, int size,
                                     int* listSelection);
/// The caret of the edit in progress and the other end of its selection, as
/// byte offsets into the text typed so far (equal when nothing is selected).
/// FALSE when no cell is being edited.
ZRGRIDKIT_EXPORT BOOL SSGetEditCaret(HWND hWnd, int* caret, int* anchor);
/// Why the grid refused to end the edit in progress (the words naming what
/// the cell accepts, as "a whole number between 0 and 100"), at most size - 1
/// characters; FALSE, and an empty text, while nothing was refused.
ZRGRIDKIT_EXPORT BOOL SSGetEditProblem(HWND hWnd, char* text, int size);

// Formulas. A formula text is given and returned without its leading '='
// (one given with it is accepted).
/// Gives the cell a formula; an empty text removes it.
ZRGRIDKIT_EXPORT BOOL SSSetFormula(HWND hWnd, long col, long row, const char* formula,
                                   BOOL buildDependencies);
/// Copies the cell's formula (at most 255 characters, terminated) and returns its length.
ZRGRIDKIT_EXPORT int SSGetFormula(HWND hWnd, long col, long row, char* buffer);
/// Length of the cell's formula; 0 when it has none.
ZRGRIDKIT_EXPORT int SSGetFormulaLen(HWND hWnd, long col, long row);
/// Evaluates every formula and stores each result as its cell's value.
ZRGRIDKIT_EXPORT BOOL SSReCalc(HWND hWnd);

namespace gridkit {
/// Registers the window class; done when the library loads, safe to repeat.
ZRGRIDKIT_EXPORT void RegisterGridClass();
/// Sets the note a screen shows in place of a title (SS_HEADER addresses the
/// titles), as a longer form of it; an empty or null note removes it. The
/// title itself, which the program and SSGetData see, is unchanged.
/// Notes stay at the position they were set for, whatever the grid's shape.
/// FALSE for a window that is not a grid.
ZRGRIDKIT_EXPORT BOOL SetCellNote(HWND hWnd, long col, long row, const char* note);
/// Copies the note of a cell or title (at most size - 1 characters); FALSE,
/// and an empty text, when it has none.
ZRGRIDKIT_EXPORT BOOL GetCellNote(HWND hWnd, long col, long row, char* text, int size);
/// Sets how many rows Page Up and Page Down move (at least 1; 10 until set):
/// the screen gives the rows it shows.
ZRGRIDKIT_EXPORT void SetPageRows(HWND hWnd, long rows);
/// The packed lParam of a click on cell (col, row).
inline LPARAM CellPoint(long col, long row) {
    return static_cast<LPARAM>(
        static_cast<DWORD>(MAKELONG(static_cast<WORD>(col), static_cast<WORD>(row))));
}
}  // namespace gridkit
