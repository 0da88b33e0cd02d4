// The dialogs in real windows: the gallery and the import tool started under
// a display and driven with real X input. Values are checked as the programs
// read them back through the data transfer; windows against their templates'
// rectangles, never pixels.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>

#include "fielddesc.h"
#include "screen.h"
#include "templates.h"
#include "xclose.h"

namespace {

using namespace screentest;

constexpr const char* kFieldTitle = "ArcView Shape File Fields";
constexpr const char* kTabsTitle = "Grids of every kind";
constexpr const char* kLayoutTitle = "Dynamic layout";
constexpr const char* kLauncherTitle = "Dialog gallery";
constexpr const char* kTopicTitle = "Help";
constexpr int kExitSeconds = 15;

#define SKIP_WITHOUT_DISPLAY()                                           \
    do {                                                                 \
        if (!DisplayOpens()) {                                           \
            GTEST_SKIP() << "no X display; run under scripts/with-xvfb"; \
        }                                                                \
    } while (false)

std::string Sample(const char* name) { return std::string(ZR_TEST_DATA_DIR) + "/sample/" + name; }

// The field matching dialog's template, as the attribute library registered it.
const TDialogTemplate& FieldTemplate() {
    static zrFieldDescDialog probe(nullptr, "FIELDDESCDIALOG");
    return *probe.GetModule()->FindDialog("FIELDDESCDIALOG");
}

// A control's rectangle in its dialog's client area, in pixels.
RECT ItemRect(const TDialogTemplate& t, int id) {
    for (const TDialogTemplateItem& i : t.Items)
        if (i.Id == id) {
            RECT r{i.X, i.Y, i.X + i.W, i.Y + i.H};
            MapDialogRect(nullptr, &r);
            return r;
        }
    ADD_FAILURE() << "no control " << id;
    return {};
}

// A point inside a control: its centre, or `dx`, `dy` pixels from its corner.
void ClickItem(unsigned long window, const TDialogTemplate& t, int id, int dx = -1, int dy = -1) {
    RECT r = ItemRect(t, id);
    Click(window, dx < 0 ? (r.left + r.right) / 2 : r.left + dx,
          dy < 0 ? (r.top + r.bottom) / 2 : r.top + dy);
}

// The window is the template's client area in size (times `scale`), centred
// on the window it opens over, the first one on the screen.
void ExpectPlacedAs(unsigned long window, const TDialogTemplate& t, unsigned long owner = 0,
                    int scale = 1) {
    RECT want = gallery::ClientOnScreen(t);
    Geometry g = GeometryOf(window);
    Geometry o = owner ? GeometryOf(owner) : ScreenSize();
    EXPECT_EQ((want.right - want.left) * scale, g.W);
    EXPECT_EQ((want.bottom - want.top) * scale, g.H);
    EXPECT_NEAR(o.X + (o.W - g.W) / 2, g.X, 1);
    EXPECT_NEAR(o.Y + (o.H - g.H) / 2, g.Y, 1);
}

bool Has(const std::string& output, const std::string& line) {
    std::istringstream in(output);
    std::string l;
    while (std::getline(in, l))
        if (l == line) return true;
    return false;
}

// The field grid's first cell is active when the dialog opens: a click on the
// grid's corner gives it the focus, then each field in turn gets the item
// that many places down its list.
void PickThreeCoefficients() {
    Keys("F2 Down Return Down F2 Down Down Return Down F2 Down Down Down Return");
}

void FocusFieldGrid(unsigned long window) {
    ClickItem(window, FieldTemplate(), IDC_FIELDSELECTORSPREAD, 4, 4);
}

TEST(ScreenGallery, FieldMatching_picksReadBack) {
    SKIP_WITHOUT_DISPLAY();
    App app({ZRGALLERY_PATH, "fields", Sample("regions.dbf")});
    unsigned long w = WaitWindow(kFieldTitle);
    ASSERT_NE(0u, w) << app.Errors();
    ExpectPlacedAs(w, FieldTemplate());
    FocusFieldGrid(w);
    PickThreeCoefficients();
    ClickItem(w, FieldTemplate(), IDOK);
    int status = -1;
    ASSERT_TRUE(app.WaitExit(kExitSeconds, &status));
    EXPECT_EQ(0, status);
    std::string out = app.Output();
    EXPECT_TRUE(Has(out, "fields.Name=Nordwald,Osthuegel,Seenmitte,Suedtal,Ostmark,Inselgruppe"))
        << out;
    EXPECT_TRUE(Has(out, "fields.Area=10520.75,14388.10,8321.40,9102.55,13777.00,1210.30")) << out;
    EXPECT_TRUE(Has(out, "fields.Population=182300,246150,512900,98400,301250,7350")) << out;
    EXPECT_TRUE(Has(out, "fields.Density=(not assigned)")) << out;
}

// Each way of leaving without OK keeps every field unassigned.
TEST(ScreenGallery, FieldMatching_leavingWithoutOkAssignsNothing) {
    SKIP_WITHOUT_DISPLAY();
    enum class Leave { CancelButton, EscapeKey, CloseBox };
    for (Leave leave : {Leave::CancelButton, Leave::EscapeKey, Leave::CloseBox}) {
        SCOPED_TRACE(static_cast<int>(leave));
        App app({ZRGALLERY_PATH, "fields", Sample("regions.dbf")});
        unsigned long w = WaitWindow(kFieldTitle);
        ASSERT_NE(0u, w) << app.Errors();
        FocusFieldGrid(w);
        PickThreeCoefficients();
        if (leave == Leave::CancelButton) ClickItem(w, FieldTemplate(), IDCANCEL);
        if (leave == Leave::EscapeKey) Keys("Escape");
        if (leave == Leave::CloseBox) {
            ASSERT_TRUE(RequestClose(w));
        }
        ASSERT_TRUE(app.WaitExit(kExitSeconds));
        std::string out = app.Output();
        for (const char* coef : {"Name", "Area", "Population", "Density"})
            EXPECT_TRUE(Has(out, std::string("fields.") + coef + "=(not assigned)")) << out;
    }
}

// A coefficient picked for a second field is taken from the first, which
// the person sees change; the values read back follow the later field.
TEST(ScreenGallery, FieldMatching_secondPickClearsTheFirst) {
    SKIP_WITHOUT_DISPLAY();
    App app({ZRGALLERY_PATH, "fields", Sample("regions.dbf")});
    unsigned long w = WaitWindow(kFieldTitle);
    ASSERT_NE(0u, w) << app.Errors();
    FocusFieldGrid(w);
    RECT grid = ItemRect(FieldTemplate(), IDC_FIELDSELECTORSPREAD);
    RECT first{grid.left + 1, grid.top + 21, grid.right - 1, grid.top + 41};
    Keys("F2 Down Return");
    std::string picked = Pixels(w, first.left, first.top, first.right - first.left, 20);
    Keys("Down F2 Down Return");
    EXPECT_NE(picked, Pixels(w, first.left, first.top, first.right - first.left, 20));
    ClickItem(w, FieldTemplate(), IDOK);
    ASSERT_TRUE(app.WaitExit(kExitSeconds));
    std::string out = app.Output();
    EXPECT_TRUE(Has(out, "fields.Name=10520.75,14388.10,8321.40,9102.55,13777.00,1210.30")) << out;
}

// Each field's title shows its type and width ("POP (N 9)"): there is ink to
// the right of where the name alone would end in its centred title.
TEST(ScreenGallery, FieldMatching_titlesShowTypeAndWidth) {
    SKIP_WITHOUT_DISPLAY();
    App app({ZRGALLERY_PATH, "fields", Sample("regions.dbf")});
    unsigned long w = WaitWindow(kFieldTitle);
    ASSERT_NE(0u, w) << app.Errors();
    RECT grid = ItemRect(FieldTemplate(), IDC_FIELDSELECTORSPREAD);
    int top = grid.top + 1 + 20 + 2 * 20;  // the title of POP, row 3
    EXPECT_TRUE(HasInk(Pixels(w, grid.left + 100, top + 4, 12, 12)));
    Keys("Escape");
    EXPECT_TRUE(app.WaitExit(kExitSeconds));
}

// The page's rectangle in the tabbed dialog's client area, and a control's
// on the page, in pixels.
RECT PageItemRect(bool datePage, int id) {
    TDialogTemplate page = gallery::PageTemplate(datePage);
    RECT origin{page.X, page.Y, 0, 0};
    MapDialogRect(nullptr, &origin);
    RECT r = ItemRect(page, id);
    int frame = 1;  // the page's border
    return {origin.left + frame + r.left, origin.top + frame + r.top, origin.left + frame + r.right,
            origin.top + frame + r.bottom};
}

void ClickTab(unsigned long w, int index) {
    ClickItem(w, gallery::TabsTemplate(), gallery::IDC_TAB_FIRST + index);
}

TEST(ScreenGallery, Tabs_realNumberAndDateReadBack) {
    SKIP_WITHOUT_DISPLAY();
    App app({ZRGALLERY_PATH, "tabs"});
    unsigned long w = WaitWindow(kTabsTitle);
    ASSERT_NE(0u, w) << app.Errors();
    ExpectPlacedAs(w, gallery::TabsTemplate());
    // The grid's corner focuses it; its first cell is the active one.
    RECT grid = PageItemRect(false, gallery::IDC_PAGE_GRID);
    Click(w, grid.left + 4, grid.top + 4);
    Type("2.5");
    Keys("Return");
    ClickTab(w, 3);
    RECT date = PageItemRect(true, gallery::IDC_PAGE_DATE);
    Click(w, (date.left + date.right) / 2, (date.top + date.bottom) / 2);
    Keys("Delete");
    Type("07041998");
    ClickItem(w, gallery::TabsTemplate(), IDOK);
    ASSERT_TRUE(app.WaitExit(kExitSeconds));
    std::string out = app.Output();
    EXPECT_TRUE(Has(out, "tabs=ok")) << out;
    EXPECT_TRUE(Has(out, "numbers.r0c0=2.5")) << out;
    EXPECT_TRUE(Has(out, "numbers.r0c1=182300")) << out;
    EXPECT_TRUE(Has(out, "sampled=1998-07-04")) << out;
    EXPECT_TRUE(Has(out, "mixed.list=medium")) << out;
}

// A date outside the control's range (1990 to 2030) is refused when the
// focus leaves the control and when OK is pressed: the dialog stays open, the
// control keeps the focus and is marked, and the date the person then mends
// is read back.
TEST(ScreenGallery, Tabs_dateOutsideTheRangeIsRefused) {
    SKIP_WITHOUT_DISPLAY();
    App app({ZRGALLERY_PATH, "tabs"});
    unsigned long w = WaitWindow(kTabsTitle);
    ASSERT_NE(0u, w) << app.Errors();
    ClickTab(w, 3);
    RECT date = PageItemRect(true, gallery::IDC_PAGE_DATE);
    Click(w, (date.left + date.right) / 2, (date.top + date.bottom) / 2);
    Keys("Delete");
    Type("02302050");
    Keys("Tab");  // refused: the focus stays
    EXPECT_TRUE(HasRed(Pixels(w, date.left, date.top, date.right - date.left, 3)));
    Keys("Delete");
    Type("07041985");
    ClickItem(w, gallery::TabsTemplate(), IDOK);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    EXPECT_TRUE(WindowShown(kTabsTitle));
    EXPECT_TRUE(HasRed(Pixels(w, date.left, date.top, date.right - date.left, 3)));
    Keys("Delete");  // the control still has the focus
    Type("07041995");
    EXPECT_FALSE(HasRed(Pixels(w, date.left, date.top, date.right - date.left, 3)));
    ClickItem(w, gallery::TabsTemplate(), IDOK);
    ASSERT_TRUE(app.WaitExit(kExitSeconds));
    std::string out = app.Output();
    EXPECT_TRUE(Has(out, "tabs=ok")) << out;
    EXPECT_TRUE(Has(out, "sampled=1995-07-04")) << out;
}

TEST(ScreenGallery, Tabs_cancelKeepsTheRecord) {
    SKIP_WITHOUT_DISPLAY();
    App app({ZRGALLERY_PATH, "tabs"});
    unsigned long w = WaitWindow(kTabsTitle);
    ASSERT_NE(0u, w) << app.Errors();
    RECT grid = PageItemRect(false, gallery::IDC_PAGE_GRID);
    Click(w, grid.left + 4, grid.top + 4);
    Type("2.5");
    Keys("Return");
    ClickItem(w, gallery::TabsTemplate(), IDCANCEL);
    ASSERT_TRUE(app.WaitExit(kExitSeconds));
    std::string out = app.Output();
    EXPECT_TRUE(Has(out, "tabs=cancel")) << out;
    EXPECT_TRUE(Has(out, "numbers.r0c0=10520.75")) << out;
    EXPECT_TRUE(Has(out, "sampled=2001-06-15")) << out;
}

// On the mixed-cell page: an integer typed, the check box toggled with the
// space bar and the list moved to its next item, all with the keyboard.
TEST(ScreenGallery, Tabs_mixedCellsTakeKeys) {
    SKIP_WITHOUT_DISPLAY();
    App app({ZRGALLERY_PATH, "tabs"});
    unsigned long w = WaitWindow(kTabsTitle);
    ASSERT_NE(0u, w) << app.Errors();
    ClickTab(w, 3);
    RECT grid = PageItemRect(true, gallery::IDC_PAGE_GRID);
    Click(w, grid.left + 4, grid.top + 4);
    Keys("Right");
    Type("7");
    Keys("Down space Down Down Down Down Down F2 Down Return");
    ClickItem(w, gallery::TabsTemplate(), IDOK);
    ASSERT_TRUE(app.WaitExit(kExitSeconds));
    std::string out = app.Output();
    EXPECT_TRUE(Has(out, "mixed.integer=7")) << out;
    EXPECT_TRUE(Has(out, "mixed.check=0")) << out;
    EXPECT_TRUE(Has(out, "mixed.list=high")) << out;
    EXPECT_TRUE(Has(out, "mixed.real=3.25")) << out;
}

// On the text-keyed page the share column is locked: typing there changes
// nothing, while the yield beside it takes the number.
TEST(ScreenGallery, Tabs_lockedColumnTakesNoInput) {
    SKIP_WITHOUT_DISPLAY();
    App app({ZRGALLERY_PATH, "tabs"});
    unsigned long w = WaitWindow(kTabsTitle);
    ASSERT_NE(0u, w) << app.Errors();
    ClickTab(w, 2);
    RECT grid = PageItemRect(false, gallery::IDC_PAGE_GRID);
    Click(w, grid.left + 4, grid.top + 4);
    // Arrows end an edit, so a locked cell that took the digits would keep them.
    Keys("Right Right");
    Type("99");
    Keys("Left");
    Type("8");
    Keys("Return");
    ClickItem(w, gallery::TabsTemplate(), IDOK);
    ASSERT_TRUE(app.WaitExit(kExitSeconds));
    std::string out = app.Output();
    EXPECT_TRUE(Has(out, "names.r0=Wheat 8 30")) << out;
    EXPECT_TRUE(Has(out, "names.r5=Fallow 3.5 5")) << out;  // hidden, kept
}

// The launcher opens the tabbed dialog over itself, whose Help opens a third
// modal dialog; each closes back to the one below.
TEST(ScreenGallery, Launcher_modalDialogsOpenOverEachOther) {
    SKIP_WITHOUT_DISPLAY();
    App app({ZRGALLERY_PATH});
    unsigned long launcher = WaitWindow(kLauncherTitle);
    ASSERT_NE(0u, launcher) << app.Errors();
    ExpectPlacedAs(launcher, gallery::LauncherTemplate());
    ClickItem(launcher, gallery::LauncherTemplate(), gallery::IDC_OPEN_TABS);
    unsigned long tabs = WaitWindow(kTabsTitle);
    ASSERT_NE(0u, tabs);
    ExpectPlacedAs(tabs, gallery::TabsTemplate(), launcher);
    ClickTab(tabs, 1);
    ClickItem(tabs, gallery::TabsTemplate(), gallery::IDC_HELP);
    unsigned long topic = WaitWindow(kTopicTitle);
    ASSERT_NE(0u, topic);
    ExpectPlacedAs(topic, gallery::TopicTemplate(), tabs);
    ClickItem(topic, gallery::TopicTemplate(), IDOK);
    EXPECT_TRUE(WaitGone(kTopicTitle));
    EXPECT_TRUE(WindowShown(kTabsTitle));
    ClickItem(tabs, gallery::TabsTemplate(), IDCANCEL);
    EXPECT_TRUE(WaitGone(kTabsTitle));
    ClickItem(launcher, gallery::LauncherTemplate(), IDCANCEL);
    int status = -1;
    ASSERT_TRUE(app.WaitExit(kExitSeconds, &status));
    EXPECT_EQ(0, status);
    std::string out = app.Output();
    EXPECT_TRUE(Has(out, "help: topic 12")) << out;  // the Series page's topic
    EXPECT_TRUE(Has(out, "tabs=cancel")) << out;
}

// The name field is typed into where the layout has put it: moved down, or
// hidden or disabled (then the click finds nothing, the keys go to the
// toggle, which takes no text, and the name stays).
TEST(ScreenGallery, Layout_categoryMovesAndHides) {
    SKIP_WITHOUT_DISPLAY();
    struct Case {
        int Toggle;
        int Shift;  // pixels the category moved down
        const char* Name;
    };
    const TDialogTemplate t = gallery::LayoutTemplate();
    RECT top = ItemRect(t, gallery::IDC_ANCHOR_TOP), low = ItemRect(t, gallery::IDC_ANCHOR_LOW);
    const Case cases[] = {
        {gallery::IDC_MOVE, static_cast<int>(low.top - top.top), "Nordwald-Ost"},
        {gallery::IDC_DETAILS, 0, "Nordwald"},
        {gallery::IDC_LOCK, 0, "Nordwald"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Toggle);
        App app({ZRGALLERY_PATH, "layout"});
        unsigned long w = WaitWindow(kLayoutTitle);
        ASSERT_NE(0u, w) << app.Errors();
        ExpectPlacedAs(w, t);
        ClickItem(w, t, c.Toggle);
        RECT name = ItemRect(t, gallery::IDC_NAME);
        Click(w, (name.left + name.right) / 2, (name.top + name.bottom) / 2 + c.Shift);
        Type("-Ost");
        ClickItem(w, t, IDOK);
        ASSERT_TRUE(app.WaitExit(kExitSeconds));
        std::string out = app.Output();
        EXPECT_TRUE(Has(out, "layout=ok")) << out;
        EXPECT_TRUE(Has(out, std::string("layout.name=") + c.Name)) << out;
    }
}

// Tab moves the focus to the next control in the template's order.
TEST(ScreenGallery, Layout_tabMovesToTheNextControl) {
    SKIP_WITHOUT_DISPLAY();
    const TDialogTemplate t = gallery::LayoutTemplate();
    App app({ZRGALLERY_PATH, "layout"});
    unsigned long w = WaitWindow(kLayoutTitle);
    ASSERT_NE(0u, w) << app.Errors();
    ClickItem(w, t, gallery::IDC_NAME);
    Keys("Tab Delete");
    Type("12252024");
    Keys("shift+Tab");
    Type("-Ost");
    Keys("Return");
    ASSERT_TRUE(app.WaitExit(kExitSeconds));
    std::string out = app.Output();
    EXPECT_TRUE(Has(out, "layout.name=Nordwald-Ost")) << out;
    EXPECT_TRUE(Has(out, "layout.start=2024-12-25")) << out;
}

// The values the tabbed dialog was given, as it prints them when cancelled.
std::string Untouched(const char* dialog) {
    App app({ZRGALLERY_PATH, dialog});
    unsigned long w = WaitWindow(kTabsTitle);
    if (!w) return "";
    ClickItem(w, gallery::TabsTemplate(), IDCANCEL);
    app.WaitExit(kExitSeconds);
    return app.Output();
}

// The line of `output` that starts with `key` and "=".
std::string Line(const std::string& output, const std::string& key) {
    std::istringstream in(output);
    std::string l;
    while (std::getline(in, l))
        if (l.rfind(key + "=", 0) == 0) return l;
    return "";
}

// A grid's row on screen, below its column titles of `titleLines` lines.
RECT GridRow(const RECT& grid, int titleLines, int row) {
    int top = grid.top + 1 + titleLines * 20 + (row - 1) * 20;
    return {grid.left + 1, top, grid.right - 1, top + 20};
}

std::string RowPixels(unsigned long w, const RECT& r) {
    return Pixels(w, r.left, r.top, r.right - r.left, r.bottom - r.top);
}

// What a person meets typing into each kind of cell: the typed text is shown
// (the cell's row on screen changes with the keystrokes); an entry the cell
// does not take stays in edit, marked red, and after Escape the dialog reads
// back the value the cell held; one it takes is read back.
TEST(ScreenGallery, Cells_typedTextShownAndBadEntriesRefused) {
    SKIP_WITHOUT_DISPLAY();
    const std::string before = Untouched("tabs");
    ASSERT_FALSE(before.empty());
    struct Case {
        int Tab;
        const char* Keys;  // from the first cell to the cell typed into
        int Row;
        const char* Typed;
        bool Refused;
        const char* Key;
        const char* Expect;  // null: as untouched
    };
    const Case cases[] = {
        {0, "", 1, "12.7", false, "numbers.r0c0", "numbers.r0c0=12.7"},
        {0, "", 1, "abc", true, "numbers.r0c0", nullptr},
        {0, "Right", 1, "1e999", true, "numbers.r0c1", nullptr},
        {3, "Right", 1, "57", false, "mixed.integer", "mixed.integer=57"},
        {3, "Right", 1, "250", true, "mixed.integer", nullptr},
        {3, "Right", 1, "x", true, "mixed.integer", nullptr},
        {3, "Right Down Down", 3, "2.5", false, "mixed.real", "mixed.real=2.5"},
        {3, "Right Down Down", 3, "1e999", true, "mixed.real", nullptr},
        {3, "Right Down Down Down", 4, "12/24/1999", false, "mixed.date", "mixed.date=1999-12-24"},
        {3, "Right Down Down Down", 4, "13451998", true, "mixed.date", nullptr},
        {3, "Right Down Down Down", 4, "31/02/1998", true, "mixed.date", nullptr},
        {3, "Right Down Down Down Down", 5, "weir", false, "mixed.text", "mixed.text=weir"},
        {1, "Right", 1, "25:99", true, "series.r0", nullptr},
        {1, "", 1, "13451998", true, "series.r0", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.Key) + " " + c.Typed);
        App app({ZRGALLERY_PATH, "tabs"});
        unsigned long w = WaitWindow(kTabsTitle);
        ASSERT_NE(0u, w) << app.Errors();
        ClickTab(w, c.Tab);
        RECT grid = PageItemRect(c.Tab == 3, gallery::IDC_PAGE_GRID);
        Click(w, grid.left + 4, grid.top + 4);
        if (*c.Keys) Keys(c.Keys);
        RECT row = GridRow(grid, c.Tab == 3 ? 1 : 2, c.Row);
        std::string shown = RowPixels(w, row);
        Type(c.Typed);
        std::string typed = RowPixels(w, row);
        EXPECT_NE(shown, typed) << "the keystrokes show";
        Keys("Return");
        // Marked when a keystroke was refused, or the entry on Enter.
        EXPECT_EQ(c.Refused, HasRed(typed) || HasRed(RowPixels(w, row)));
        if (c.Refused) Keys("Escape");
        ClickItem(w, gallery::TabsTemplate(), IDOK);
        ASSERT_TRUE(app.WaitExit(kExitSeconds));
        std::string out = app.Output();
        EXPECT_EQ(c.Expect ? std::string(c.Expect) : Line(before, c.Key), Line(out, c.Key)) << out;
    }
}

