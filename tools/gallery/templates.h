/*
 * Builds the gallery's dialog templates in code and defines the control ids that tie them to the
 * dialog classes. Item and Popup fill in the common fields, and the template functions combine
 * them into a launcher, a tabbed dialog with its pages, a dynamic layout and a help topic. The
 * module registers the results under names, and the dialog classes then attach their controls by
 * id. Ids, captions and positions must therefore change together with the classes that use them.
 */
#pragma once
// Dialog templates of the gallery, in dialog units (2 px each). Header-only
// so that the screen tests check the windows against the same templates.
#include <owl/module.h>
#include <win/win32.h>

namespace gallery {

// Launcher.
constexpr int IDC_OPEN_FIELDS = 201;
constexpr int IDC_OPEN_TABS = 202;
constexpr int IDC_OPEN_LAYOUT = 203;
// Tabbed dialog: one tab per page (push-like automatic radio buttons, the
// checked one is the open page), and the pages' controls.
constexpr int IDC_TAB_FIRST = 301;
// Tabs take the ids 301 to 304. The count also sizes the label array in TabsTemplate and the page
// array in TabsDialog, so a new tab needs an entry in both.
constexpr int kTabCount = 4;
constexpr int IDC_HELP = 998;
// All pages can share this id, because each page is a window of its own and looks up only its own
// children.
constexpr int IDC_PAGE_GRID = 101;
constexpr int IDC_PAGE_DATE = 102;
// Dynamic-layout dialog: the toggles, the category and its two anchors.
constexpr int IDC_DETAILS = 501;
constexpr int IDC_MOVE = 502;
constexpr int IDC_LOCK = 503;
// The category is the inclusive range 401 to 404, two labels and their two fields. A control given
// an id in this range is shown, moved and disabled with them.
constexpr int IDC_CAT_FIRST = 401;
constexpr int IDC_NAME = 402;
constexpr int IDC_START = 404;
constexpr int IDC_CAT_LAST = 404;
// The anchors lie outside the category's range, so they stay put while the category moves between
// them.
constexpr int IDC_ANCHOR_TOP = 410;
constexpr int IDC_ANCHOR_LOW = 411;
// The help topic window's dialog.
constexpr int IDC_TOPIC = 601;

inline TDialogTemplateItem Item(int id, const char* cls, const char* text, int x, int y, int w,
                                int h, unsigned long style = WS_VISIBLE) {
    TDialogTemplateItem item;
    item.Id = id;
    item.ClassName = cls;
    item.Text = text;
    item.X = x;
    item.Y = y;
    item.W = w;
    item.H = h;
    // WS_CHILD is added to any style, so a caller passing 0, as for the anchors, gets an invisible
    // child control.
    item.Style = style | WS_CHILD;
    return item;
}

inline TDialogTemplate Popup(const char* caption, int x, int y, int w, int h) {
    TDialogTemplate t;
    t.X = x;
    t.Y = y;
    t.W = w;
    t.H = h;
    t.Caption = caption;
    t.Style = WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
    return t;
}

// Despite the name, also used for edit and date fields: it only means visible and reachable with
// the Tab key.
constexpr unsigned long kButton = WS_VISIBLE | WS_TABSTOP;

// Close carries IDCANCEL, so the launcher needs no handler for it. The id -1 marks controls that
// no code looks up.
inline TDialogTemplate LauncherTemplate() {
    TDialogTemplate t = Popup("Dialog gallery", 10, 10, 200, 124);
    t.Items = {
        Item(-1, "STATIC", "Open a dialog of the libraries on real data.", 10, 6, 180, 14,
             WS_VISIBLE | SS_CENTER),
        Item(IDC_OPEN_FIELDS, "BUTTON", "&Field matching...", 20, 24, 160, 18, kButton),
        Item(IDC_OPEN_TABS, "BUTTON", "&Tabbed grids...", 20, 46, 160, 18, kButton),
        Item(IDC_OPEN_LAYOUT, "BUTTON", "&Dynamic layout...", 20, 68, 160, 18, kButton),
        Item(-1, "BorShade", "", 6, 92, 188, 1, WS_VISIBLE),
        Item(IDCANCEL, "BUTTON", "Close", 60, 100, 80, 18, kButton),
    };
    return t;
}

inline TDialogTemplate TabsTemplate() {
    TDialogTemplate t = Popup("Grids of every kind", 30, 30, 320, 232);
    const char* tabs[kTabCount] = {"Numbers", "Series", "Names", "Mixed"};
    // Tabs are 62 wide at a pitch of 64, so they start at 4, 68, 132 and 196 with a gap of 2.
    // Being automatic radio buttons, they release each other when one is clicked.
    for (int i = 0; i < kTabCount; ++i)
        t.Items.push_back(Item(IDC_TAB_FIRST + i, "BUTTON", tabs[i], 4 + 64 * i, 8, 62, 14,
                               kButton | BS_AUTORADIOBUTTON | BS_PUSHLIKE));
    t.Items.push_back(Item(-1, "BorShade", "", 4, 205, 312, 1, WS_VISIBLE));
    t.Items.push_back(Item(IDOK, "BUTTON", "", 110, 210, 60, 18, kButton | BS_DEFPUSHBUTTON));
    t.Items.push_back(Item(IDCANCEL, "BUTTON", "", 180, 210, 60, 18, kButton));
    t.Items.push_back(Item(IDC_HELP, "BUTTON", "", 250, 210, 60, 18, kButton));
    return t;
}

// A page of the tabbed dialog, placed under the tab buttons.
inline TDialogTemplate PageTemplate(bool withDate) {
    // Fits between the tabs, which end at 8 + 14 = 22, and the line at 205: the page runs from 22
    // to 202. Its style lacks WS_VISIBLE, so a page isn't shown merely by being created.
    TDialogTemplate t;
    t.X = 4;
    t.Y = 22;
    t.W = 312;
    t.H = 180;
    t.Style = WS_CHILD | WS_BORDER;
    // With a date the grid ends at 4 + 140 = 144, which leaves room for the row at 150; without
    // one it fills the page down to 176.
    t.Items.push_back(Item(IDC_PAGE_GRID, "va32Spread25", "", 4, 4, 304, withDate ? 140 : 172,
                           WS_VISIBLE | WS_BORDER | WS_TABSTOP));
    if (withDate) {
        t.Items.push_back(Item(-1, "STATIC", "Sampled on (1990 to 2030):", 4, 152, 110, 12));
        t.Items.push_back(
            Item(IDC_PAGE_DATE, "fp32DateTime3x", "", 120, 150, 80, 14, kButton | WS_BORDER));
    }
    return t;
}

// The fields span 40 to 74. Moved down by the anchors' distance, 96 - 40 = 56, they span 96 to 130
// and still clear the line at 142.
inline TDialogTemplate LayoutTemplate() {
    TDialogTemplate t = Popup("Dynamic layout", 60, 60, 240, 172);
    t.Items = {
        Item(IDC_DETAILS, "BUTTON", "Hide details", 10, 8, 68, 16, kButton),
        Item(IDC_MOVE, "BUTTON", "Move down", 86, 8, 68, 16, kButton),
        Item(IDC_LOCK, "BUTTON", "Disable", 162, 8, 68, 16, kButton),
        Item(IDC_ANCHOR_TOP, "STATIC", "", 10, 40, 1, 1, 0),
        Item(IDC_ANCHOR_LOW, "STATIC", "", 10, 96, 1, 1, 0),
        Item(IDC_CAT_FIRST, "STATIC", "Name:", 10, 42, 40, 12),
        Item(IDC_NAME, "EDIT", "", 54, 40, 120, 14, kButton | WS_BORDER),
        Item(403, "STATIC", "Start:", 10, 62, 40, 12),
        Item(IDC_START, "fp32DateTime3x", "", 54, 60, 80, 14, kButton | WS_BORDER),
        Item(-1, "BorShade", "", 4, 142, 232, 1, WS_VISIBLE),
        Item(IDOK, "BUTTON", "", 60, 148, 56, 18, kButton | BS_DEFPUSHBUTTON),
        Item(IDCANCEL, "BUTTON", "", 124, 148, 56, 18, kButton),
    };
    return t;
}

inline TDialogTemplate TopicTemplate() {
    // The text control starts empty, and TopicDialog fills it in during setup.
    TDialogTemplate t = Popup("Help", 80, 80, 160, 70);
    t.Items = {
        Item(IDC_TOPIC, "STATIC", "", 8, 8, 144, 30, WS_VISIBLE | SS_CENTER),
        Item(IDOK, "BUTTON", "", 52, 46, 56, 18, kButton | BS_DEFPUSHBUTTON),
    };
    return t;
}

// Pixel rectangle on the screen of a popup dialog's client area, as the
// stand-in places a dialog that has no parent window.
inline RECT ClientOnScreen(const TDialogTemplate& t) {
    RECT pos{t.X, t.Y, t.X + t.W, t.Y + t.H};
    // Converts units to pixels in place: the tabbed dialog at 30, 30 with size 320 by 232 becomes
    // 60, 60 to 700, 524. The frame and caption then shift the rectangle but leave its size at 640
    // by 464.
    MapDialogRect(nullptr, &pos);
    int side = zrwin::kFrameWidth, top = zrwin::kFrameWidth + zrwin::kCaptionHeight;
    return {pos.left + side, pos.top + top, pos.left + side + (pos.right - pos.left),
            pos.top + top + (pos.bottom - pos.top)};
}

}  // namespace gallery
