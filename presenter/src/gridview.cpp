// The grid control on screen: an FLTK table that draws each visible cell from
// the grid kit's state when it is exposed, so the largest grids open at once,
// and passes clicks and keys to the kit as the grid window's own input.
#include <gridkit/gridkit.h>
#include <present/present.h>
#include <usersim/grid.h>

#include <FL/Fl.H>
#include <FL/Fl_Menu_Item.H>
#include <FL/Fl_Scrollbar.H>
#include <FL/Fl_Table.H>
#include <FL/fl_ask.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "view.h"

namespace zrpresent_detail {

namespace {

// Click() and Cell() both measure with this, so the area that reacts to a press is the arrow that
// is drawn.
int ArrowWidth() { return Px(16); }  // the drop-down arrow of a list cell

std::string CellText(HWND h, long col, long row) {
    char buf[256] = {};
    SSGetData(h, col, row, buf);
    return buf;
}

// A negative count, as CB_ERR is, skips the loop and gives an empty list, which OpenList() takes
// as nothing to show.
std::vector<std::string> ListItems(HWND h, long col, long row) {
    std::vector<std::string> items;
    LRESULT n = SSComboBoxSendMessage(h, col, row, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
        char buf[256] = {};
        SSComboBoxSendMessage(h, col, row, CB_GETLBTEXT, static_cast<WPARAM>(i),
                              reinterpret_cast<LPARAM>(buf));
        items.emplace_back(buf);
    }
    return items;
}

// A title "Name\nUnit" counts as 2 lines; an empty one still counts as 1, so the title row keeps a
// height.
int Lines(const std::string& s) {
    return 1 + static_cast<int>(std::count(s.begin(), s.end(), '\n'));
}

int Pixels(double chars) { return std::max(0, Px(chars * zrpresent::kGridCharWidth)); }

int RowHeight() { return Px(zrpresent::kGridRowHeight); }

// Virtual keys of the keys a grid takes besides typed characters.
int GridKey(int key) {
    switch (key) {
        case FL_Enter:
        case FL_KP_Enter:
            return VK_RETURN;
        case FL_Tab:
            return VK_TAB;
        case FL_Escape:
            return VK_ESCAPE;
        case FL_Left:
            return VK_LEFT;
        case FL_Right:
            return VK_RIGHT;
        case FL_Up:
            return VK_UP;
        case FL_Down:
            return VK_DOWN;
        case FL_Insert:
            return VK_INSERT;
        case FL_Delete:
            return VK_DELETE;
        case FL_F + 2:
            return SS_VK_F2;
        case FL_Home:
            return VK_HOME;
        case FL_End:
            return VK_END;
        case FL_Page_Up:
            return VK_PRIOR;
        case FL_Page_Down:
            return VK_NEXT;
        case ' ':
            return SS_VK_SPACE;
        // Zero tells Key() that the grid has no virtual key for this one. Backspace ends up here
        // too, because Key() sends it as a character.
        default:
            return 0;
    }
}

// Joins an FLTK table to the grid window H. Input travels from handle() and Key() to the window as
// messages and key presses; the results come back when Sync() copies sizes and hidden states into
// the table and Page() reads the rest for drawing. The kit counts columns and rows from 1 with
// titles at SS_HEADER, while FLTK counts from 0, so each crossing adds or subtracts 1. Input can
// destroy the window, which is why IsWindow(H) is asked again after it.
class GridPeer : public Fl_Table, public Peer {
  public:
    GridPeer(HWND h, DialogView& view, int x, int y, int w, int hgt)
        : Fl_Table(x, y, w, hgt), Peer(h, view) {
        // An FLTK group stays open for new children after construction; without this, widgets made
        // later would land inside the table.
        end();
        box((GetWindowLongPtr(h, GWL_STYLE) & WS_BORDER) ? FL_DOWN_FRAME : FL_NO_BOX);
        color(FL_BACKGROUND2_COLOR);
        row_header(1);
        col_header(1);
        row_resize(0);
        col_resize(1);
        col_resize_min(Px(4));
        // Keeps a click on a scroll bar from taking the keyboard focus.
        vscrollbar->visible_focus(0);
        hscrollbar->visible_focus(0);
        // Rows added later take the height of the last one.
        rows(1);
        row_height(0, RowHeight());
        rows(0);
    }
    Fl_Widget& Widget() override { return *this; }
    bool TakesTab() const override { return true; }
    // Ends a running edit with Enter before the focus leaves. If the grid is still editing
    // afterwards, the entry was refused and false keeps the focus here. A window that vanished on
    // Enter has nothing left to hold the focus for.
    bool LetGo() override {
        if (SSGetEditMode(H)) zrwin::PressKey(H, VK_RETURN);
        if (!IsWindow(H) || !SSGetEditMode(H)) return true;
        fl_beep();
        redraw();
        return false;
    }
    // A refused entry comes before a paste note, and the note is placed at the cell being edited
    // or, for a paste, at the active cell.
    bool Problem(std::string& text, int& px, int& py) override {
        char why[256] = {};
        long col = 0, row = 0;
        if (SSGetEditProblem(H, why, sizeof why)) {
            text = why;
            SSGetEditState(H, &col, &row, nullptr, 0, nullptr);
        } else if (!PasteNote_.empty()) {
            text = PasteNote_;
            SSGetActiveCell(H, &col, &row);
        } else {
            return false;
        }
        int X = x(), Y = y(), W = 0, Hh = 0;
        find_cell(CONTEXT_CELL, static_cast<int>(row - 1), static_cast<int>(col - 1), X, Y, W, Hh);
        px = X;
        // The note goes under the cell but not below the grid: a cell ending at 120 in a grid
        // ending at 110 gives 110.
        py = std::min(Y + Hh, y() + h());
        return true;
    }

