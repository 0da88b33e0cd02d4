// zrimport: the command-line face of the shapefile library.
//
//   zrimport info <file.shp>              header and counts of a shapefile's main file
//   zrimport import <file.shp> [options]  the whole import: shapes, projection, map
//                                         objects, attribute values; SVG and CSV out
//   zrimport copy <in.shp> <out.shp>      read a main file and write it back
//
// The import runs the application's path through the libraries: the shape
// reader, a projection, one map object per part in a map window, then the
// attribute reader, whose field matching dialog is answered by a scripted user
// who picks the --assign choices in the dialog's grid and presses OK.
//
// Results go to stdout or the named files; the summary and problems go to
// stderr. Exit status: 0 done, 1 a file that cannot be used, 2 a wrong command
// line (unknown option, field or coefficient).
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gridkit/gridkit.h>
#include <usersim/grid.h>
#include <usersim/user.h>

#include "dbfread.h"
#include "shpread.h"

namespace {

constexpr const char* kUsage =
    "usage: zrimport <command> [arguments]\n"
    "\n"
    "commands:\n"
    "  info <file.shp>            print the header and the shape, part and point counts\n"
    "  import <file.shp> [opts]   read, project and draw the shapes and read their\n"
    "                             attribute values through the field matching dialog\n"
    "  copy <in.shp> <out.shp>    read a shapefile's main file and write it back\n"
    "\n"
    "import options:\n"
    "  --coef NAME[,NAME...]      the model's coefficients (repeatable); without any,\n"
    "                             the attribute table is not read\n"
    "  --assign FIELD=COEF        match a table field to a coefficient (repeatable)\n"
    "  --dbf FILE                 the attribute table (default: the .dbf beside the .shp)\n"
    "  --extent N                 project onto a surface whose larger side is N (default\n"
    "                             1000)\n"
    "  --scale S --center LON,LAT [--origin X,Y]\n"
    "                             project S units per degree of latitude around the\n"
    "                             centre, placed at X,Y (default 0,0), y pointing down\n"
    "  --svg FILE                 write the map as SVG\n"
    "  --csv FILE                 write the values as CSV to FILE instead of stdout\n"
    "  --color-by COEF            colour the polygons by the numbers of a coefficient\n"
    "\n"
    "options:\n"
    "  --help                     show this help\n"
    "  --version                  show the version\n";

constexpr const char* kNoChoice = "(none)";
constexpr int kFieldGrid = 101;

int Fail(const std::string& message) {
    std::fprintf(stderr, "zrimport: %s\n", message.c_str());
    return 1;
}

int Usage(const std::string& message) {
    std::fprintf(stderr,
                 "zrimport: %s\nzrimport: 'zrimport --help' lists the commands and options\n",
                 message.c_str());
    return 2;
}

std::vector<char> CString(const std::string& s) {
    std::vector<char> v(s.begin(), s.end());
    v.push_back('\0');
    return v;
}

// An error message when `path` is not a readable file, else empty.
std::string CheckReadable(const std::string& path) {
    std::ifstream probe(path, std::ios::binary);
    if (!probe) return "cannot open '" + path + "': " + std::strerror(errno);
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) return "'" + path + "' is a folder";
    return "";
}

const char* TypeName(long type) {
    switch (type) {
        case 0:
            return "null";
        case 1:
            return "point";
        case 3:
            return "arc";
        case 5:
            return "polygon";
        case 8:
            return "multipoint";
        default:
            return "not read by this tool";
    }
}

struct Counts {
    long Parts = 0;
    long Points = 0;
    long Nulls = 0;
    unsigned long long RecordBytes = 0;
};

Counts CountShapes(const zrArcViewShapeReader& reader) {
    Counts c;
    for (long i = 0; i < reader.GetNumShapes(); ++i) {
        zrArcViewShape* shape = reader.GetShape2(static_cast<int>(i));
        if (!shape) continue;
        c.RecordBytes += 8 + 2 * static_cast<unsigned long long>(shape->ContentLength);
        if (shape->ShapeType == 0) ++c.Nulls;
        if (auto* arc = dynamic_cast<zrArcViewArcShape*>(shape)) {
            c.Parts += arc->NumParts;
            c.Points += arc->NumPoints;
        }
    }
    return c;
}

