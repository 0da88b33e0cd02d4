// The dialogs in real windows: the gallery and the import tool started under
// a display and driven with real X input. Values are checked as the programs
// read them back through the data transfer; windows against their templates'
// rectangles, never pixels.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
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

#define SKIP_WITHOUT_DISPLAY()                                  \
    do {                                                        \
        if (!DisplayOpens()) {                                  \
            GTEST_SKIP() << "no X display; run under xvfb-run"; \
        }                                                       \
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
#endif

}  // namespace