// The keyboard alone in the field matching dialog: OK has the focus first;
// Tab reaches the grid, F4 and Alt+Down open a field's list, Tab moves down
// the fields and, after the last, out of the grid to OK, which Space presses.
TEST(ScreenGallery, Keyboard_fieldMatchingByKeysAlone) {
    SKIP_WITHOUT_DISPLAY();
    App app({ZRGALLERY_PATH, "fields", Sample("regions.dbf")});
    unsigned long w = WaitWindow(kFieldTitle);
    ASSERT_NE(0u, w) << app.Errors();
    // A list opens as a menu of its own: keys go to it once it is up.
    for (const char* keys :
         {"Tab Tab Tab", "F4", "Down Return", "Tab", "alt+Down", "Down Down Return", "Tab", "F4",
          "Down Down Down Return", "Tab", "space"})
        Keys(keys);
    int status = -1;
    ASSERT_TRUE(app.WaitExit(kExitSeconds, &status));
    EXPECT_EQ(0, status);
    std::string out = app.Output();
    EXPECT_TRUE(Has(out, "fields.Name=Nordwald,Osthuegel,Seenmitte,Suedtal,Ostmark,Inselgruppe"))
        << out;
    EXPECT_TRUE(Has(out, "fields.Population=182300,246150,512900,98400,301250,7350")) << out;
}

