#include "attributes.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <map>

#include <gridkit/gridkit.h>
#include <usersim/grid.h>
#include <usersim/user.h>

#include "dbfread.h"

#ifdef ZRIMPORT_PRESENTER
#include <dlfcn.h>

#include <owl/dialog.h>
#include <present/present.h>

#include "loaded.h"
#endif

namespace zrimport {
namespace {

constexpr int kFieldGrid = 101;

std::string CellText(HWND grid, long col, long row) {
    char text[256] = {};
    SSGetData(grid, col, row, text);
    return text;
}

// What the scripted user found in the dialog.
struct DialogReport {
    bool Opened = false;
    std::vector<std::string> Fields;
    std::vector<std::string> Unknown;
    std::vector<std::string> NotPicked;
    std::vector<std::string> Chosen;                     // the grid's choices when OK was pressed
    std::vector<std::pair<size_t, std::string>> Picked;  // field row (from 0), coefficient
    std::vector<std::string> RowChoices;  // the grid's choices row by row when OK was pressed
    bool Cancelled = false;               // a person closed the dialog without OK
};

// Notes the grid's choices row by row when OK was pressed, and which
// coefficients they name.
void NoteChoices(std::vector<std::string> rowChoices, DialogReport& report) {
    report.RowChoices = std::move(rowChoices);
    for (size_t r = 0; r < report.RowChoices.size(); ++r) {
        const std::string& choice = report.RowChoices[r];
        if (choice == kNoChoice || choice.empty()) continue;
        report.Picked.emplace_back(r, choice);
        if (std::find(report.Chosen.begin(), report.Chosen.end(), choice) == report.Chosen.end())
            report.Chosen.push_back(choice);
    }
}

// Queues the user who answers the field matching dialog: reads the field
// names in the grid's row headers, picks each assigned coefficient in its
// field's row and presses OK; a field that is not in the table makes the
// user cancel instead.
void QueueDialogUser(usersim::UserInterface& ui, const ImportOptions& o,
                     const std::vector<FieldPick>& picked, DialogReport& report) {
    ui.OnNextModal([&o, &picked, &report](usersim::UserScript& user) {
        report.Opened = true;
        HWND grid = user.Control(kFieldGrid);
        report.NotPicked = PickInGrid(grid, picked);
        const long rows = SSGetMaxRows(grid);
        for (long r = 1; r <= rows; ++r) report.Fields.push_back(CellText(grid, SS_HEADER, r));
        std::vector<std::pair<long, std::string>> picks;
        for (const auto& [field, coef] : o.Assignments) {
            long row = 0;
            for (size_t r = 0; r < report.Fields.size(); ++r)
                if (report.Fields[r] == field) row = static_cast<long>(r) + 1;
            if (row == 0)
                report.Unknown.push_back(field);
            else
                picks.emplace_back(row, coef);
        }
        if (!report.Unknown.empty()) {
            user.Press(IDCANCEL);
            return;
        }
        usersim::GridUser gridUser(grid);
        for (const auto& [row, coef] : picks)
            if (!gridUser.PickListItem(1, row, coef.c_str())) report.NotPicked.push_back(coef);
        if (!report.NotPicked.empty()) {
            user.Press(IDCANCEL);
            return;
        }
        NoteChoices(GridChoices(grid), report);
        user.Press(IDOK);
    });
}

#ifdef ZRIMPORT_PRESENTER
// A person's run has no script to note that the dialog opened: the
// presenter is wrapped so that the report sees the dialog on its way to
// the screen. One dialog runs at a time, so one report is enough.
// The picks are made before the dialog reaches the screen.
DialogReport* PersonReport = nullptr;
const std::vector<FieldPick>* PersonPicks = nullptr;
owl::TModalPresenter ScreenPresenter = nullptr;

void PresentToPerson(TDialog& dialog) {
    HWND grid = GetDlgItem(dialog.HWindow, kFieldGrid);
    if (PersonReport) PersonReport->Opened = true;
    if (PersonPicks && PersonReport) PersonReport->NotPicked = PickInGrid(grid, *PersonPicks);
    if (PersonReport) {
        const long rows = SSGetMaxRows(grid);
        for (long r = 1; r <= rows; ++r)
            PersonReport->Fields.push_back(CellText(grid, SS_HEADER, r));
    }
    OkWatch watch(dialog.HWindow, grid);
    if (ScreenPresenter) ScreenPresenter(dialog);
    if (PersonReport && dialog.GetReturnValue() == IDOK)
        NoteChoices(watch.Choices(), *PersonReport);
    // A dialog the presenter leaves open is ended as Cancel.
    if (PersonReport) PersonReport->Cancelled = dialog.GetReturnValue() != IDOK;
}

// The presenter is loaded when a person may be asked, not linked: it brings
// the toolkit and X, which a scripted import never needs and which took half
// of every run's start-up. False, with `why`, when it cannot be loaded or
// finds no display.
bool InstallPresenter(bool force, std::string& why) {
    using Install = decltype(&zrpresent_install_if_display);
    static const std::pair<Install, std::string> loaded = [] {
        const LoadedLibrary library =
            LoadLibrary(ZRIMPORT_PRESENTER_LIBRARY, "the on-screen presenter");
        if (!library.Handle) return std::pair<Install, std::string>{nullptr, library.Error};
        if (auto* install =
                reinterpret_cast<Install>(dlsym(library.Handle, "zrpresent_install_if_display")))
            return std::pair<Install, std::string>{install, ""};
        const char* error = dlerror();
        return std::pair<Install, std::string>{
            nullptr, "the on-screen presenter (" ZRIMPORT_PRESENTER_LIBRARY ") cannot be loaded" +
                         (error ? std::string(": ") + error : std::string())};
    }();
    if (!loaded.first) {
        why = loaded.second;
        return false;
    }
    return loaded.first(force, &why);
}

// Shows the dialog to the person when `force` or a display allows it, with
// `report` noting that it opened; false, with `why`, when it cannot be.
bool InstallPerson(bool force, const std::vector<FieldPick>& picks, DialogReport& report,
                   std::string& why) {
    if (!InstallPresenter(force, why)) return false;
    if (owl::GetModalPresenter() != &PresentToPerson) {
        ScreenPresenter = owl::GetModalPresenter();
        owl::SetModalPresenter(&PresentToPerson);
    }
    PersonReport = &report;
    PersonPicks = &picks;
    return true;
}

void UninstallPerson() {
    PersonReport = nullptr;
    PersonPicks = nullptr;
    if (owl::GetModalPresenter() == &PresentToPerson) owl::SetModalPresenter(ScreenPresenter);
}
#endif

// The coefficients a person gave a field: those whose column received a
// value. (A table without records shows none.)
unsigned long FilledColumns(const CharStarArray* data, size_t columns, unsigned long records) {
    if (!data) return 0;
    unsigned long filled = 0;
    for (size_t k = 0; k < columns; ++k) {
        if (!data[k].Pointers) continue;
        for (unsigned long r = 0; r < records; ++r)
            if (data[k].Pointers[r]) {
                ++filled;
                break;
            }
    }
    return filled;
}

// `text` without the spaces that pad it on either side.
std::string_view Trimmed(std::string_view text) {
    const size_t b = text.find_first_not_of(' ');
    if (b == std::string_view::npos) return {};
    return text.substr(b, text.find_last_not_of(' ') - b + 1);
}

// The library hands over a value up to its first NUL byte; a NUL inside a
// value (followed by more than padding) is kept from the stored bytes, so
// that the value is not cut there without a word. Per coefficient: the
// stored value of each record whose picked field holds a NUL.
using StoredValues = std::map<unsigned long, std::string>;
std::vector<StoredValues> ValuesWithNuls(const ImportOptions& o, const TableHeader& table,
                                         const DialogReport& report, size_t columns) {
    std::vector<StoredValues> byCoef(columns);
    std::vector<size_t> rows, coefs;  // the picked fields and their coefficients' places
    for (const auto& [row, coef] : report.Picked) {
        if (row >= report.Fields.size() || row >= table.Fields.size() ||
            table.Fields[row].Name != report.Fields[row])
            continue;
        const auto k = static_cast<size_t>(
            std::find(o.Coefficients.begin(), o.Coefficients.end(), coef) - o.Coefficients.begin());
        if (k >= columns) continue;
        rows.push_back(row);
        coefs.push_back(k);
    }
    if (rows.empty()) return byCoef;
    auto stored = ReadValuesWithNul(o.Table, table, rows);
    for (size_t i = 0; i < rows.size(); ++i)
        for (auto& [r, bytes] : stored[i]) byCoef[coefs[i]][r] = std::move(bytes);
    return byCoef;
}

// The value to keep of `delivered` (trimmed) when `stored` is its record's
// stored value holding a NUL: the stored bytes up to their padding, when
// they start as the delivered value does.
bool KeepNul(std::string_view delivered, std::string stored, std::string& kept) {
    stored.erase(stored.find_last_not_of(std::string(" \0", 2)) + 1);
    const size_t nul = stored.find('\0');
    if (nul == std::string::npos) return false;
    if (Trimmed(std::string_view(stored).substr(0, nul)) != delivered) return false;
    stored.erase(0, std::min(stored.find_first_not_of(' '), nul));
    kept = std::move(stored);
    return true;
}

// The engine's reason for not opening the table, as " (reason)".
std::string OpenError(const zrArcViewDBFReader& reader) {
    const char* why = reader.GetOpenError();
    return why && *why ? std::string(" (") + why + ")" : "";
}

// The field of `table` named `name` (the last of that name), or null.
const TableField* FieldNamed(const TableHeader& table, const std::string& name) {
    const TableField* field = nullptr;
    for (const TableField& f : table.Fields)
        if (!name.empty() && f.Name == name) field = &f;
    return field;
}

// The field each coefficient's values came from: the row whose choice it
// was when OK was pressed (the grid's rows are the table's fields in order),
// the last such row as the reader keeps the later of two fields' values.
std::vector<std::string> FieldsOf(const std::vector<std::string>& coefficients,
                                  const std::vector<std::string>& rowChoices,
                                  const TableHeader& table) {
    std::vector<std::string> fields(coefficients.size());
    for (size_t k = 0; k < coefficients.size(); ++k)
        for (size_t r = 0; r < rowChoices.size() && r < table.Fields.size(); ++r)
            if (rowChoices[r] == coefficients[k]) fields[k] = table.Fields[r].Name;
    return fields;
}

bool AllOf(std::string_view s, char c) {
    return !s.empty() && s.find_first_not_of(c) == std::string_view::npos;
}

}  // namespace

EmptyMarker EmptyMarkerOf(char fieldType, std::string_view value) {
    const char type = static_cast<char>(std::toupper(static_cast<unsigned char>(fieldType)));
    if ((type == 'N' || type == 'F') && AllOf(value, '*')) return EmptyMarker::Overflow;
    if (type == 'D' && AllOf(value, '0')) return EmptyMarker::ZeroDate;
    return EmptyMarker::None;
}

namespace {

// One coefficient's values: the delivered texts (`count` of them) placed on
// their physical records (`place`), trimmed, with NULs inside kept from
// `nuls`, and the empty markers of `field`, the field they came from,
// written empty and counted into values.Markers.
void KeepColumn(const CharStarArray& delivered, const std::vector<unsigned long>& place,
                unsigned long count, const StoredValues& nuls, const TableField* field,
                Values& values, TextColumn& column) {
    MarkerCount markers;
    if (field) markers.Field = field->Name;
    // Room for every value at the field's width; pages no value reaches are never touched.
    const size_t width = field && field->Width > 0 ? static_cast<size_t>(field->Width) : 0;
    column.reserve(values.Records, width * values.Records);
    unsigned long d = 0;  // the next delivered record
    std::string kept;
    for (unsigned long r = 0; r < values.Records; ++r) {
        std::string_view v;
        if (d < count && place[d] == r) {
            if (const char* text = delivered.Pointers[d]) v = Trimmed(text);
            ++d;
        }
        if (!nuls.empty())
            if (auto it = nuls.find(r); it != nuls.end() && KeepNul(v, it->second, kept)) v = kept;
        if (field && !v.empty() && !values.IsDeleted(r)) {
            const EmptyMarker m = EmptyMarkerOf(field->Type, v);
            if (m != EmptyMarker::None) {
                if (markers.Example.empty()) markers.Example = v;
                ++(m == EmptyMarker::Overflow ? markers.Overflowed : markers.ZeroDates);
                v = {};
            }
        }
        column.push_back(v);
    }
    if (markers.Overflowed + markers.ZeroDates > 0) values.Markers.push_back(markers);
}

}  // namespace

std::vector<std::string> MarkerLines(const Values& values) {
    std::vector<std::string> lines;
    for (const MarkerCount& m : values.Markers) {
        const unsigned long n = m.Overflowed + m.ZeroDates;
        const std::string what = m.Overflowed > 0
                                     ? (n == 1 ? " value overflowed (" : " values overflowed (")
                                     : (n == 1 ? " date is empty (" : " dates are empty (");
        lines.push_back(ValidUtf8(m.Field) + ": " + std::to_string(n) + what + m.Example +
                        "), written empty");
    }
    return lines;
}

std::optional<std::string_view> Values::Get(const std::string& coef, unsigned long record) const {
    for (size_t k = 0; k < Coefficients.size(); ++k)
        if (Coefficients[k] == coef && k < Text.size() && record < Text[k].size())
            return Text[k][record];
    return std::nullopt;
}

unsigned long Values::DeletedCount() const {
    return static_cast<unsigned long>(std::count(Deleted.begin(), Deleted.end(), true));
}

std::vector<unsigned long> PhysicalRecords(unsigned long delivered,
                                           const std::vector<bool>& deleted) {
    std::vector<unsigned long> place;
    if (delivered == deleted.size()) {
        for (unsigned long r = 0; r < delivered; ++r) place.push_back(r);
        return place;
    }
    for (unsigned long r = 0; r < deleted.size(); ++r)
        if (!deleted[r]) place.push_back(r);
    if (place.size() != delivered) place.clear();
    return place;
}

Outcome ReadAttributes(const ImportOptions& o, const TableHeader& table,
                       const TextConverter& converter, const std::vector<FieldPick>& picks,
                       Values& values) {
    values.Coefficients = o.Coefficients;
    values.Text.assign(o.Coefficients.size(), {});
    if (o.Coefficients.empty()) return {};

    CharStarArray fieldSelector;
    fieldSelector.AddString(kNoChoice, -1);
    for (const std::string& c : o.Coefficients) fieldSelector.AddString(c.c_str(), -1);

    DialogReport report;
    usersim::UserInterface ui;
    bool person = false;
    // Why no person can answer the dialog.
    std::string why = "this zrimport was built without the on-screen presenter (FLTK)";
#ifdef ZRIMPORT_PRESENTER
    if (o.Show || o.Assignments.empty())
        person = InstallPerson(/*force=*/o.Show, picks, report, why);
#endif
    if (o.Show && !person) return Fail(kExitFile, "cannot show the field matching dialog: " + why);
    // Without choices the scripted user would press OK on an empty grid and
    // every value would come out empty.
    if (!person && o.Assignments.empty() && picks.empty())
        return Fail(
            kExitUsage,
            "the field matching dialog has nobody to answer it (" + why +
                "); give --assign FIELD=COEF for each field to read, --match-names, "
                "--assignments FILE, or --show where a display answers; nothing was written");
    if (!person) QueueDialogUser(ui, o, picks, report);
    std::vector<char> name = CString(o.Table);
    zrArcViewDBFReader reader(name.data(), fieldSelector);
#ifdef ZRIMPORT_PRESENTER
    if (person) UninstallPerson();
#endif

    if (!report.Opened)
        return Fail(kExitFile, "'" + o.Table + "' is not a dBASE table" + OpenError(reader));
    if (person && report.Cancelled)
        return Fail(kExitFile, "the field matching dialog was cancelled; nothing was written");
    if (!report.Unknown.empty()) {
        std::string fields;
        for (const std::string& f : report.Fields)
            fields += (fields.empty() ? "" : ", ") + converter.ToUtf8(f);
        return Fail(kExitUsage, "unknown field '" + ValidUtf8(report.Unknown.front()) +
                                    "' in --assign; the fields of '" + o.Table + "' are " +
                                    (fields.empty() ? "none" : fields));
    }
    if (!report.NotPicked.empty())
        return Fail(kExitFile, "the dialog did not offer '" + report.NotPicked.front() + "'");
    // Values cut off part way would be written as empty ones.
    if (const char* why = reader.GetReadError())
        return Fail(kExitFile, "cannot read the values of '" + o.Table + "': " + why +
                                   "; nothing was written");
    values.RowChoices = report.RowChoices;
    values.Assigned =
        person ? FilledColumns(reader.GetData(), o.Coefficients.size(), reader.GetNumRecords())
               : static_cast<unsigned long>(report.Chosen.size());

    values.Delivered = reader.GetNumRecords();
    values.Deleted = table.Deleted;
    values.Records = static_cast<unsigned long>(table.Deleted.size());
    CharStarArray* data = reader.GetData();
    if (!data) return {};
    const std::vector<unsigned long> place = PhysicalRecords(values.Delivered, table.Deleted);
    if (place.empty() && values.Delivered > 0)
        return Fail(kExitFile, "'" + o.Table + "': the reader delivered " +
                                   std::to_string(values.Delivered) +
                                   " records, which fit neither the " +
                                   std::to_string(table.Deleted.size()) + " records nor the " +
                                   std::to_string(table.Deleted.size() - table.DeletedCount()) +
                                   " live records of the table");
    values.Read = true;
    values.CoefficientFields = FieldsOf(o.Coefficients, values.RowChoices, table);
    const std::vector<StoredValues> nuls = ValuesWithNuls(o, table, report, o.Coefficients.size());
    for (size_t k = 0; k < o.Coefficients.size(); ++k) {
        KeepColumn(data[k], place, values.Delivered, nuls[k],
                   FieldNamed(table, values.CoefficientFields[k]), values, values.Text[k]);
        // Kept: the reader's copy goes, so that a large table is not held twice.
        reader.ReleaseTexts(static_cast<int>(k));
    }
    return {};
}

}  // namespace zrimport
