// zrgallery: opens each kind of dialog of the libraries on real data in real
// windows, and prints what the person chose, read back through the data
// transfer, when each dialog closes.
//
//   zrgallery                 a launcher with a button per dialog
//   zrgallery fields [TABLE]  the field matching dialog on a dBASE table
//   zrgallery tabs            the tabbed dialog of grids and a date control
//   zrgallery layout          the dialog whose controls show, hide and move
#include <owl/applicat.h>
#include <present/present.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "ZRSPREAD.h"
#include "dbfread.h"
#include "templates.h"
#include "zrdateedit.h"
#include "zrdialog.h"

namespace {

// Built on the first call and never deleted, so the module outlives every dialog that refers to
// it. The names registered here must match those the dialog and page classes pass to their base
// constructors. PageTemplate serves two names, without and with the date field.
TModule& GalleryModule() {
    static TModule* m = [] {
        auto* mod = new TModule("zrgallery");
        mod->AddDialog("GALLERY", gallery::LauncherTemplate());
        mod->AddDialog("GALLERYTABS", gallery::TabsTemplate());
        mod->AddDialog("GALLERYPAGE", gallery::PageTemplate(false));
        mod->AddDialog("GALLERYDATEPAGE", gallery::PageTemplate(true));
        mod->AddDialog("GALLERYLAYOUT", gallery::LayoutTemplate());
        mod->AddDialog("GALLERYTOPIC", gallery::TopicTemplate());
        return mod;
    }();
    return *m;
}

// The sample installed beside the program (share/zr/sample under the
// program's prefix), then the source tree's.
std::string DefaultTable() {
    // The variable wins over both sample paths and isn't checked for readability here; ShowFields
    // does that before it reads.
    if (const char* env = std::getenv("ZR_GALLERY_TABLE")) return env;
    char self[4096] = {};
    // readlink writes no terminator, so the string below is built from the returned length. A
    // failure returns -1 and falls through to the source tree's sample.
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) {
        std::string dir(self, static_cast<size_t>(n));
        // Drops the program's name: /usr/bin/zrgallery leaves /usr/bin, and the "/../" then climbs
        // to the prefix.
        dir = dir.substr(0, dir.rfind('/'));
        std::string installed = dir + "/../" ZR_GALLERY_DATADIR "/zr/sample/regions.dbf";
        if (access(installed.c_str(), R_OK) == 0) return installed;
    }
    return ZR_GALLERY_SAMPLE;
}

// zrDate is constructed as day, month, year but printed year first: zrDate(4, 7, 1998) gives
// 1998-07-04.
std::string DateText(const zrDate& d) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.nYear, d.nMonth, d.nDay);
    return buf;
}

std::string Number(double v) {
    // Values within 0.1 of -999 stand for an empty cell. A range is used instead of an exact
    // comparison, so a slightly rounded -999 still prints as none.
    if (v <= -998.9 && v >= -999.1) return "none";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.15g", v);
    return buf;
}

// Any result other than IDOK counts as cancel, including an error value.
const char* Outcome(int result) { return result == IDOK ? "ok" : "cancel"; }

// Owned copy of a text, as the buffers keep them.
char* Owned(const char* s) {
    // One byte more than strlen for the terminator. The memory comes from new[], so whoever takes
    // the pointer must free it with delete[].
    char* c = new char[std::strlen(s) + 1];
    std::strcpy(c, s);
    return c;
}