// Ctrl+Tab leaves a grid from any cell, Shift+Tab before its first cell.
TEST(ScreenGallery, Keyboard_ctrlTabAndShiftTabLeaveTheGrid) {
    SKIP_WITHOUT_DISPLAY();
    App app({ZRGALLERY_PATH, "fields", Sample("regions.dbf")});
    unsigned long w = WaitWindow(kFieldTitle);
    ASSERT_NE(0u, w) << app.Errors();
    // Into the grid's first field, back out before it to Help, into the grid
    // again, down a field, and out with Ctrl+Tab to OK, which Space presses.
    for (const char* keys :
         {"Tab Tab Tab", "shift+Tab", "Tab", "Tab", "F4", "Down Return", "ctrl+Tab", "space"})
        Keys(keys);
    ASSERT_TRUE(app.WaitExit(kExitSeconds));
    std::string out = app.Output();
    EXPECT_TRUE(Has(out, "fields.Name=10520.75,14388.10,8321.40,9102.55,13777.00,1210.30")) << out;
}

// Home, End, Ctrl+Home, Ctrl+End and Page Down move the active cell.
TEST(ScreenGallery, Keyboard_homeEndAndPagesInAGrid) {
    SKIP_WITHOUT_DISPLAY();
    App app({ZRGALLERY_PATH, "tabs"});
    unsigned long w = WaitWindow(kTabsTitle);
    ASSERT_NE(0u, w) << app.Errors();
    RECT grid = PageItemRect(false, gallery::IDC_PAGE_GRID);
    Click(w, grid.left + 4, grid.top + 4);
    Keys("ctrl+End");
    Type("5");
    Keys("Return Home");
    Type("6");
    Keys("Return ctrl+Home");
    Type("7");
    Keys("Return Next End");
    Type("8");
    Keys("Return");
    ClickItem(w, gallery::TabsTemplate(), IDOK);
    ASSERT_TRUE(app.WaitExit(kExitSeconds));
    std::string out = app.Output();
    EXPECT_TRUE(Has(out, "numbers.r5c0=6")) << out;
    EXPECT_TRUE(Has(out, "numbers.r0c0=7")) << out;
    EXPECT_TRUE(Has(out, "numbers.r5c3=8")) << out;
}