// Opens and reads a shapefile; null after reporting why it cannot be used.
zrArcViewShapeReader* ReadShapefile(const std::string& path, std::uintmax_t* size = nullptr) {
    std::string problem = CheckReadable(path);
    if (!problem.empty()) {
        Fail(problem);
        return nullptr;
    }
    std::error_code ec;
    std::uintmax_t bytes = std::filesystem::file_size(path, ec);
    if (ec) {
        Fail("cannot read '" + path + "': " + ec.message());
        return nullptr;
    }
    std::vector<char> name = CString(path);
    zrArcViewShapeReader* reader = CreateArcViewShapeReader(name.data());
    if (!reader) {
        Fail("out of memory");
        return nullptr;
    }
    reader->ReadShapes(nullptr);
    if (reader->GetFileCode() != 9994) {
        Fail("'" + path + "' is not a shapefile (file code " +
             std::to_string(reader->GetFileCode()) + ", expected 9994)");
        DeleteShapeReader(reader);
        return nullptr;
    }
    if (bytes < 100) {
        Fail("'" + path + "' is not a shapefile (header cut short: " + std::to_string(bytes) +
             " of 100 bytes)");
        DeleteShapeReader(reader);
        return nullptr;
    }
    if (size) *size = bytes;
    return reader;
}

void WarnIfDamaged(const zrArcViewShapeReader& reader, const std::string& path,
                   std::uintmax_t size) {
    long type = reader.GetShapeType();
    Counts c = CountShapes(reader);
    if (type != 3 && type != 5) {
        std::fprintf(stderr, "zrimport: note: records of shape type %ld are not read\n", type);
    } else if (100 + c.RecordBytes != size) {
        std::fprintf(stderr,
                     "zrimport: warning: '%s' is damaged: %ld records read, %llu of its %llu "
                     "bytes used\n",
                     path.c_str(), reader.GetNumShapes(), 100 + c.RecordBytes,
                     static_cast<unsigned long long>(size));
    }
}

int Info(const std::string& path) {
    std::uintmax_t size = 0;
    zrArcViewShapeReader* reader = ReadShapefile(path, &size);
    if (!reader) return 1;
    Counts c = CountShapes(*reader);
    const zrDoubleRect& box = reader->GetBoundingBox();
    long type = reader->GetShapeType();
    std::printf("file: %s\n", path.c_str());
    std::printf("file code: %ld\n", reader->GetFileCode());
    std::printf("file length: %ld words (%lld bytes)\n", reader->GetFileLength(),
                2LL * reader->GetFileLength());
    std::printf("version: %ld\n", reader->GetFileVersion());
    std::printf("shape type: %ld (%s)\n", type, TypeName(type));
    std::printf("bounding box: x %.10g to %.10g, y %.10g to %.10g\n", box.left, box.right,
                box.bottom, box.top);
    std::printf("shapes: %ld\n", reader->GetNumShapes());
    std::printf("null shapes: %ld\n", c.Nulls);
    std::printf("parts: %ld\n", c.Parts);
    std::printf("points: %ld\n", c.Points);
    WarnIfDamaged(*reader, path, size);
    DeleteShapeReader(reader);
    return 0;
}

int Copy(const std::string& from, const std::string& to) {
    std::uintmax_t size = 0;
    zrArcViewShapeReader* reader = ReadShapefile(from, &size);
    if (!reader) return 1;
    WarnIfDamaged(*reader, from, size);
    int status = 0;
    {
        std::ofstream probe(to, std::ios::binary | std::ios::app);
        if (!probe) status = Fail("cannot write '" + to + "': " + std::strerror(errno));
    }
    if (status == 0) {
        std::vector<char> name = CString(to);
        reader->WriteShapes(name.data());
        std::error_code ec;
        std::uintmax_t written = std::filesystem::file_size(to, ec);
        if (ec) {
            status = Fail("cannot read back '" + to + "': " + ec.message());
        } else {
            std::fprintf(stderr, "zrimport: %s: %ld shapes written, %llu bytes\n", to.c_str(),
                         reader->GetNumShapes(), static_cast<unsigned long long>(written));
        }
    }
    DeleteShapeReader(reader);
    return status;
}