// The field matching dialog on a table: the reader runs it while it reads.
int ShowFields(const std::string& table) {
    // Checked before the reader is built, so a bad path ends in a message and status 1 and not in
    // a dialog.
    if (access(table.c_str(), R_OK) != 0) {
        std::fprintf(stderr, "zrgallery: %s: cannot read the table; name a dBASE table\n",
                     table.c_str());
        return 1;
    }
    const char* choices[] = {"(none)", "Name", "Area", "Population", "Density"};
    CharStarArray selector;
    for (const char* c : choices) selector.AddString(c, -1);
    // The reader is given a writable char pointer, which table.c_str() can't provide, so the path
    // is copied and terminated by hand.
    std::vector<char> name(table.begin(), table.end());
    name.push_back(0);
    zrArcViewDBFReader reader(name.data(), selector);
    std::printf("fields: %lu records\n", reader.GetNumRecords());
    CharStarArray* data = reader.GetData();
    // Starts at 1 because "(none)" has no data. The data array lacks that entry, so its index is
    // one lower: "Name" is choices[1] and data[0], "Density" is choices[4] and data[3].
    for (int k = 1; k < static_cast<int>(sizeof choices / sizeof *choices); ++k) {
        std::string values;
        bool any = false;
        // A null data array skips the loop, which leaves any false and prints the field as not
        // assigned.
        for (unsigned long r = 0; data && r < reader.GetNumRecords(); ++r) {
            const char* v = data[k - 1].Pointers ? data[k - 1].Pointers[r] : nullptr;
            // A missing value becomes empty text and isn't skipped, so the position in the printed
            // list still tells the record.
            std::string s = v ? v : "";
            while (!s.empty() && s.back() == ' ') s.pop_back();
            while (!s.empty() && s.front() == ' ') s.erase(0, 1);
            // One non-null pointer is enough, even if its text is blank. A field matched to a
            // blank column therefore prints its commas and not "(not assigned)".
            any = any || v;
            // The comma goes before each value but the first: A, blank and C print as "A,,C".
            values += (r ? "," : "") + s;
        }
        std::printf("fields.%s=%s\n", choices[k], any ? values.c_str() : "(not assigned)");
    }
    // Flushed here because the launcher may stay open long after this dialog, and piped output
    // would otherwise wait in the buffer.
    std::fflush(stdout);
    return 0;
}

// The help topic, shown in a modal dialog of its own above the one that asked.
class TopicDialog : public TDialog {
  public:
    TopicDialog(long topic) : TDialog(nullptr, "GALLERYTOPIC", &GalleryModule()), Topic_(topic) {}
    void SetupWindow() override {
        // The base call comes first because the static control has to exist as a window before its
        // text can be set.
        TDialog::SetupWindow();
        std::string text = "Help topic " + std::to_string(Topic_) + ".";
        ::SetWindowText(GetDlgItem(gallery::IDC_TOPIC), text.c_str());
    }

  private:
    long Topic_;
};

// The application's main window: shows the help topics the dialogs ask for.
class HelpWindow : public TWindow {
  public:
    HelpWindow() : TWindow(nullptr, "zrgallery") {}
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
        // The topic number travels in wParam. Execute is modal, so a caller using SendMessage gets
        // control back only once the topic has been closed.
        if (msg == WM_USER + 1002) {
            long topic = static_cast<long>(wParam);
            std::printf("help: topic %ld\n", topic);
            std::fflush(stdout);
            TopicDialog(topic).Execute();
            return 0;
        }
        return TWindow::WindowProc(msg, wParam, lParam);
    }
};

// The tabbed dialog's transfer record: each page's data in child order.
struct TabsRecord {
    // The order has to follow SubDialogs in TabsDialog and, on the last page, the grid before the
    // date; otherwise a control would be handed another one's data. The grids' buffers are only
    // pointed to and belong to ShowTabs, while the date is held by value.
    zrDoubleSpreadTransferBuffer* Numbers;
    zrDateTimeDoubleTextSpreadTransferBuffer* Series;
    zrTextDoubleSpreadTransferBuffer* Names;
    zrSuperSpreadTransferBuffer* Mixed;
    zrDate Sampled;
};

// Page for tab 0. Like the other pages it creates its controls with itself as parent, and the
// parent window deletes them, so the pointers need no cleanup here.
class NumbersPage : public zrTabbedSubDialog {
  public:
    explicit NumbersPage(zrTabbedMainDialog* main) : zrTabbedSubDialog(main, "GALLERYPAGE", 11) {
        auto* grid = new zrDoubleSpread(this, gallery::IDC_PAGE_GRID);
        // The sample data has up to nine significant digits, such as 3.14159265, so this setting
        // matters on this page.
        grid->SetSigFigs(4);
    }
};

class SeriesPage : public zrTabbedSubDialog {
  public:
    explicit SeriesPage(zrTabbedMainDialog* main) : zrTabbedSubDialog(main, "GALLERYPAGE", 12) {
        // The pointer isn't kept: constructing the grid with this as parent is what attaches it to
        // the page.
        new zrDateTimeDoubleTextSpread(this, gallery::IDC_PAGE_GRID);
    }
};