// Alt and the underlined letter press the launcher's button; Escape closes
// the dialog it opened and then the launcher itself.
TEST(ScreenGallery, Keyboard_altLetterAndEscapeInTheLauncher) {
    SKIP_WITHOUT_DISPLAY();
    App app({ZRGALLERY_PATH});
    unsigned long launcher = WaitWindow(kLauncherTitle);
    ASSERT_NE(0u, launcher) << app.Errors();
    Keys("alt+t");
    ASSERT_NE(0u, WaitWindow(kTabsTitle, 5));
    Keys("Escape");
    EXPECT_TRUE(WaitGone(kTabsTitle));
    Keys("Escape");
    int status = -1;
    ASSERT_TRUE(app.WaitExit(kExitSeconds, &status));
    EXPECT_EQ(0, status);
    EXPECT_TRUE(Has(app.Output(), "tabs=cancel")) << app.Output();
}

// The real-number grid on screen: cell (col, row) from 1, with the widths
// the grid starts with (row titles 9 characters, columns 10, 10 pixels a
// character) under two lines of titles.
POINT NumberCell(int col, int row, int widened = 0) {
    RECT grid = PageItemRect(false, gallery::IDC_PAGE_GRID);
    int x = grid.left + 1 + 90 + (col - 1) * 100 + 50 + (col > 1 ? widened : widened / 2);
    int y = grid.top + 1 + 40 + (row - 1) * 20 + 10;
    return {x, y};
}