    // Brings the table in line with the kit. Widths, titles and hidden rows are read again only
    // when the window was marked or its row or column count changed, since the loops below visit
    // every row and column.
    void Sync(bool marked) override {
        Peer::Sync(false);
        if (!IsWindow(H)) return;
        bool changed = marked;
        long nr = std::max(0L, SSGetMaxRows(H)), nc = std::max(0L, SSGetMaxCols(H));
        if (nr != rows()) {
            // Setting the count comes first, because row_height() needs the rows to exist. Hidden_
            // starts at 0 to match the full heights given here.
            rows(static_cast<int>(nr));
            // Every row at the grid's height; hidden ones are set below.
            Hidden_.assign(static_cast<size_t>(nr), 0);
            for (int r = 0; r < rows(); ++r) row_height(r, RowHeight());
            changed = true;
        }
        if (nc != cols()) {
            cols(static_cast<int>(nc));
            // No real width is -1, so each column differs from its entry below and gets its width
            // set once.
            Widths_.assign(static_cast<size_t>(nc), -1);
            changed = true;
        }
        if (marked || changed) {
            double w = 0;
            // Column 0 is the column of row titles.
            SSGetColWidth(H, 0, &w);
            if (Pixels(w) != row_header_width()) row_header_width(Pixels(w));
            int lines = 1;
            for (long c = 1; c <= nc; ++c) {
                int px = SSIsColHidden(H, c) ? 0 : (SSGetColWidth(H, c, &w) ? Pixels(w) : 0);
                int& was = Widths_[static_cast<size_t>(c - 1)];
                if (px != was) {
                    was = px;
                    col_width(static_cast<int>(c - 1), px);
                }
                // Columns of no width are left out, so a hidden title of several lines does not
                // make the title row taller.
                if (px > 0) lines = std::max(lines, Lines(CellText(H, c, SS_HEADER)));
            }
            int head = lines * RowHeight();
            if (head != col_header_height()) col_header_height(head);
            for (long r = 1; r <= nr; ++r) {
                char hidden = SSIsRowHidden(H, r) ? 1 : 0;
                char& was = Hidden_[static_cast<size_t>(r - 1)];
                if (hidden != was) {
                    was = hidden;
                    row_height(static_cast<int>(r - 1), hidden ? 0 : RowHeight());
                }
            }
            long ac = 0, ar = 0;
            SSGetActiveCell(H, &ac, &ar);
            // Scrolling only when the active cell has moved lets a repaint leave the view where
            // the person scrolled it.
            if (ac != ActiveCol_ || ar != ActiveRow_) {
                ActiveCol_ = ac;
                ActiveRow_ = ar;
                Reveal(ac - 1, ar - 1);
            }
            redraw();
        }
    }