struct ImportOptions {
    std::string Shapefile;
    std::string Table;
    std::vector<std::string> Coefficients;
    std::vector<std::pair<std::string, std::string>> Assignments;  // field, coefficient
    double Extent = 1000;
    bool ToScale = false;
    double LatScale = 0;
    zrArcViewPoint Center{0, 0};
    bool HasCenter = false;
    TPoint Origin{0, 0};
    std::string Svg;
    std::string Csv;
    std::string ColorBy;
};

bool ParseNumber(const std::string& text, double& value) {
    if (text.empty()) return false;
    char* end = nullptr;
    errno = 0;
    value = std::strtod(text.c_str(), &end);
    return errno == 0 && *end == '\0' && std::isfinite(value);
}

bool ParsePair(const std::string& text, double& a, double& b) {
    auto comma = text.find(',');
    return comma != std::string::npos && ParseNumber(text.substr(0, comma), a) &&
           ParseNumber(text.substr(comma + 1), b);
}

std::vector<std::string> SplitList(const std::string& text) {
    std::vector<std::string> items;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ',')) items.push_back(item);
    return items;
}

// The table beside a shapefile: the same name with ".dbf" (or ".DBF" when
// only that exists).
std::string TableBeside(const std::string& shp) {
    std::filesystem::path p(shp);
    std::filesystem::path lower = p, upper = p;
    lower.replace_extension(".dbf");
    upper.replace_extension(".DBF");
    std::error_code ec;
    if (!std::filesystem::exists(lower, ec) && std::filesystem::exists(upper, ec))
        return upper.string();
    return lower.string();
}