class NamesPage : public zrTabbedSubDialog {
  public:
    explicit NamesPage(zrTabbedMainDialog* main) : zrTabbedSubDialog(main, "GALLERYPAGE", 13) {
        new zrTextDoubleSpread(this, gallery::IDC_PAGE_GRID);
    }
};

// The grid is created before the date control, which gives the child order that Mixed and Sampled
// have in TabsRecord. Creating them the other way round would break the transfer.
class MixedPage : public zrTabbedSubDialog {
  public:
    explicit MixedPage(zrTabbedMainDialog* main) : zrTabbedSubDialog(main, "GALLERYDATEPAGE", 14) {
        new zrSuperSpread(this, gallery::IDC_PAGE_GRID);
        Date_ = new zrDateEdit2(this, gallery::IDC_PAGE_DATE);
        // Makes the date take part in the transfer, so that Sampled is filled in and read back.
        Date_->EnableTransfer();
    }
    void SetupWindow() override {
        zrTabbedSubDialog::SetupWindow();
        // Set after the base setup, when the control's window exists. The limits repeat the label
        // in PageTemplate, "1990 to 2030", so change both together.
        Date_->SetRange(zrDate(1, 1, 1990), zrDate(31, 12, 2030));
    }

  private:
    zrDateEdit2* Date_;
};

// Owns the mapping from tabs to pages: the button with id IDC_TAB_FIRST + i opens SubDialogs[i].
// The pages are built in the constructor, before ShowTabs attaches the record.
class TabsDialog : public zrTabbedMainDialog {
  public:
    TabsDialog() : zrTabbedMainDialog(nullptr, "GALLERYTABS") {
        // The base constructor is given no module here, so it is set separately for the template
        // name to be found in GalleryModule.
        SetModule(&GalleryModule());
        // The count must equal the number of entries filled below; raising kTabCount means adding
        // a page here too.
        NumSubDialogs = gallery::kTabCount;
        SubDialogs = new zrTabbedSubDialog*[gallery::kTabCount];
        SubDialogs[0] = new NumbersPage(this);
        SubDialogs[1] = new SeriesPage(this);
        SubDialogs[2] = new NamesPage(this);
        SubDialogs[3] = new MixedPage(this);
    }
    void SetupWindow() override {
        zrTabbedMainDialog::SetupWindow();
        // BM_SETCHECK only changes how the button looks and sends no click, so the first page has
        // to be opened by a call of its own.
        NewTabSelected(0);
        ::SendMessage(GetDlgItem(gallery::IDC_TAB_FIRST), BM_SETCHECK, BST_CHECKED, 0);
    }
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
        // Read for each message, but a control id only in WM_COMMAND, which is why the test below
        // checks msg first.
        int id = LOWORD(wParam);
        if (msg == WM_COMMAND && id >= gallery::IDC_TAB_FIRST &&
            id < gallery::IDC_TAB_FIRST + gallery::kTabCount) {
            // Id 303, for example, gives 303 - 301 = 2 and opens the names page.
            NewTabSelected(id - gallery::IDC_TAB_FIRST);
            return 0;
        }
        return zrTabbedMainDialog::WindowProc(msg, wParam, lParam);
    }
};

void FillNumbers(zrDoubleSpreadTransferBuffer& b) {
    const char* sites[] = {"Nordwald", "Osthuegel", "Seeland", "Heide", "Marsch", "Talgrund"};
    const double values[6][4] = {
        {10520.75, 182300, 17.33, 0.0012345}, {14388.1, 246150, 17.11, 0.0098765},
        {8021.5, 95010, 11.84, 0.5},          {12250, 120400, 9.83, 1.25e-5},
        {6340.25, 70210, 11.07, 3.14159265},  {9930, 133000, 13.39, 2.71828183}};
    // Allocation comes first, since the titles and values below are written into the arrays it
    // creates.
    b.AllocateArrays(6, 4);
    b.SetCornerTitle("Region");
    const char* cols[] = {"Area\nkm2", "Population", "Density", "Rate"};
    for (int c = 0; c < 4; ++c) b.ColumnData[c].SetTitle(cols[c]);
    for (int r = 0; r < 6; ++r) {
        b.RowData[r].SetTitle(sites[r]);
        for (int c = 0; c < 4; ++c) b.SetValue(r, c, values[r][c]);
    }
}