// Dragging selects a block, a click on a column's title the column; Ctrl+C
// puts the cells' texts on the clipboard, tab-separated.
TEST(ScreenGallery, Grid_dragAndHeaderSelectionCopiedToTheClipboard) {
    SKIP_WITHOUT_DISPLAY();
    App app({ZRGALLERY_PATH, "tabs"});
    unsigned long w = WaitWindow(kTabsTitle);
    ASSERT_NE(0u, w) << app.Errors();
    POINT a = NumberCell(1, 1), b = NumberCell(2, 2);
    Drag(w, a.x, a.y, b.x, b.y);
    Keys("ctrl+c");
    EXPECT_EQ("10520\t182300\n14390\t246200", Clipboard());
    POINT title = NumberCell(2, 1);
    Click(w, title.x, title.y - 30);
    Keys("ctrl+c");
    EXPECT_EQ("182300\n246200\n95010\n120400\n70210\n133000", Clipboard());
    ClickItem(w, gallery::TabsTemplate(), IDCANCEL);
    ASSERT_TRUE(app.WaitExit(kExitSeconds));
}

// Ctrl+V pastes tab-separated values from the active cell on, each as if
// typed: a value the cell refuses and a locked cell keep what they held.
TEST(ScreenGallery, Grid_pasteThroughTheChecksLockedCellsUntouched) {
    SKIP_WITHOUT_DISPLAY();
    App app({ZRGALLERY_PATH, "tabs"});
    unsigned long w = WaitWindow(kTabsTitle);
    ASSERT_NE(0u, w) << app.Errors();
    RECT grid = PageItemRect(false, gallery::IDC_PAGE_GRID);
    Click(w, grid.left + 4, grid.top + 4);
    SetClipboard("1.5\t2\nabc\t7\n");
    Keys("ctrl+v");
    ClickTab(w, 2);
    Click(w, grid.left + 4, grid.top + 4);
    Keys("Right");
    SetClipboard("9\t99");
    Keys("ctrl+v");
    ClickItem(w, gallery::TabsTemplate(), IDOK);
    ASSERT_TRUE(app.WaitExit(kExitSeconds));
    std::string out = app.Output();
    EXPECT_TRUE(Has(out, "numbers.r0c0=1.5")) << out;
    EXPECT_TRUE(Has(out, "numbers.r0c1=2")) << out;
    EXPECT_TRUE(Has(out, "numbers.r1c0=14390")) << out;  // as the grid shows it
    EXPECT_TRUE(Has(out, "numbers.r1c1=7")) << out;
    EXPECT_TRUE(Has(out, "names.r0=Wheat 9 30")) << out;
}