    // Returns whether the grid used the key. Escape and Enter count as its own only during an
    // edit; otherwise they go back to the caller. A key may be sent both as a virtual key and as a
    // character, in that order.
    bool Key(int key, const char* text, bool shift, bool ctrl) override {
        bool editing = SSGetEditMode(H) != 0;
        bool alt = Fl::event_state(FL_ALT) != 0;
        PasteNote_.clear();
        if (key == FL_Escape && !editing) return false;
        if ((key == FL_Enter || key == FL_KP_Enter) && !editing) return false;
        if (ctrl && (key == 'c' || key == 'C')) {
            std::string copied = usersim::GridUser(H).CopyText();
            Fl::copy(copied.c_str(), static_cast<int>(copied.size()), 1);
            return true;
        }
        if (ctrl && (key == 'v' || key == 'V')) {
            // The clipboard text does not come back from this call but as an FL_PASTE event, which
            // handle() passes to PasteText().
            Fl::paste(*this, 1);
            return true;
        }
        if (key == FL_F + 4 || (alt && key == FL_Down)) {
            OpenActiveList();
            return true;
        }
        if (key == FL_BackSpace) {
            SendMessage(H, WM_CHAR, '\b', 0);
        } else if (int vk = GridKey(key)) {
            // The modifiers are set just for this one press and released afterwards, or later
            // input would be taken as shifted or controlled.
            zrwin::SetKeyDown(VK_SHIFT, shift);
            zrwin::SetKeyDown(VK_CONTROL, ctrl);
            zrwin::PressKey(H, vk);
            zrwin::SetKeyDown(VK_SHIFT, false);
            zrwin::SetKeyDown(VK_CONTROL, false);
            if (vk == SS_VK_SPACE) text = nullptr;  // the space is the key's own
        }
        // Control characters and DEL are not typed text. The unsigned cast keeps the bytes of
        // UTF-8 characters, which would be negative where char is signed.
        bool typed =
            !ctrl && text && static_cast<unsigned char>(text[0]) >= 0x20 && text[0] != 0x7F;
        if (typed) SendChars(H, text);
        if (!IsWindow(H)) return true;
        // A refused character or entry: a beep, and the reason under the cell.
        if ((typed || key == FL_Enter || key == FL_KP_Enter) && SSGetEditProblem(H, nullptr, 0))
            fl_beep();
        redraw();
        return GridKey(key) != 0 || key == FL_BackSpace || typed;
    }

    int handle(int event) override {
        switch (event) {
            case FL_PUSH: {
                PasteNote_.clear();
                // A press on a scroll bar belongs to FLTK until the release, even when the pointer
                // leaves the bar; OnBar_ remembers that for the drag and release events.
                if (Over(vscrollbar) || Over(hscrollbar)) {
                    OnBar_ = true;
                    return Fl_Table::handle(event);
                }
                OnBar_ = false;
                // Cleared before the focus is asked for, so that after a refusal the drag and
                // release of this press find no cell and do nothing.
                ListCol_ = ListRow_ = 0;
                DragCol_ = DragRow_ = 0;
                if (!View.FocusControl(H)) return 1;
                int r = -1, c = -1;
                ResizeFlag flag;
                TableContext at = cursor2rowcol(r, c, flag);
                // The flag tells a press on a column edge, which FLTK turns into a resize, from
                // one on the title itself, which selects through ClickColumnHeader().
                if (at == CONTEXT_COL_HEADER && flag != RESIZE_NONE) {
                    Resizing_ = true;
                    return Fl_Table::handle(event);
                }
                if (at == CONTEXT_CELL) {
                    Click(c + 1, r + 1);
                    DragCol_ = c + 1;
                    DragRow_ = r + 1;
                } else if (at == CONTEXT_COL_HEADER) {
                    usersim::GridUser(H).ClickColumnHeader(c + 1);
                } else if (at == CONTEXT_ROW_HEADER) {
                    usersim::GridUser(H).ClickRowHeader(r + 1);
                }
                redraw();
                return 1;
            }
            case FL_DRAG: {
                if (OnBar_ || Resizing_) return Fl_Table::handle(event);
                // Dragging from a cell selects the block up to the cell under
                // the pointer, as a Shift+click there would.
                int r = -1, c = -1;
                ResizeFlag flag;
                // Messages go out only when the pointer enters another cell. After a press on
                // column 2, row 3, moving within that cell sends nothing, and reaching column 4,
                // row 5 sends one Shift+click there.
                if (DragCol_ > 0 && cursor2rowcol(r, c, flag) == CONTEXT_CELL &&
                    (c + 1 != DragCol_ || r + 1 != DragRow_)) {
                    DragCol_ = c + 1;
                    DragRow_ = r + 1;
                    // A press that becomes a drag no longer opens the list of the cell it began
                    // on.
                    ListCol_ = ListRow_ = 0;
                    zrwin::SetKeyDown(VK_SHIFT, true);
                    LPARAM at = gridkit::CellPoint(DragCol_, DragRow_);
                    SendMessage(H, WM_LBUTTONDOWN, 0, at);
                    SendMessage(H, WM_LBUTTONUP, 0, at);
                    zrwin::SetKeyDown(VK_SHIFT, false);
                    redraw();
                }
                return 1;
            }
            case FL_RELEASE:
                if (OnBar_) return Fl_Table::handle(event);
                if (Resizing_) {
                    // FLTK finishes the resize first, so that TakeWidths() reads the final column
                    // widths.
                    Resizing_ = false;
                    int handled = Fl_Table::handle(event);
                    TakeWidths();
                    return handled;
                }
                DragCol_ = DragRow_ = 0;
                // The list opens once the button is up, so that the release
                // does not land in the list.
                if (ListCol_ > 0) {
                    // The cell is copied and the fields cleared first, because the menu in
                    // OpenList() runs its own event loop and handles further events before it
                    // returns.
                    long col = ListCol_, row = ListRow_;
                    ListCol_ = ListRow_ = 0;
                    OpenList(col, row);
                }
                return 1;
            case FL_PASTE: {
                std::string why;
                int refused =
                    usersim::GridUser(H).PasteText(Fl::event_text() ? Fl::event_text() : "", &why);
                if (refused > 0) {
                    fl_beep();
                    // Two refused values give the reason followed by "(2 values not pasted)".
                    // Problem() shows this until the next key or press clears it.
                    PasteNote_ = why + " (" + std::to_string(refused) +
                                 (refused == 1 ? " value" : " values") + " not pasted)";
                }
                redraw();
                return 1;
            }
            case FL_MOUSEWHEEL:
            case FL_MOVE:
            case FL_ENTER:
            case FL_LEAVE:
                return Fl_Table::handle(event);
            case FL_FOCUS:
            case FL_UNFOCUS:
                // Declines FLTK's own keyboard focus for the table; keys are taken through Key()
                // instead.
                return 0;
            default:
                return Fl_Table::handle(event);
        }
    }