// The parsed options, or the exit status of a wrong command line.
std::optional<int> ParseImport(const std::vector<std::string>& args, ImportOptions& o) {
    bool hasExtent = false;
    for (size_t i = 1; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        if (a.rfind("--", 0) != 0) {
            if (!o.Shapefile.empty())
                return Usage("import takes one shapefile; also got '" + a + "'");
            o.Shapefile = a;
        } else if (a == "--coef" || a == "--assign" || a == "--dbf" || a == "--extent" ||
                   a == "--scale" || a == "--center" || a == "--origin" || a == "--svg" ||
                   a == "--csv" || a == "--color-by") {
            if (!value(v)) return Usage(a + " needs a value");
            if (a == "--coef") {
                for (const std::string& c : SplitList(v)) {
                    if (c.empty()) return Usage("--coef '" + v + "' holds an empty name");
                    if (c == kNoChoice) return Usage("'(none)' is the choice that stores nothing");
                    for (const std::string& known : o.Coefficients)
                        if (known == c) return Usage("coefficient '" + c + "' given twice");
                    o.Coefficients.push_back(c);
                }
            } else if (a == "--assign") {
                auto eq = v.find('=');
                if (eq == std::string::npos || eq == 0 || eq + 1 == v.size())
                    return Usage("--assign takes FIELD=COEF, not '" + v + "'");
                o.Assignments.emplace_back(v.substr(0, eq), v.substr(eq + 1));
            } else if (a == "--dbf") {
                o.Table = v;
            } else if (a == "--extent") {
                if (!ParseNumber(v, o.Extent) || o.Extent <= 0)
                    return Usage("--extent takes a positive number, not '" + v + "'");
                hasExtent = true;
            } else if (a == "--scale") {
                if (!ParseNumber(v, o.LatScale) || o.LatScale <= 0)
                    return Usage("--scale takes a positive number, not '" + v + "'");
                o.ToScale = true;
            } else if (a == "--center") {
                if (!ParsePair(v, o.Center.x, o.Center.y))
                    return Usage("--center takes LON,LAT, not '" + v + "'");
                o.HasCenter = true;
            } else if (a == "--origin") {
                double x = 0, y = 0;
                if (!ParsePair(v, x, y) || std::fabs(x) > 1e9 || std::fabs(y) > 1e9)
                    return Usage("--origin takes X,Y, not '" + v + "'");
                o.Origin =
                    TPoint(static_cast<int>(std::lround(x)), static_cast<int>(std::lround(y)));
            } else if (a == "--svg") {
                o.Svg = v;
            } else if (a == "--csv") {
                o.Csv = v;
            } else {
                o.ColorBy = v;
            }
        } else {
            return Usage("unknown option '" + a + "'");
        }
    }
    if (o.Shapefile.empty()) return Usage("import needs a shapefile");
    if (o.ToScale && hasExtent) return Usage("--extent and --scale exclude each other");
    if (o.ToScale && !o.HasCenter) return Usage("--scale needs --center LON,LAT");
    if (!o.ToScale && o.HasCenter) return Usage("--center goes with --scale");
    auto isCoefficient = [&](const std::string& c) {
        for (const std::string& known : o.Coefficients)
            if (known == c) return true;
        return false;
    };
    std::map<std::string, std::string> seen;
    for (const auto& [field, coef] : o.Assignments) {
        if (!isCoefficient(coef))
            return Usage("unknown coefficient '" + coef + "' in --assign " + field + "=" + coef +
                         (o.Coefficients.empty() ? " (no --coef given)" : ""));
        if (seen.count(field)) return Usage("field '" + field + "' assigned twice");
        seen[field] = coef;
    }
    if (!o.ColorBy.empty() && !isCoefficient(o.ColorBy))
        return Usage("unknown coefficient '" + o.ColorBy + "' in --color-by");
    if (o.Table.empty()) o.Table = TableBeside(o.Shapefile);
    return std::nullopt;
}

// The row titles a person reads in the grid: the table's field names.
std::vector<std::string> RowTitles(HWND grid) {
    std::vector<std::string> titles;
    const long rows = SSGetMaxRows(grid);
    for (long r = 1; r <= rows; ++r) {
        char text[256] = {};
        SSGetData(grid, SS_HEADER, r, text);
        titles.emplace_back(text);
    }
    return titles;
}

// What the scripted user found in the dialog.
struct DialogReport {
    bool Opened = false;
    std::vector<std::string> Fields;
    std::vector<std::string> Unknown;
    std::vector<std::string> NotPicked;
};

// Queues the user who answers the field matching dialog: reads the field
// names in the grid's row headers, picks each assigned coefficient in its
// field's row and presses OK; a field that is not in the table makes the
// user cancel instead.
void QueueDialogUser(usersim::UserInterface& ui, const ImportOptions& o, DialogReport& report) {
    ui.OnNextModal([&o, &report](usersim::UserScript& user) {
        report.Opened = true;
        HWND grid = user.Control(kFieldGrid);
        report.Fields = RowTitles(grid);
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
        user.Press(report.NotPicked.empty() ? IDOK : IDCANCEL);
    });
}

std::string Trimmed(const char* text) {
    if (!text) return "";
    std::string s(text);
    size_t b = s.find_first_not_of(' ');
    if (b == std::string::npos) return "";
    size_t e = s.find_last_not_of(' ');
    return s.substr(b, e - b + 1);
}

// Values per record and coefficient, trimmed of dBASE's padding; empty where
// the table gave nothing.
struct Values {
    unsigned long Records = 0;
    std::vector<std::string> Coefficients;
    std::vector<std::vector<std::string>> Text;  // [coefficient][record]
    bool Read = false;

    const std::string* Get(const std::string& coef, unsigned long record) const {
        for (size_t k = 0; k < Coefficients.size(); ++k)
            if (Coefficients[k] == coef && record < Records) return &Text[k][record];
        return nullptr;
    }
};