// A column's edge dragged to the right widens it: a click where the next
// column was now lands in it.
TEST(ScreenGallery, Grid_columnEdgeDragResizes) {
    SKIP_WITHOUT_DISPLAY();
    App app({ZRGALLERY_PATH, "tabs"});
    unsigned long w = WaitWindow(kTabsTitle);
    ASSERT_NE(0u, w) << app.Errors();
    POINT first = NumberCell(1, 1);
    int edge = first.x + 50, titles = first.y - 30;
    Drag(w, edge - 1, titles, edge + 59, titles);
    POINT where = NumberCell(2, 1);  // where column 2 was
    Click(w, where.x - 30, where.y);
    Type("3");
    Keys("Return");
    ClickItem(w, gallery::TabsTemplate(), IDOK);
    ASSERT_TRUE(app.WaitExit(kExitSeconds));
    std::string out = app.Output();
    EXPECT_TRUE(Has(out, "numbers.r0c0=3")) << out;
    EXPECT_TRUE(Has(out, "numbers.r0c1=182300")) << out;
}

// Under a window manager (openbox): the dialog opened from the launcher
// names it as its owner, and the windows' class is the program's name.
TEST(ScreenGallery, Windows_ownerAndClassUnderAWindowManager) {
    SKIP_WITHOUT_DISPLAY();
    if (Capture("command -v openbox").empty()) GTEST_SKIP() << "openbox is not installed";
    App wm({"/usr/bin/openbox"});
    std::this_thread::sleep_for(std::chrono::seconds(1));
    App app({ZRGALLERY_PATH});
    unsigned long launcher = WaitWindow(kLauncherTitle);
    ASSERT_NE(0u, launcher) << app.Errors();
    EXPECT_EQ("WM_CLASS(STRING) = \"zrgallery\", \"Zrgallery\"", Property(launcher, "WM_CLASS"));
    ClickItem(launcher, gallery::LauncherTemplate(), gallery::IDC_OPEN_TABS);
    unsigned long tabs = WaitWindow(kTabsTitle);
    ASSERT_NE(0u, tabs);
    char id[32];
    std::snprintf(id, sizeof id, "0x%lx", launcher);
    EXPECT_NE(std::string::npos, Property(tabs, "WM_TRANSIENT_FOR").find(id))
        << Property(tabs, "WM_TRANSIENT_FOR");
    Keys("Escape");
    EXPECT_TRUE(WaitGone(kTabsTitle));
    Keys("Escape");
    EXPECT_TRUE(app.WaitExit(kExitSeconds));
}