void FillSeries(zrDateTimeDoubleTextSpreadTransferBuffer& b) {
    // Only columns 2 and 3 are set through SetValue; dates, times and texts go into arrays of
    // their own, one entry per row.
    b.AllocateArrays(8, 5);
    b.ColumnData[2].SetTitle("Flow\nm3/s");
    b.ColumnData[3].SetTitle("Level\nm");
    for (int r = 0; r < 8; ++r) {
        b.Dates[r] = zrDate(1 + r, 7, 1998);
        // Odd rows fall on the half hour: row 0 is 06:00, row 1 is 07:30 and row 7 is 13:30.
        b.Times[r] = zrTime(6 + r, r % 2 ? 30 : 0);
        b.SetValue(r, 2, 12.5 + r * 1.75);
        b.SetValue(r, 3, 2.1 + r * 0.05);
        // Every third row, 0, 3 and 6, is an estimate. The literal is copied because the buffer
        // holds texts it owns.
        b.Text[r] = Owned(r % 3 ? "gauge" : "estimate");
    }
}

void FillNames(zrTextDoubleSpreadTransferBuffer& b) {
    const char* names[] = {"Wheat", "Barley", "Rye", "Oats", "Maize", "Fallow"};
    // Column 0 is the text column, filled with SetText; columns 1 and 2 hold numbers.
    b.AllocateArrays(6, 3, 1);
    b.ColumnData[0].SetTitle("Crop");
    b.ColumnData[1].SetTitle("Yield t/ha");
    b.ColumnData[2].SetTitle("Share % (locked)");
    b.ColumnData[2].Access = 1;
    // Hiding affects the grid only: ShowTabs still prints row 5, Fallow, with its 3.5 and 5.
    b.RowData[5].Access = 2;  // hidden
    for (int r = 0; r < 6; ++r) {
        b.SetText(r, 0, names[r]);
        b.SetValue(r, 1, 7.5 - r * 0.8);
        b.SetValue(r, 2, 30 - r * 5);
    }
}

void FillMixed(zrSuperSpreadTransferBuffer& b) {
    const char* kinds[] = {"Integer", "Check box", "Real", "Date", "Text", "Button", "List"};
    // One row per kind of cell, its name in column 0 and a live cell in column 1. The order of
    // kinds must match the row numbers in the Set calls below and in the Get calls of ShowTabs.
    b.AllocateArrays(7, 2);
    b.SetCornerTitle("Kind");
    // The grid sizes its columns from their titles.
    b.ColumnData[0].SetTitle("Kind of cell");
    b.ColumnData[1].SetTitle("Value in the cell");
    for (int r = 0; r < 7; ++r) {
        // Row titles count from 1, so the cell at row index 4 is the one titled 5.
        b.RowData[r].SetTitle(std::to_string(r + 1).c_str());
        b.SetText(r, 0, kinds[r]);
    }
    b.SetInt(0, 1, 42);
    b.SetCheckBox(1, 1, 1);
    b.SetDouble(2, 1, 3.25);
    b.SetDate(3, 1, zrDate(4, 7, 1998));
    b.SetText(4, 1, "river gauge");
    b.SetButton(5, 1, "Press");
    CharStarArray items;
    for (const char* s : {"low", "medium", "high"}) items.AddString(s, -1);
    b.SetCombo(6, 1, items, "medium");
}

// Prints one line per cell with zero-based indexes; the first untouched cell of the numbers grid
// reads numbers.r0c0=10520.75.
void PrintDouble(const char* name, zrDoubleSpreadTransferBuffer& b, int firstCol) {
    for (long r = 0; r < b.NumRows; ++r)
        for (long c = firstCol; c < b.NumCols; ++c)
            std::printf("%s.r%ldc%ld=%s\n", name, r, c, Number(b.GetValue(r, c)).c_str());
}