  protected:
    void draw() override {
        // The base draws first, since it paints the corner and the edges that the code below draws
        // over.
        Fl_Table::draw();
        // The corner above the row titles.
        if (row_header() && col_header() && row_header_width() > 0) {
            int cx = wix, cy = wiy, cw = row_header_width(), ch = col_header_height();
            fl_push_clip(cx, cy, cw, ch);
            fl_draw_box(FL_THIN_UP_BOX, cx, cy, cw, ch, FL_BACKGROUND_COLOR);
            fl_color(FL_FOREGROUND_COLOR);
            fl_font(FL_HELVETICA, FL_NORMAL_SIZE);
            fl_draw(CellText(H, SS_HEADER, SS_HEADER).c_str(), cx + 2, cy, cw - 4, ch,
                    FL_ALIGN_CENTER | FL_ALIGN_CLIP);
            fl_pop_clip();
        }
        if (Focused_) {
            fl_color(FL_SELECTION_COLOR);
            fl_rect(x(), y(), w(), h());
        }
    }

    void draw_cell(TableContext context, int R, int C, int X, int Y, int W, int Hh) override {
        if (!IsWindow(H)) return;
        switch (context) {
            case CONTEXT_STARTPAGE:
                // FLTK asks for this before any cell of a drawing, so the cells that follow are
                // painted from freshly read state.
                Page();
                return;
            case CONTEXT_COL_HEADER:
            case CONTEXT_ROW_HEADER: {
                if (W <= 0 || Hh <= 0) return;
                fl_push_clip(X, Y, W, Hh);
                fl_draw_box(FL_THIN_UP_BOX, X, Y, W, Hh, FL_BACKGROUND_COLOR);
                fl_color(FL_FOREGROUND_COLOR);
                fl_font(FL_HELVETICA, FL_NORMAL_SIZE);
                long col = context == CONTEXT_COL_HEADER ? C + 1 : SS_HEADER;
                long row = context == CONTEXT_COL_HEADER ? SS_HEADER : R + 1;
                // A title with a note (a field's type and width) shows the note.
                char note[256] = {};
                std::string t = gridkit::GetCellNote(H, col, row, note, sizeof note)
                                    ? Fit(note, W - 4)
                                    : CellText(H, col, row);
                fl_draw(t.c_str(), X + 2, Y, W - 4, Hh, FL_ALIGN_CENTER | FL_ALIGN_CLIP);
                fl_pop_clip();
                return;
            }
            case CONTEXT_CELL:
                // Hidden rows and columns have a height or width of zero and are left out.
                if (W > 0 && Hh > 0) Cell(C + 1, R + 1, X, Y, W, Hh);
                return;
            default:
                return;
        }
    }