// Step 3 of the import: the attribute reader with its dialog. Returns an exit
// status when the table cannot be used.
std::optional<int> ReadAttributes(const ImportOptions& o, Values& values) {
    values.Coefficients = o.Coefficients;
    values.Text.assign(o.Coefficients.size(), {});
    if (o.Coefficients.empty()) return std::nullopt;
    std::string problem = CheckReadable(o.Table);
    if (!problem.empty()) return Fail(problem + " (the attribute table)");

    CharStarArray fieldSelector;
    fieldSelector.AddString(kNoChoice, -1);
    for (const std::string& c : o.Coefficients) fieldSelector.AddString(c.c_str(), -1);

    DialogReport report;
    usersim::UserInterface ui;
    QueueDialogUser(ui, o, report);
    std::vector<char> name = CString(o.Table);
    zrArcViewDBFReader table(name.data(), fieldSelector);

    if (!report.Opened) return Fail("'" + o.Table + "' is not a dBASE table");
    if (!report.Unknown.empty()) {
        std::string fields;
        for (const std::string& f : report.Fields) fields += (fields.empty() ? "" : ", ") + f;
        return Usage("unknown field '" + report.Unknown.front() + "' in --assign; the fields of '" +
                     o.Table + "' are " + (fields.empty() ? "none" : fields));
    }
    if (!report.NotPicked.empty())
        return Fail("the dialog did not offer '" + report.NotPicked.front() + "'");

    values.Records = table.GetNumRecords();
    CharStarArray* data = table.GetData();
    if (!data) return std::nullopt;
    values.Read = true;
    for (size_t k = 0; k < o.Coefficients.size(); ++k) {
        values.Text[k].resize(values.Records);
        for (unsigned long r = 0; r < values.Records; ++r)
            values.Text[k][r] = Trimmed(data[k].Pointers[r]);
    }
    return std::nullopt;
}

// Fill colours of the choropleth, lightest first (0x00BBGGRR).
constexpr unsigned long kClassColours[] = {0xE9F8ED, 0xB3E4BA, 0x76C474, 0x3DA331, 0x2C6D00};
constexpr int kClasses = sizeof kClassColours / sizeof kClassColours[0];
constexpr unsigned long kPlainFill = 0xC8DCE6;
constexpr unsigned long kNoDataFill = 0xDDDDDD;
constexpr unsigned long kOutline = 0x404040;
constexpr unsigned long kLine = 0xB06020;

// One class of the choropleth as the legend shows it.
struct LegendEntry {
    unsigned long Colour;
    std::string Label;
};

struct Legend {
    std::string Title;
    std::vector<LegendEntry> Entries;
};

// The fill colour of every record, or an empty list when the coefficient's
// values are not all numbers. Equal intervals between the smallest and the
// largest value.
std::vector<unsigned long> Choropleth(const Values& values, const std::string& coef,
                                      std::string& note, Legend& legend) {
    std::vector<double> numbers(values.Records, NAN);
    double lo = INFINITY, hi = -INFINITY;
    for (unsigned long r = 0; r < values.Records; ++r) {
        const std::string& text = *values.Get(coef, r);
        if (text.empty()) continue;
        if (!ParseNumber(text, numbers[r])) {
            note = "the values of '" + coef + "' are not all numbers ('" + text +
                   "'); the map is not coloured";
            return {};
        }
        lo = std::fmin(lo, numbers[r]);
        hi = std::fmax(hi, numbers[r]);
    }
    std::vector<unsigned long> fill(values.Records, kNoDataFill);
    for (unsigned long r = 0; r < values.Records; ++r) {
        if (std::isnan(numbers[r])) continue;
        int k = hi > lo ? static_cast<int>((numbers[r] - lo) / (hi - lo) * kClasses) : 0;
        fill[r] = kClassColours[k < kClasses ? k : kClasses - 1];
    }
    char text[128];
    std::snprintf(text, sizeof text, "%d classes from %.10g to %.10g", kClasses, lo, hi);
    note = "coloured by '" + coef + "': " + text;
    legend.Title = coef;
    const int classes = hi > lo ? kClasses : 1;
    for (int k = 0; k < classes; ++k) {
        std::snprintf(text, sizeof text, "%.6g to %.6g", lo + (hi - lo) * k / kClasses,
                      classes == 1 ? hi : lo + (hi - lo) * (k + 1) / kClasses);
        legend.Entries.push_back({kClassColours[k], text});
    }
    for (unsigned long c : fill) {
        if (c == kNoDataFill) {
            legend.Entries.push_back({kNoDataFill, "no value"});
            break;
        }
    }
    return fill;
}