// ZR_SCALE=2 shows the dialog at twice its size, its controls with it.
TEST(ScreenGallery, Windows_scaledByZrScale) {
    SKIP_WITHOUT_DISPLAY();
    App app({ZRGALLERY_PATH, "layout"}, {"ZR_SCALE=2"});
    unsigned long w = WaitWindow(kLayoutTitle);
    ASSERT_NE(0u, w) << app.Errors();
    const TDialogTemplate t = gallery::LayoutTemplate();
    ExpectPlacedAs(w, t, 0, 2);
    RECT name = ItemRect(t, gallery::IDC_NAME);
    Click(w, name.left + name.right, name.top + name.bottom);  // its centre, doubled
    Type("-Ost");
    Keys("Return");
    ASSERT_TRUE(app.WaitExit(kExitSeconds));
    EXPECT_TRUE(Has(app.Output(), "layout.name=Nordwald-Ost")) << app.Output();
}

// On a screen of 192 dpi (a virtual display of its own, started for this
// test) the dialog is twice its size, so it keeps its physical size.
TEST(ScreenGallery, Windows_scaledByTheScreensResolution) {
    SKIP_WITHOUT_DISPLAY();
    const TDialogTemplate t = gallery::LayoutTemplate();
    RECT want = gallery::ClientOnScreen(t);
    std::string script = std::string("ZR_SCALE= ") + ZRGALLERY_PATH +
                         " layout >/dev/null 2>&1 & "
                         "w=$(timeout 10 xdotool search --sync --limit 1 --onlyvisible --name "
                         "'^Dynamic layout$'); sleep 0.3; "
                         "xdotool getwindowgeometry $w | sed -n 's/.*Geometry: //p'; kill $!";
    char path[] = "/tmp/zrscreendpi.XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(static_cast<ssize_t>(script.size()), write(fd, script.data(), script.size()));
    close(fd);
    std::string size = Capture(
        "timeout 60 '" ZR_WITH_XVFB "' -s '-screen 0 1600x1200x24 -dpi 192' sh " + std::string(path));
    unlink(path);
    EXPECT_EQ(std::to_string(2 * (want.right - want.left)) + "x" +
                  std::to_string(2 * (want.bottom - want.top)),
              size);
}

#ifdef ZRIMPORT_PATH
std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The import tool shows the field matching dialog to the person; the CSV
// holds what was picked there.
TEST(ScreenImport, ShowDialog_picksReachTheCsv) {
    SKIP_WITHOUT_DISPLAY();
    if (Capture(std::string(ZRIMPORT_PATH) + " --help 2>&1").find("--show") == std::string::npos)
        GTEST_SKIP() << "zrimport has no --show option yet";
    char dir[] = "/tmp/zrscreencsv.XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(dir));
    std::string csv = std::string(dir) + "/values.csv";
    App app({ZRIMPORT_PATH, "import", Sample("regions.shp"), "--coef", "Name,Area,Population",
             "--show", "--csv", csv, "--svg", std::string(dir) + "/map.svg"});
    unsigned long w = WaitWindow(kFieldTitle);
    ASSERT_NE(0u, w) << app.Errors();
    ExpectPlacedAs(w, FieldTemplate());
    FocusFieldGrid(w);
    // The tool offers "(none)" and then the coefficients in the order given.
    PickThreeCoefficients();
    ClickItem(w, FieldTemplate(), IDOK);
    int status = -1;
    ASSERT_TRUE(app.WaitExit(kExitSeconds, &status));
    EXPECT_EQ(0, status) << app.Errors();
    std::string values = ReadFile(csv);
    EXPECT_NE(std::string::npos, values.find("record,Name,Area,Population")) << values;
    EXPECT_NE(std::string::npos, values.find("1,Nordwald,10520.75,182300")) << values;
    std::system(("rm -rf " + std::string(dir)).c_str());
}