  private:
    bool Over(const Fl_Widget* bar) const { return bar->visible() && Fl::event_inside(bar); }

    // Scrolls so that cell (col, row), from 0, is in view.
    void Reveal(long col, long row) {
        // The last row in view may be cut off, so it counts as out of view. With rows 10 to 20
        // showing, row 25 makes 25 - 10 + 2 = 17 the top row, which leaves 25 a little above the
        // bottom. Columns work the same way, and a cell above or left of the view becomes the
        // first one shown.
        if (row >= 0 && row < rows()) {
            if (row < toprow)
                row_position(static_cast<int>(row));
            else if (row > botrow - 1 && botrow > toprow)
                row_position(static_cast<int>(row - (botrow - toprow) + 2));
        }
        if (col >= 0 && col < cols()) {
            if (col < leftcol)
                col_position(static_cast<int>(col));
            else if (col > rightcol - 1 && rightcol > leftcol)
                col_position(static_cast<int>(col - (rightcol - leftcol) + 2));
        }
    }

    // A click on a cell, as the grid window takes it; a click on a list
    // cell's arrow also opens its list when the button is released.
    void Click(long col, long row) {
        zrwin::SetKeyDown(VK_SHIFT, Fl::event_state(FL_SHIFT) != 0);
        // event_clicks() is nonzero from the second click of a quick series on, and the grid then
        // gets a double click in place of the press.
        bool twice = Fl::event_clicks() != 0;
        LPARAM at = gridkit::CellPoint(col, row);
        SendMessage(H, twice ? WM_LBUTTONDBLCLK : WM_LBUTTONDOWN, 0, at);
        SendMessage(H, WM_LBUTTONUP, 0, at);
        zrwin::SetKeyDown(VK_SHIFT, false);
        ss_celltype t{};
        if (!SSGetCellType(H, col, row, &t) || t.Type != SS_TYPE_COMBOBOX) return;
        int X = 0, Y = 0, W = 0, Hh = 0;
        find_cell(CONTEXT_CELL, static_cast<int>(row - 1), static_cast<int>(col - 1), X, Y, W, Hh);
        // With a cell at 100 that is 80 wide and an arrow of 16, presses from 164 on hit the
        // arrow. Only the cell is noted here; FL_RELEASE opens the list.
        if (Fl::event_x() >= X + W - ArrowWidth()) {
            ListCol_ = col;
            ListRow_ = row;
        }
    }

    // Alt+Down and F4: the active cell's list, when it is one a person may edit.
    void OpenActiveList() {
        long col = 0, row = 0;
        SSGetActiveCell(H, &col, &row);
        ss_celltype t{};
        if (!SSGetCellType(H, col, row, &t) || t.Type != SS_TYPE_COMBOBOX) return;
        // A cell's lock counts only while the grid's protection is on.
        if (SSGetBool(H, SSB_PROTECT) && SSGetLock(H, col, row)) {
            fl_beep();
            return;
        }
        OpenList(col, row);
    }