std::string Colour(unsigned long bgr) {
    char s[8];
    std::snprintf(s, sizeof s, "#%02x%02x%02x", static_cast<unsigned>(bgr & 0xFF),
                  static_cast<unsigned>((bgr >> 8) & 0xFF),
                  static_cast<unsigned>((bgr >> 16) & 0xFF));
    return s;
}

std::string XmlText(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Writes the map window's objects as SVG. Objects with the same ID (the parts
// of one shape) make one path, so that a polygon's holes stay open. yUp: the
// map's y grows upwards (the surface projection) and is turned for SVG.
bool WriteSvg(const std::string& path, const TLWindow& map, bool yUp, const Values& values,
              const Legend& legend, std::string& error) {
    LFloatRect ext = map.GetExtent();
    double w = ext.Width(), h = ext.Height();
    double minY = yUp ? -ext.bottom : ext.top;
    double size = std::fmax(w, h);
    if (size <= 0) size = 100;
    const double margin = size * 0.02;
    const double line = size / 800;
    // A legend takes a column to the right of the map.
    const double font = size / 36;
    size_t longest = legend.Title.size();
    for (const LegendEntry& e : legend.Entries) longest = std::max(longest, e.Label.size() + 3);
    const double legendWidth = legend.Entries.empty() ? 0 : font * (2 + 0.62 * longest);
    const double viewW = w + 2 * margin + legendWidth, viewH = h + 2 * margin;

    std::ofstream out(path);
    if (!out) {
        error = "cannot write '" + path + "': " + std::strerror(errno);
        return false;
    }
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"%.0f\" height=\"%.0f\" "
                  "viewBox=\"%.2f %.2f %.2f %.2f\">\n",
                  std::ceil(viewW), std::ceil(viewH), ext.left - margin, minY - margin, viewW,
                  viewH);
    out << buf;
    std::snprintf(buf, sizeof buf,
                  "<rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\" "
                  "fill=\"#dfe9f0\"/>\n",
                  ext.left - margin, minY - margin, viewW, viewH);
    out << buf;
    std::snprintf(buf, sizeof buf, "<g stroke-linejoin=\"round\" stroke-width=\"%.3f\">\n", line);
    out << buf;

    for (int i = 0; i < map.GetNumObjects();) {
        auto* first = dynamic_cast<TPtGraphObj*>(map.GetObject(i));
        if (!first) {
            ++i;
            continue;
        }
        const bool closed = first->IsClosedObject();
        const int id = first->GetID();
        std::string d;
        for (; i < map.GetNumObjects(); ++i) {
            auto* obj = dynamic_cast<TPtGraphObj*>(map.GetObject(i));
            if (!obj || obj->GetID() != id || obj->IsClosedObject() != closed) break;
            const LFloatPoint* pts = obj->GetPoints();
            for (int k = 0; k < obj->GetNumPoints(); ++k) {
                // Adding 0.0 keeps a turned 0 from printing as -0.00.
                std::snprintf(buf, sizeof buf, "%s %.2f %.2f",
                              k == 0 ? (d.empty() ? "M" : " M") : " L", pts[k].x + 0.0,
                              (yUp ? -pts[k].y : pts[k].y) + 0.0);
                d += buf;
            }
            if (closed && obj->GetNumPoints() > 0) d += " Z";
        }
        out << "<path d=\"" << d << "\"";
        if (closed) {
            auto* polygon = static_cast<TPolygon*>(first);
            out << " fill=\"" << Colour(first->TheBrush.Colour) << "\" fill-rule=\""
                << (polygon->FillMode == TPolygon::fmWinding ? "nonzero" : "evenodd") << "\"";
        } else {
            out << " fill=\"none\"";
        }
        out << " stroke=\"" << Colour(first->ThePen.Colour) << "\" data-record=\"" << id + 1
            << "\">";
        std::string title = "record " + std::to_string(id + 1);
        for (size_t k = 0; k < values.Coefficients.size(); ++k) {
            const std::string* v =
                values.Read ? values.Get(values.Coefficients[k], static_cast<unsigned long>(id))
                            : nullptr;
            if (v && !v->empty()) title += ", " + values.Coefficients[k] + " " + *v;
        }
        out << "<title>" << XmlText(title) << "</title></path>\n";
    }
    out << "</g>\n";
    if (!legend.Entries.empty()) {
        const double x = ext.left + w + margin + font;
        double y = minY + font;
        std::snprintf(buf, sizeof buf,
                      "<g font-family=\"sans-serif\" font-size=\"%.2f\" fill=\"#202020\">\n"
                      "<text x=\"%.2f\" y=\"%.2f\" font-weight=\"bold\">",
                      font, x, y);
        out << buf << XmlText(legend.Title) << "</text>\n";
        for (const LegendEntry& e : legend.Entries) {
            y += font * 1.6;
            std::snprintf(buf, sizeof buf,
                          "<rect x=\"%.2f\" y=\"%.2f\" width=\"%.2f\" height=\"%.2f\" "
                          "fill=\"%s\" stroke=\"#404040\" stroke-width=\"%.3f\"/>"
                          "<text x=\"%.2f\" y=\"%.2f\">",
                          x, y - font, font * 1.2, font * 1.2, Colour(e.Colour).c_str(), line,
                          x + font * 1.8, y);
            out << buf << XmlText(e.Label) << "</text>\n";
        }
        out << "</g>\n";
    }
    out << "</svg>\n";
    out.close();
    if (!out) {
        error = "cannot write '" + path + "'";
        return false;
    }
    return true;
}