// Each way a person leaves the field matching dialog without OK ends the
// import with exit 1, says so, and writes neither the CSV nor the map.
TEST(ScreenImport, CancelledDialog_nothingWritten) {
    SKIP_WITHOUT_DISPLAY();
    enum class Leave { CancelButton, EscapeKey, CloseBox };
    for (Leave leave : {Leave::CancelButton, Leave::EscapeKey, Leave::CloseBox}) {
        SCOPED_TRACE(static_cast<int>(leave));
        char dir[] = "/tmp/zrscreencancel.XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(dir));
        const std::string csv = std::string(dir) + "/values.csv";
        const std::string svg = std::string(dir) + "/map.svg";
        App app({ZRIMPORT_PATH, "import", Sample("regions.shp"), "--coef", "Name,Area,Population",
                 "--show", "--csv", csv, "--svg", svg});
        unsigned long w = WaitWindow(kFieldTitle);
        ASSERT_NE(0u, w) << app.Errors();
        FocusFieldGrid(w);
        PickThreeCoefficients();
        if (leave == Leave::CancelButton) ClickItem(w, FieldTemplate(), IDCANCEL);
        if (leave == Leave::EscapeKey) Keys("Escape");
        if (leave == Leave::CloseBox) {
            ASSERT_TRUE(RequestClose(w));
        }
        int status = -1;
        ASSERT_TRUE(app.WaitExit(kExitSeconds, &status));
        EXPECT_EQ(1, status) << app.Errors();
        EXPECT_NE(std::string::npos,
                  app.Errors().find("the field matching dialog was cancelled; nothing was written"))
            << app.Errors();
        EXPECT_NE(0, access(csv.c_str(), F_OK));
        EXPECT_NE(0, access(svg.c_str(), F_OK));
        std::system(("rm -rf " + std::string(dir)).c_str());
    }
}

// A NUL inside a value answered by a person is kept visible and counted,
// as in a scripted answer.
TEST(ScreenImport, PersonsAnswer_nulInsideAValueKept) {
    SKIP_WITHOUT_DISPLAY();
    char dir[] = "/tmp/zrscreennul.XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(dir));
    const std::string csv = std::string(dir) + "/values.csv";
    App app({ZRIMPORT_PATH, "import", std::string(ZR_TEST_DATA_DIR) + "/tools/nul/nul.shp",
             "--coef", "Name", "--match-names", "--show", "--csv", csv});
    unsigned long w = WaitWindow(kFieldTitle);
    ASSERT_NE(0u, w) << app.Errors();
    ClickItem(w, FieldTemplate(), IDOK);
    int status = -1;
    ASSERT_TRUE(app.WaitExit(kExitSeconds, &status));
    EXPECT_EQ(0, status) << app.Errors();
    const std::string values = ReadFile(csv);
    EXPECT_NE(std::string::npos, values.find("2,ab\xef\xbf\xbd" "cd\n")) << values;
    EXPECT_NE(std::string::npos, app.Errors().find("1 NUL byte inside values")) << app.Errors();
    std::system(("rm -rf " + std::string(dir)).c_str());
}

// With --match-names the person finds the fields' namesakes picked; OK
// without a change keeps them, and the choices saved are those at OK.
TEST(ScreenImport, MatchNames_personSeesThePicksAndTheyAreSaved) {
    SKIP_WITHOUT_DISPLAY();
    char dir[] = "/tmp/zrscreenmatch.XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(dir));
    const std::string csv = std::string(dir) + "/values.csv";
    const std::string saved = std::string(dir) + "/choices.txt";
    App app({ZRIMPORT_PATH, "import", Sample("regions.shp"), "--coef", "Name,Area,Population",
             "--match-names", "--show", "--csv", csv, "--save-assignments", saved});
    unsigned long w = WaitWindow(kFieldTitle);
    ASSERT_NE(0u, w) << app.Errors();
    ClickItem(w, FieldTemplate(), IDOK);
    int status = -1;
    ASSERT_TRUE(app.WaitExit(kExitSeconds, &status));
    EXPECT_EQ(0, status) << app.Errors();
    const std::string values = ReadFile(csv);
    EXPECT_NE(std::string::npos, values.find("1,Nordwald,10520.75,\n")) << values;
    const std::string choices = ReadFile(saved);
    EXPECT_NE(std::string::npos, choices.find("\nName\tNAME\tC\t20\t0\nArea\tAREA\tN\t10\t2\n"))
        << choices;
    EXPECT_NE(std::string::npos, choices.find("# not assigned: Population")) << choices;
    std::system(("rm -rf " + std::string(dir)).c_str());
}

// Saved choices replayed on a table whose POP was renamed: the person is told
// before the dialog opens, finds the choices that fit picked and OK imports
// them.
TEST(ScreenImport, Assignments_mismatchLeftToThePerson) {
    SKIP_WITHOUT_DISPLAY();
    char dir[] = "/tmp/zrscreenreplay.XXXXXX";
    ASSERT_NE(nullptr, mkdtemp(dir));
    const std::string saved = std::string(dir) + "/choices.txt";
    const std::string csv = std::string(dir) + "/values.csv";
    Capture(std::string(ZRIMPORT_PATH) + " import " + Sample("regions.shp") +
            " --coef Name,Area,Population --assign NAME=Name --assign AREA=Area --assign "
            "POP=Population --save-assignments " +
            saved + " > /dev/null 2>&1");
    App app({ZRIMPORT_PATH, "import", Sample("regions.shp"), "--dbf",
             std::string(ZR_TEST_DATA_DIR) + "/tools/assignments/renamed.dbf", "--coef",
             "Name,Area,Population", "--assignments", saved, "--show", "--csv", csv});
    unsigned long w = WaitWindow(kFieldTitle);
    ASSERT_NE(0u, w) << app.Errors();
    EXPECT_NE(std::string::npos, app.Errors().find("(left for you to choose)")) << app.Errors();
    ClickItem(w, FieldTemplate(), IDOK);
    int status = -1;
    ASSERT_TRUE(app.WaitExit(kExitSeconds, &status));
    EXPECT_EQ(0, status) << app.Errors();
    const std::string values = ReadFile(csv);
    EXPECT_NE(std::string::npos, values.find("1,Nordwald,10520.75,\n")) << values;
    std::system(("rm -rf " + std::string(dir)).c_str());
}
#endif

}  // namespace