    // The drop-down of a list cell, opened on the current choice and marking
    // it; a pick moves the list's selection with the keys a person would
    // use: open, to the top, down to the item, Enter.
    void OpenList(long col, long row) {
        std::vector<std::string> items = ListItems(H, col, row);
        if (items.empty()) return;
        int X = 0, Y = 0, W = 0, Hh = 0;
        find_cell(CONTEXT_CELL, static_cast<int>(row - 1), static_cast<int>(col - 1), X, Y, W, Hh);
        long current = SSComboBoxSendMessage(H, col, row, CB_GETCURSEL, 0, 0);
        // While this very cell is being edited, the choice not yet entered stands in the edit
        // state, so it replaces the stored one as the marked item.
        if (SSGetEditMode(H)) {
            long ec = 0, er = 0;
            int sel = -1;
            SSGetEditState(H, &ec, &er, nullptr, 0, &sel);
            if (ec == col && er == row) current = sel;
        }
        // The extra entry is the empty item that ends an FLTK menu. The labels point into items,
        // which must therefore live as long as the menu.
        std::vector<Fl_Menu_Item> menu(items.size() + 1);
        for (size_t i = 0; i < items.size(); ++i) {
            menu[i] = Fl_Menu_Item{};
            menu[i].text = items[i].empty() ? " " : items[i].c_str();
            menu[i].flags = FL_MENU_RADIO | (static_cast<long>(i) == current ? FL_MENU_VALUE : 0);
            menu[i].labelsize_ = static_cast<uchar>(FL_NORMAL_SIZE);
        }
        menu.back() = Fl_Menu_Item{};
        const Fl_Menu_Item* start = current >= 0 && current < static_cast<long>(items.size())
                                        ? &menu[static_cast<size_t>(current)]
                                        : nullptr;
        const Fl_Menu_Item* picked = menu[0].pulldown(X, Y + Hh, W, 0, start);
        // The menu's event loop may have closed the dialog, so a pick is dropped when the window
        // is gone.
        if (!picked || !IsWindow(H)) return;
        long index = picked - menu.data();
        if (!SSGetEditMode(H)) zrwin::PressKey(H, SS_VK_F2);
        // As many Up presses as there are items reach the top from any starting point. Picking
        // index 3 of 5 sends 5 times Up, 3 times Down and Enter, so the choice passes the same
        // checks as one made by hand.
        for (size_t i = 0; i < items.size(); ++i) zrwin::PressKey(H, VK_UP);
        for (long i = 0; i < index; ++i) zrwin::PressKey(H, VK_DOWN);
        zrwin::PressKey(H, VK_RETURN);
        redraw();
    }

    // A column edge the person dragged: the grid takes the new width.
    void TakeWidths() {
        for (int c = 0; c < cols(); ++c) {
            int& was = Widths_[static_cast<size_t>(c)];
            int now = col_width(c);
            // A width of 0 marks a hidden column, which must not be given a new width here.
            if (now == was || was == 0) continue;
            was = now;
            // Turns screen pixels back into characters: at scale 1.5, a column dragged to 120
            // pixels gets 120 / (10 * 1.5) = 8.
            SSSetColWidth(H, c + 1, now / (zrpresent::kGridCharWidth * Scale()));
        }
    }

    // State read once per drawing.
    void Page() {
        // Cell() and DrawEdit() work from these copies, so the cells of one drawing agree and the
        // kit is not asked for the block and edit state again for each cell.
        ss_cellcoord ul{}, lr{};
        HasBlock_ = SSGetSelectBlock(H, &ul, &lr) != 0;
        BlockUL_ = ul;
        BlockLR_ = lr;
        SSGetActiveCell(H, &ActiveCol_, &ActiveRow_);
        char buf[256] = {};
        EditSel_ = -1;
        Editing_ = SSGetEditState(H, &EditCol_, &EditRow_, buf, sizeof buf, &EditSel_) != 0;
        EditText_ = buf;
        // Without an edit, or if the kit leaves the caret unset, it stands at the end of the text
        // with nothing selected.
        Caret_ = Anchor_ = static_cast<int>(EditText_.size());
        if (Editing_) SSGetEditCaret(H, &Caret_, &Anchor_);
        Refused_ = SSGetEditProblem(H, nullptr, 0) != 0;
        Protect_ = SSGetBool(H, SSB_PROTECT) != 0;
        // Leaves out the last row, which may be cut off: top row 0 and bottom row 20 count as 20
        // rows. A very low grid still counts as 1.
        gridkit::SetPageRows(H, std::max(1, botrow - toprow));
    }

    // The block's corners can come in any order. One from column 5, row 8 to column 2, row 3 still
    // contains column 3, row 4.
    bool InBlock(long col, long row) const {
        return HasBlock_ && col >= std::min(BlockUL_.Col, BlockLR_.Col) &&
               col <= std::max(BlockUL_.Col, BlockLR_.Col) &&
               row >= std::min(BlockUL_.Row, BlockLR_.Row) &&
               row <= std::max(BlockUL_.Row, BlockLR_.Row);
    }