std::string CsvField(const std::string& s) {
    if (s.find_first_of(",\"\n\r") == std::string::npos) return s;
    std::string q = "\"";
    for (char c : s) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
}

void WriteCsv(std::FILE* f, const Values& values) {
    std::string header = "record";
    for (const std::string& c : values.Coefficients) header += "," + CsvField(c);
    std::fprintf(f, "%s\n", header.c_str());
    for (unsigned long r = 0; r < values.Records; ++r) {
        std::string row = std::to_string(r + 1);
        for (size_t k = 0; k < values.Coefficients.size(); ++k)
            row += "," + CsvField(values.Read ? values.Text[k][r] : "");
        std::fprintf(f, "%s\n", row.c_str());
    }
}

int Import(const std::vector<std::string>& args) {
    ImportOptions o;
    if (auto status = ParseImport(args, o)) return *status;

    std::uintmax_t size = 0;
    zrArcViewShapeReader* reader = ReadShapefile(o.Shapefile, &size);
    if (!reader) return 1;
    std::unique_ptr<zrArcViewShapeReader, void (*)(zrArcViewShapeReader*)> owner(reader,
                                                                                 DeleteShapeReader);
    WarnIfDamaged(*reader, o.Shapefile, size);
    const Counts counts = CountShapes(*reader);
    const zrDoubleRect box = reader->GetBoundingBox();

    // The attribute table comes before the drawing so that the colours are known.
    Values values;
    if (auto status = ReadAttributes(o, values)) return *status;

    if (o.ToScale)
        reader->ProjectShapesToScale(o.Origin, o.Center, static_cast<float>(o.LatScale), -1);
    else
        reader->ProjectShapesToSurface(o.Extent);

    std::vector<unsigned long> fills;
    std::string colourNote;
    Legend legend;
    if (!o.ColorBy.empty()) {
        if (values.Read)
            fills = Choropleth(values, o.ColorBy, colourNote, legend);
        else
            colourNote = "no values of '" + o.ColorBy + "' were read; the map is not coloured";
    }

    TLWindow map;
    Pen outline(kOutline);
    Pen line(kLine, 2);
    for (long i = 0; i < reader->GetNumShapes(); ++i) {
        auto* arc = dynamic_cast<zrArcViewArcShape*>(reader->GetShape2(static_cast<int>(i)));
        if (!arc) continue;
        auto* polygon = dynamic_cast<zrArcViewPolygonShape*>(arc);
        Brush fill(static_cast<unsigned long>(i) < fills.size() ? fills[static_cast<size_t>(i)]
                                                                : kPlainFill);
        for (long p = 0; p < arc->NumParts; ++p) {
            TPtGraphObj* obj = nullptr;
            if (polygon)
                obj = polygon->CreateVORNPolygon(&map, static_cast<int>(p), &outline, &fill);
            else
                obj = arc->CreateVORNPolyline(&map, static_cast<int>(p), &line);
            if (!obj) continue;
            obj->SetID(static_cast<int>(i));
            map.AddObject(obj);
        }
    }

    std::fprintf(stderr, "zrimport: %s: %s file, %ld shapes, %ld parts, %ld points\n",
                 o.Shapefile.c_str(), TypeName(reader->GetShapeType()), reader->GetNumShapes(),
                 counts.Parts, counts.Points);
    std::fprintf(stderr, "zrimport: bounding box: x %.10g to %.10g, y %.10g to %.10g\n", box.left,
                 box.right, box.bottom, box.top);
    LFloatRect ext = map.GetExtent();
    std::fprintf(stderr, "zrimport: projected: x %.2f to %.2f, y %.2f to %.2f; %d map objects\n",
                 ext.left, ext.right, ext.top, ext.bottom, map.GetNumObjects());
    if (!o.Coefficients.empty()) {
        std::fprintf(stderr, "zrimport: %s: %lu records, %zu of %zu coefficients assigned\n",
                     o.Table.c_str(), values.Records, o.Assignments.size(), o.Coefficients.size());
        if (values.Read && values.Records != static_cast<unsigned long>(reader->GetNumShapes()))
            std::fprintf(stderr, "zrimport: warning: %lu records for %ld shapes\n", values.Records,
                         reader->GetNumShapes());
    }
    if (!colourNote.empty()) std::fprintf(stderr, "zrimport: %s\n", colourNote.c_str());

    if (!o.Svg.empty()) {
        std::string error;
        if (!WriteSvg(o.Svg, map, !o.ToScale, values, legend, error)) return Fail(error);
        std::fprintf(stderr, "zrimport: wrote %s\n", o.Svg.c_str());
    }
    if (!o.Coefficients.empty()) {
        if (o.Csv.empty() || o.Csv == "-") {
            WriteCsv(stdout, values);
        } else {
            std::FILE* f = std::fopen(o.Csv.c_str(), "w");
            if (!f) return Fail("cannot write '" + o.Csv + "': " + std::strerror(errno));
            WriteCsv(f, values);
            if (std::fclose(f) != 0) return Fail("cannot write '" + o.Csv + "'");
            std::fprintf(stderr, "zrimport: wrote %s\n", o.Csv.c_str());
        }
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    const std::string& command = args[0];
    if (command == "--help" || command == "-h") {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (command == "--version") {
        std::printf("zrimport %s\n", ZRIMPORT_VERSION);
        return 0;
    }
    for (const std::string& a : args) {
        if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        }
    }
    if (command == "info") {
        if (args.size() != 2) return Usage("info takes one file name");
        return Info(args[1]);
    }
    if (command == "copy") {
        if (args.size() != 3) return Usage("copy takes a shapefile and the file to write");
        return Copy(args[1], args[2]);
    }
    if (command == "import") return Import(args);
    return Usage("unknown command '" + command + "'");
}