int ShowTabs() {
    // The buffers are declared before the record and the dialog, so they are destroyed after the
    // dialog that works on them.
    zrDoubleSpreadTransferBuffer numbers;
    zrDateTimeDoubleTextSpreadTransferBuffer series;
    zrTextDoubleSpreadTransferBuffer names;
    zrSuperSpreadTransferBuffer mixed;
    FillNumbers(numbers);
    FillSeries(series);
    FillNames(names);
    FillMixed(mixed);
    TabsRecord record{&numbers, &series, &names, &mixed, zrDate(15, 6, 2001)};
    TabsDialog dialog;
    // Attached before Execute, because the controls are filled from the record while the dialog
    // sets itself up.
    dialog.SetTransferBuffer(&record);
    int result = dialog.Execute();
    std::printf("tabs=%s\n", Outcome(result));
    PrintDouble("numbers", numbers, 0);
    // Printed after a cancel as well. Unedited, the first row reads series.r0=1998-07-01 06:00
    // 12.5 2.1 estimate.
    for (long r = 0; r < series.NumRows; ++r)
        std::printf("series.r%ld=%s %02d:%02d %s %s %s\n", r, DateText(series.Dates[r]).c_str(),
                    series.Times[r].Hour, series.Times[r].Minute,
                    Number(series.GetValue(r, 2)).c_str(), Number(series.GetValue(r, 3)).c_str(),
                    series.Text[r] ? series.Text[r] : "");
    // The text array, a row's entry and the cell itself may each be null, so all three are tested
    // before printing.
    for (long r = 0; r < names.NumRows; ++r)
        std::printf("names.r%ld=%s %s %s\n", r,
                    names.Text && names.Text[r] && names.Text[r][0] ? names.Text[r][0] : "",
                    Number(names.GetValue(r, 1)).c_str(), Number(names.GetValue(r, 2)).c_str());
    // Passing 63 for a 64-byte array leaves one byte for the terminator.
    char text[64];
    mixed.GetText(4, 1, text, 63);
    char pick[64];
    mixed.GetCombo(6, 1, pick, 63);
    // The check box is read with GetInt although it was written with SetCheckBox.
    std::printf("mixed.integer=%d\nmixed.check=%d\nmixed.real=%s\nmixed.date=%s\n",
                mixed.GetInt(0, 1), mixed.GetInt(1, 1), Number(mixed.GetDouble(2, 1)).c_str(),
                DateText(mixed.GetDate(3, 1)).c_str());
    std::printf("mixed.text=%s\nmixed.list=%s\nsampled=%s\n", text, pick,
                DateText(record.Sampled).c_str());
    std::fflush(stdout);
    return 0;
}

// The dynamic-layout dialog: its toggles show and hide, move, and disable
// and enable the category of controls 401 to 404.
class LayoutDialog : public TDynamicDialog {
  public:
    LayoutDialog() : TDynamicDialog(nullptr, "GALLERYLAYOUT", 21, &GalleryModule()) {
        // The limit of 32 equals the size of LayoutRecord::Name. The name is created before the
        // date because the transfer walks the children in the record's field order.
        new TEdit(this, gallery::IDC_NAME, 32);
        (new zrDateEdit2(this, gallery::IDC_START))->EnableTransfer();
    }
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
        if (msg == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
            switch (LOWORD(wParam)) {
                case gallery::IDC_DETAILS:
                    // The flag is flipped first, so the calls below use the new state and the
                    // caption names what the next click will do.
                    Shown_ = !Shown_;
                    ShowCategory(gallery::IDC_CAT_FIRST, gallery::IDC_CAT_LAST, Shown_);
                    ::SetWindowText(GetDlgItem(gallery::IDC_DETAILS),
                                    Shown_ ? "Hide details" : "Show details");
                    return 0;
                case gallery::IDC_MOVE:
                    Low_ = !Low_;
                    // The first anchor is where the category stands now, the second where it goes.
                    // The first click sets Low_ and moves from the top anchor to the low one, 56
                    // dialog units further down in LayoutTemplate.
                    MoveCategory(gallery::IDC_CAT_FIRST, gallery::IDC_CAT_LAST,
                                 Low_ ? gallery::IDC_ANCHOR_TOP : gallery::IDC_ANCHOR_LOW,
                                 Low_ ? gallery::IDC_ANCHOR_LOW : gallery::IDC_ANCHOR_TOP);
                    ::SetWindowText(GetDlgItem(gallery::IDC_MOVE), Low_ ? "Move up" : "Move down");
                    return 0;
                case gallery::IDC_LOCK:
                    Enabled_ = !Enabled_;
                    // Both ends are included, and an id without a control is skipped.
                    for (int id = gallery::IDC_CAT_FIRST; id <= gallery::IDC_CAT_LAST; ++id)
                        if (HWND h = GetDlgItem(id)) ::EnableWindow(h, Enabled_);
                    ::SetWindowText(GetDlgItem(gallery::IDC_LOCK), Enabled_ ? "Disable" : "Enable");
                    return 0;
                default:
                    break;
            }
        }
        // Clicks on OK and Cancel also end up here, so the base class can close the dialog.
        return TDynamicDialog::WindowProc(msg, wParam, lParam);
    }

  private:
    // These starting values must agree with LayoutTemplate: details visible, category at the top
    // anchor, controls enabled. Otherwise the first click would contradict its caption.
    bool Shown_ = true;
    bool Low_ = false;
    bool Enabled_ = true;
};