    void Cell(long col, long row, int X, int Y, int W, int Hh) {
        ss_celltype t{};
        SSGetCellType(H, col, row, &t);
        bool locked = Protect_ && SSGetLock(H, col, row);
        bool editing = Editing_ && col == EditCol_ && row == EditRow_;
        bool active = col == ActiveCol_ && row == ActiveRow_;
        // The first match wins: a cell being edited is white even inside the block, and the
        // block's tint hides the tint of a locked cell.
        Fl_Color bg = editing             ? FL_WHITE
                      : InBlock(col, row) ? fl_color_average(FL_SELECTION_COLOR, FL_WHITE, 0.25f)
                      : locked            ? fl_color_average(FL_BACKGROUND_COLOR, FL_WHITE, 0.6f)
                                          : FL_BACKGROUND2_COLOR;
        Fl_Color fg = locked && !editing ? FL_DARK3 : FL_FOREGROUND_COLOR;
        fl_push_clip(X, Y, W, Hh);
        fl_color(bg);
        fl_rectf(X, Y, W, Hh);
        fl_font(FL_HELVETICA, FL_NORMAL_SIZE);
        std::string text = CellText(H, col, row);
        switch (t.Type) {
            case SS_TYPE_CHECKBOX: {
                // Leaves 2 pixels above and below in a low row and stops growing at 13: a height
                // of 14 gives a box of 10, a height of 20 one of 13.
                int s = std::min(13, Hh - 4);
                int cx = X + (W - s) / 2, cy = Y + (Hh - s) / 2;
                fl_draw_box(FL_DOWN_BOX, cx, cy, s, s, FL_WHITE);
                if (text == "1") {
                    fl_color(fg);
                    fl_line_style(FL_SOLID, 2);
                    fl_line(cx + 3, cy + s / 2, cx + s / 2 - 1, cy + s - 4, cx + s - 3, cy + 3);
                    // The line style stays in force until changed, so without this the grid lines
                    // and frames drawn later would be 2 pixels wide too.
                    fl_line_style(0);
                }
                break;
            }
            case SS_TYPE_BUTTON:
                fl_draw_box(FL_UP_BOX, X + 1, Y + 1, W - 2, Hh - 2, FL_BACKGROUND_COLOR);
                fl_color(fg);
                fl_draw(text.c_str(), X + 2, Y, W - 4, Hh, FL_ALIGN_CENTER | FL_ALIGN_CLIP);
                break;
            case SS_TYPE_COMBOBOX: {
                std::string shown = text;
                if (editing) {
                    std::vector<std::string> items = ListItems(H, col, row);
                    // During an edit the cell's data still holds the old choice, so the item is
                    // looked up by the edit's selection; -1 or an index past the end shows
                    // nothing.
                    shown = EditSel_ >= 0 && EditSel_ < static_cast<int>(items.size())
                                ? items[static_cast<size_t>(EditSel_)]
                                : "";
                }
                fl_color(fg);
                fl_draw(Fit(shown, W - ArrowWidth() - 6).c_str(), X + 3, Y, W - ArrowWidth() - 4,
                        Hh, FL_ALIGN_LEFT | FL_ALIGN_CLIP);
                int ax = X + W - ArrowWidth();
                fl_draw_box(FL_THIN_UP_BOX, ax, Y + 1, ArrowWidth() - 1, Hh - 2,
                            FL_BACKGROUND_COLOR);
                fl_color(FL_FOREGROUND_COLOR);
                int my = Y + Hh / 2;
                fl_polygon(ax + Px(4), my - Px(2), ax + ArrowWidth() - Px(5), my - Px(2),
                           ax + ArrowWidth() / 2 - 1, my + Px(3));
                break;
            }
            default: {
                bool number = t.Type == SS_TYPE_INTEGER || t.Type == SS_TYPE_FLOAT;
                const std::string& shown = editing ? EditText_ : text;
                fl_color(fg);
                if (editing) {
                    DrawEdit(X, Y, W, Hh);
                } else {
                    // Numbers are not passed through Fit(); one that is too wide is cut by the
                    // clip instead.
                    std::string fitted = number ? shown : Fit(shown, W - 6);
                    fl_draw(fitted.c_str(), X + 3, Y, W - 6, Hh,
                            (number ? FL_ALIGN_RIGHT : FL_ALIGN_LEFT) | FL_ALIGN_CLIP);
                }
                break;
            }
        }
        fl_color(FL_LIGHT2);
        // Starting one pixel up and to the left puts the top and left sides outside the clip, so
        // each cell shows only its right and bottom lines and neighbours do not double them.
        fl_rect(X - 1, Y - 1, W + 1, Hh + 1);
        if (active) {
            // Drawn after the grid lines so that they do not cover it. The two nested rectangles
            // make a frame 2 pixels thick, red while the entry is refused.
            fl_color(editing && Refused_ ? FL_RED : FL_FOREGROUND_COLOR);
            fl_rect(X, Y, W, Hh);
            fl_rect(X + 1, Y + 1, W - 2, Hh - 2);
        }
        fl_pop_clip();
    }

    // The text being typed, with its selection and caret, scrolled so that
    // the caret stays in view.
    void DrawEdit(int X, int Y, int W, int Hh) {
        const std::string& t = EditText_;
        // Caret and anchor are byte offsets into the text; they are forced into its range because
        // they index it below.
        size_t caret = std::min(static_cast<size_t>(std::max(0, Caret_)), t.size());
        size_t anchor = std::min(static_cast<size_t>(std::max(0, Anchor_)), t.size());
        int room = W - 6;
        int caretX = static_cast<int>(fl_width(t.c_str(), static_cast<int>(caret)));
        // Moves the text left once the caret would pass the right edge. With W = 86 there is room
        // for 80; a caret at 100 gives a shift of 22 and stands at X + 3 - 22 + 100 = X + 81. The
        // caller's clip hides what sticks out on the left.
        int shift = std::max(0, caretX - room + 2);
        int left = X + 3 - shift;
        if (caret != anchor) {
            size_t a = std::min(caret, anchor), b = std::max(caret, anchor);
            int ax = left + static_cast<int>(fl_width(t.c_str(), static_cast<int>(a)));
            int bx = left + static_cast<int>(fl_width(t.c_str(), static_cast<int>(b)));
            fl_color(FL_SELECTION_COLOR);
            fl_rectf(ax, Y + 3, bx - ax, Hh - 6);
        }
        fl_color(FL_FOREGROUND_COLOR);
        // This fl_draw() takes the baseline, not the top: with Hh = 20, a font height of 16 and a
        // descent of 4, it lies at Y + 10 - 8 + 16 - 4 = Y + 14.
        fl_draw(t.c_str(), left, Y + Hh / 2 - fl_height() / 2 + fl_height() - fl_descent());
        if (caret != anchor) {
            // The selected characters in the selection's text colour.
            size_t a = std::min(caret, anchor), b = std::max(caret, anchor);
            int ax = left + static_cast<int>(fl_width(t.c_str(), static_cast<int>(a)));
            fl_color(fl_contrast(FL_FOREGROUND_COLOR, FL_SELECTION_COLOR));
            // Drawn a second time over the text above, at the same baseline, so only the colour of
            // the selected part changes.
            fl_draw(t.c_str() + a, static_cast<int>(b - a), ax,
                    Y + Hh / 2 - fl_height() / 2 + fl_height() - fl_descent());
        }
        fl_color(FL_FOREGROUND_COLOR);
        fl_yxline(left + caretX, Y + 3, Y + Hh - 4);
    }

    // Pixel width last set for each column, from index 0: -1 before the first Sync() and 0 while
    // hidden. Sync() and TakeWidths() compare with it to find changes.
    std::vector<int> Widths_;
    // One entry per row, from index 0; 1 means that its height has been set to 0.
    std::vector<char> Hidden_;
    bool OnBar_ = false;
    long ListCol_ = 0, ListRow_ = 0;  // a list whose arrow was pressed
    // From here to Protect_, apart from the active cell, the values are what Page() read for the
    // current drawing; input handlers ask the kit itself instead.
    bool HasBlock_ = false;
    ss_cellcoord BlockUL_{}, BlockLR_{};
    // Written by Sync() as well as Page(); Sync() compares against it to decide whether to scroll.
    long ActiveCol_ = 0, ActiveRow_ = 0;
    bool Editing_ = false;
    long EditCol_ = 0, EditRow_ = 0;
    int EditSel_ = -1;
    std::string EditText_;
    int Caret_ = 0, Anchor_ = 0;
    bool Refused_ = false;
    bool Protect_ = true;
    // Set from the press on a column edge to the release, so the drag in between goes to FLTK and
    // selects no cells.
    bool Resizing_ = false;
    long DragCol_ = 0, DragRow_ = 0;  // the cell a drag is over
    std::string PasteNote_;           // why values of the last paste were refused
};

}  // namespace

// GridPeer is local to this source, so this is how other sources get one, held as a plain Peer.
std::unique_ptr<Peer> MakeGridPeer(HWND h, DialogView& view, int x, int y, int w, int h2) {
    return std::make_unique<GridPeer>(h, view, x, y, w, h2);
}

}  // namespace zrpresent_detail