// The transfer buffer of LayoutDialog, so field order and the size of Name have to follow the
// controls made in its constructor.
struct LayoutRecord {
    char Name[32];
    zrDate Start;
};

int ShowLayout() {
    LayoutRecord record{};
    std::strcpy(record.Name, "Nordwald");
    record.Start = zrDate(1, 3, 2024);
    LayoutDialog dialog;
    dialog.SetTransferBuffer(&record);
    int result = dialog.Execute();
    std::printf("layout=%s\nlayout.name=%s\nlayout.start=%s\n", Outcome(result), record.Name,
                DateText(record.Start).c_str());
    std::fflush(stdout);
    return 0;
}

// Starts the dialogs from inside its click handler. Each Show function returns only after its
// dialog has closed, so the launcher can then open another.
class LauncherDialog : public TDialog {
  public:
    explicit LauncherDialog(std::string table)
        : TDialog(nullptr, "GALLERY", &GalleryModule()), Table_(std::move(table)) {}
    LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
        if (msg == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) {
            switch (LOWORD(wParam)) {
                case gallery::IDC_OPEN_FIELDS:
                    // The status is dropped: an unreadable table prints its message and the
                    // launcher stays open.
                    ShowFields(Table_);
                    return 0;
                case gallery::IDC_OPEN_TABS:
                    ShowTabs();
                    return 0;
                case gallery::IDC_OPEN_LAYOUT:
                    ShowLayout();
                    return 0;
                default:
                    break;
            }
        }
        return TDialog::WindowProc(msg, wParam, lParam);
    }

  private:
    std::string Table_;
};

// Requested help goes to stdout and gives status 0; a wrong command line goes to stderr and gives
// 2.
int Usage(FILE* to) {
    std::fprintf(to,
                 "usage: zrgallery [fields [TABLE.dbf] | tabs | layout]\n"
                 "Opens the dialogs of the zr libraries on real data in real windows and\n"
                 "prints what was chosen, read back through the data transfer, when each\n"
                 "dialog closes. Without a command a launcher offers all of them.\n"
                 "The field matching dialog shows the bundled sample's table unless TABLE\n"
                 "(or ZR_GALLERY_TABLE) names another.\n");
    return to == stdout ? 0 : 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (!args.empty() && (args[0] == "--help" || args[0] == "-h")) return Usage(stdout);
    std::string command = args.empty() ? "" : args[0];
    // Allows two arguments for fields, none without a command and one otherwise, so "tabs x" is
    // refused. An explicitly empty argument is refused too, as one exceeds zero.
    if (args.size() > (command == "fields" ? 2u
                       : command.empty()   ? 0u
                                           : 1u) ||
        (command != "" && command != "fields" && command != "tabs" && command != "layout"))
        return Usage(stderr);
    std::string why;
    // Done before any window is created; without a display the program ends with the reason and
    // status 1.
    if (!zrpresent::InstallIfDisplay(true, &why)) {
        std::fprintf(stderr, "zrgallery: %s; the gallery shows its dialogs on a screen\n",
                     why.c_str());
        return 1;
    }
    GalleryModule();
    HelpWindow help;
    help.Create();
    // Makes the help window the application's main window before any dialog opens, so that topic
    // requests sent to the main window reach it.
    GetApplicationObject()->SetMainWindow(&help);
    std::string table = args.size() > 1 ? args[1] : DefaultTable();
    // Only ShowFields can change this to a failure; a cancelled dialog still gives 0.
    int status = 0;
    if (command == "fields")
        status = ShowFields(table);
    else if (command == "tabs")
        status = ShowTabs();
    else if (command == "layout")
        status = ShowLayout();
    else
        LauncherDialog(table).Execute();
    // The help window is a local variable, so the application must let go of it before main
    // returns and destroys it.
    GetApplicationObject()->SetMainWindow(nullptr);
    return status;
}
