#include "import.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

#include "assignments.h"
#include "attributes.h"
#include "check.h"
#include "colour.h"
#include "copy.h"
#include "csv.h"
#include "encoding.h"
#include "outfile.h"
#include "outset.h"
#include "reproject.h"
#include "shapes.h"
#include "summary.h"
#include "svg.h"
#include "table.h"
#include "visible.h"

namespace zrimport {
namespace {

bool EndsWith(const std::string& s, std::string_view tail) {
    if (s.size() < tail.size()) return false;
    for (size_t k = 0; k < tail.size(); ++k) {
        char c = s[s.size() - tail.size() + k];
        if (std::tolower(static_cast<unsigned char>(c)) != tail[k]) return false;
    }
    return true;
}

// Records whose texts are looked at to tell UTF-8 from ISO-8859-1.
constexpr unsigned long kGuessRecords = 100000;

bool IsPolygonType(long type) {
    const zrShapeFamily f = zrShapeTypeFamily(type);
    return f == zrShapeFamily::Polygon || f == zrShapeFamily::MultiPatch;
}
bool IsPointType(long type) {
    const zrShapeFamily f = zrShapeTypeFamily(type);
    return f == zrShapeFamily::Point || f == zrShapeFamily::MultiPoint;
}

// A marker's radius: 0.4 % of the surface, or three pixels when drawn to scale.
float MarkerRadius(const ImportOptions& o) {
    return static_cast<float>(o.ToScale ? 3.0 : o.Extent / 250);
}

// The code page of a table's texts: the --encoding, else what the table and
// its .cpg say, else what the texts of its first records look like.
Outcome TableEncoding(const std::string& path, const TableHeader& table, const std::string& option,
                      Encoding& encoding) {
    if (!option.empty() && !IsKnownEncoding(option))
        return Fail(kExitUsage, "unknown encoding '" + option + "' in --encoding");
    if (!option.empty() && !IsAsciiSuperset(option))
        return Fail(kExitUsage, "--encoding " + option +
                                    " cannot be a table's code page: letters and digits are "
                                    "not stored as ASCII in it");
    EncodingClues clues = CluesOfTable(path);
    clues.Option = option;
    std::vector<std::string> texts;
    if (option.empty()) {
        texts = ReadTableTexts(path, table, kGuessRecords);
        for (const TableField& f : table.Fields) texts.push_back(f.Name);
    }
    encoding = ChooseEncoding(clues, texts);
    return {};
}

// The colour classes of one coefficient over the live records; `live` gets
// the place of each physical record among them (-1 for a deleted one).
ColourClasses ClassesOf(const Values& values, const std::string& coef, bool lines,
                        std::vector<long>& live) {
    std::vector<std::string> texts;
    live.assign(values.Records, -1);
    for (unsigned long r = 0; r < values.Records; ++r) {
        if (values.IsDeleted(r)) continue;
        live[r] = static_cast<long>(texts.size());
        texts.emplace_back(*values.Get(coef, r));
    }
    return ClassifyValues(texts, lines);
}

// Outputs go out in pieces of about this size as they are made.
constexpr size_t kPiece = 1 << 20;

// The map window's shapes, each titled with its record and values (titles
// only for drawing, not for the first pass, which takes the extent).
class TitledShapes : public SvgShapes {
  public:
    TitledShapes(const TLWindow& map, const Values& values) : Window_(map), Values_(values) {
        std::vector<std::string> names = values.Coefficients;
        std::sort(names.begin(), names.end());
        Distinct_ = std::adjacent_find(names.begin(), names.end()) == names.end();
    }
    void Restart() override {
        Window_.Restart();
        ++Passes_;
    }
    bool Next(SvgShape& shape) override {
        if (!Window_.Next(shape)) return false;
        if (Passes_ < 2) return true;
        const unsigned long record = static_cast<unsigned long>(shape.Record - 1);
        std::string& title = shape.Title;
        title = "record ";
        title += std::to_string(shape.Record);
        const std::vector<std::string>& coefs = Values_.Coefficients;
        for (size_t k = 0; k < coefs.size(); ++k) {
            if (!Values_.Read) break;
            std::optional<std::string_view> v;
            if (!Distinct_)
                v = Values_.Get(coefs[k], record);
            else if (k < Values_.Text.size() && record < Values_.Text[k].size())
                v = Values_.Text[k][record];
            if (!v || v->empty()) continue;
            title += ", ";
            title += coefs[k];
            title += ' ';
            title += *v;
        }
        return true;
    }

  private:
    WindowShapes Window_;
    const Values& Values_;
    bool Distinct_ = true;  // no coefficient named twice: each one's values by its place
    int Passes_ = 0;
};

// Makes an output and hands it piece by piece to the sink; false when the
// sink refused one.
using OutputMaker = std::function<bool(const SvgSink&)>;

// The map as SVG.
OutputMaker Svg(const TLWindow& map, const ImportOptions& o, const Values& values,
                const Legend& legend, const std::vector<SvgPoint>& frame) {
    return [&map, &o, &values, &legend, &frame](const SvgSink& out) {
        SvgMap svg;
        svg.Legend = legend;
        svg.YUp = !o.ToScale;
        if (!o.ToScale) svg.MaxSize = o.Extent;
        svg.Frame = frame;
        TitledShapes shapes(map, values);
        return WriteSvgDocument(svg, shapes, out);
    };
}

// The values as CSV: one row per live record, numbered by its physical
// record. On a terminal the values' control characters are shown escaped.
OutputMaker Csv(const Values& values, bool terminal) {
    return [&values, terminal](const SvgSink& out) {
        std::vector<std::string> columns{"record"};
        for (const std::string& c : values.Coefficients) columns.push_back(c);
        std::string piece = CsvLine(columns);
        piece.reserve(kPiece + (1 << 16));
        for (unsigned long r = 0; r < values.Records; ++r) {
            if (values.IsDeleted(r)) continue;
            char number[24];
            piece.append(number,
                         static_cast<size_t>(
                             std::to_chars(number, number + sizeof number, r + 1).ptr - number));
            for (size_t k = 0; k < values.Coefficients.size(); ++k) {
                piece += ',';
                if (!values.Read) continue;
                const std::string_view v = values.Text[k][r];
                if (terminal)
                    AppendCsvField(piece, VisibleLine(v));
                else
                    AppendCsvField(piece, v);
            }
            piece += '\n';
            if (piece.size() >= kPiece) {
                if (!out(piece)) return false;
                piece.clear();
            }
        }
        return out(piece);
    };
}

// Reads the shapefile and refuses one that import and copy cannot use.
// Bytes after the last record are left out with a warning.
Outcome OpenShapefile(const std::string& path, ShapeFile& file) {
    if (Outcome r = ReadShapefile(path, file); r.Failed()) return r;
    if (Outcome r = UnusableReason(file); r.Failed()) return r;
    if (file.Tail.Present) Note("warning: " + TailWarning(file));
    return {};
}

// The table's own header, read also when no values are asked for: its
// deletion flags apply to the shapes.
struct ImportTable {
    TableHeader Header;
    bool Read = false;
};

Outcome ReadTableFlags(const ImportOptions& o, ImportTable& table, ImportSummary& summary) {
    std::string problem = InputProblem(o.Table);
    if (problem.empty()) {
        problem = ReadTableHeader(o.Table, table.Header);
        table.Read = problem.empty();
    }
    if (!o.Coefficients.empty() && !table.Read)
        return Fail(kExitFile, problem.rfind("cannot open", 0) == 0
                                   ? problem + " (the attribute table)"
                                   : problem);
    std::error_code ec;
    if (!table.Read && std::filesystem::exists(o.Table, ec))
        summary.Notes.push_back("warning: " + problem +
                                "; shapes of deleted records, if any, are drawn");
    return {};
}

// The table's fields with their names in UTF-8, as saved files hold them.
std::vector<TableField> FieldsInUtf8(const TableHeader& table, const TextConverter& converter) {
    std::vector<TableField> fields = table.Fields;
    for (TableField& f : fields) f.Name = converter.ToUtf8(f.Name);
    return fields;
}

// A file of saved choices is a line a coefficient: anything larger is not one.
constexpr std::uintmax_t kMaxSavedChoices = 1 << 24;

// The saved choices of --assignments that still fit the table, said at once
// when some do not, so that a person on screen reads it before choosing.
// Choices that no longer fit stop the import unless the person chooses on
// screen (--show) or the rest is taken (--partial).
Outcome ReplayedPicks(const ImportOptions& o, const std::vector<TableField>& fields,
                      std::vector<FieldPick>& picks) {
    const std::string& file = o.ReplayedAssignments;
    if (Outcome r = FileProblem(InputProblem(file)); r.Failed()) return r;
    std::error_code ec;
    if (std::filesystem::file_size(file, ec) > kMaxSavedChoices)
        return Fail(kExitFile, "'" + file + "' is too large for a file of saved choices");
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in && !in.eof()) return Fail(kExitFile, "cannot read '" + file + "'");
    SavedAssignments saved;
    const std::string problem = ParseAssignments(text.str(), saved);
    if (!problem.empty()) return Fail(kExitFile, file + ": " + problem);
    const ReplayResult replay = ReplayAssignments(saved, fields, o.Coefficients);
    for (const std::string& n : replay.Notes) Note("note: " + file + ": " + n);
    if (!replay.Mismatches.empty()) {
        const std::string head = file + ": " + std::to_string(replay.Mismatches.size()) + " of " +
                                 std::to_string(saved.Choices.size()) +
                                 " saved choices do not fit " + o.Table;
        if (!o.Show && !o.Partial) {
            Outcome stop = Fail(kExitFile, head + ":");
            for (const std::string& m : replay.Mismatches) stop.Notes.push_back("  " + m);
            stop.Notes.push_back(
                "nothing was written; mend the file, or give --show to choose on screen or "
                "--partial to import with the choices that fit");
            return stop;
        }
        Note("warning: " + head + (o.Show ? " (left for you to choose)" : " (left out)"));
        for (const std::string& m : replay.Mismatches) Note("warning:   " + m);
    }
    // --assign wins over a replayed choice of its field or coefficient.
    for (const FieldPick& p : replay.Picks) {
        bool assigned = false;
        for (const auto& [field, coef] : o.Assignments)
            assigned = assigned || coef == p.Coefficient || field == fields[p.Row].Name;
        if (!assigned) picks.push_back(p);
    }
    return {};
}

// The picks made in the dialog before it is answered: the fields'
// namesakes (--match-names), then the saved choices that still fit
// (--assignments).
Outcome PicksBefore(const ImportOptions& o, const std::vector<TableField>& fields,
                    std::vector<FieldPick>& picks) {
    if (o.MatchNames) {
        std::vector<std::string> names;
        for (const TableField& f : fields) names.push_back(f.Name);
        picks = MatchNames(names, o.Coefficients, o.Assignments);
    }
    if (o.ReplayedAssignments.empty()) return {};
    return ReplayedPicks(o, fields, picks);
}

// Whether `text` is ASCII without NULs: the same text in UTF-8 for a code
// page that keeps ASCII.
bool IsPlainAscii(std::string_view text) {
    for (char c : text)
        if (c == '\0' || static_cast<unsigned char>(c) >= 0x80) return false;
    return true;
}

// The column's values in UTF-8, a NUL shown as U+FFFD and counted in
// `nuls`; a column whose texts need no change is left as it is.
void ColumnInUtf8(const TextConverter& converter, TextColumn& column, unsigned long& nuls) {
    const bool ascii = converter.KeepsAscii();
    unsigned long r = 0;
    while (ascii && r < column.size() && IsPlainAscii(column[r])) ++r;
    if (r == column.size()) return;
    TextColumn converted;
    converted.reserve(column.size(), 0);
    for (r = 0; r < column.size(); ++r) {
        const std::string_view v = column[r];
        if (ascii && IsPlainAscii(v))
            converted.push_back(v);
        else
            converted.push_back(DataText(converter.ToUtf8(v), nuls));
    }
    column = std::move(converted);
}

// The values of the --coef coefficients, in UTF-8.
Outcome ReadValues(const ImportOptions& o, const TableHeader& table, Values& values,
                   ImportSummary& summary) {
    if (o.Coefficients.empty()) return {};
    Encoding encoding;
    if (Outcome r = TableEncoding(o.Table, table, o.Encoding, encoding); r.Failed()) return r;
    TextConverter converter(encoding.Name);
    values.Fields = FieldsInUtf8(table, converter);
    std::vector<FieldPick> picks;
    if (Outcome r = PicksBefore(o, values.Fields, picks); r.Failed()) return r;
    if (Outcome r = ReadAttributes(o, table, converter, picks, values); r.Failed()) return r;
    if (!o.SaveAssignments.empty() && values.RowChoices.empty())
        return Fail(kExitFile, "no choices to save to " + o.SaveAssignments +
                                   ": the field matching dialog was not closed with OK");
    for (TextColumn& column : values.Text) ColumnInUtf8(converter, column, summary.Nuls);
    summary.Notes.push_back("code page of " + o.Table + ": " + DescribeEncoding(encoding));
    const std::string warning = EncodingWarning(encoding);
    if (!warning.empty()) summary.Notes.push_back(warning);
    for (MarkerCount& m : values.Markers) m.Field = converter.ToUtf8(m.Field);
    for (const std::string& line : MarkerLines(values)) summary.Notes.push_back(line);
    return {};
}

// The library's projections take degrees: a projected file is converted
// first, and a box that cannot be drawn is refused.
// Shapes on one point or one line get `frame`: the corners of the box drawn
// around them, projected as the shapes are.
Outcome ProjectShapes(const ImportOptions& o, const ShapeFile& file, ImportSummary& summary,
                      std::vector<SvgPoint>& frame) {
    zrArcViewAnyShapeReader& reader = *file.Reader;
    CoordinateReport coordinates;
    if (Outcome r = PrepareCoordinates(reader, o.Shapefile, o.SourceCrs, coordinates); r.Failed())
        return r;
    if (coordinates.Plane && o.ToScale)
        return Fail(kExitUsage, "--scale draws longitude and latitude, and the coordinates of " +
                                    o.Shapefile +
                                    " are not degrees; name its system with --source-crs, or "
                                    "draw it as a plane with --extent");
    summary.Notes.insert(summary.Notes.begin(), coordinates.Notes.begin(), coordinates.Notes.end());

    if (o.ToScale)
        reader.ProjectShapesToScale(TPoint(o.OriginX, o.OriginY),
                                    zrArcViewPoint{o.CenterLon, o.CenterLat},
                                    static_cast<float>(o.LatScale), -1);
    else if (coordinates.Plane)
        ProjectPlaneToSurface(reader, o.Extent);
    else if (file.AnyType)
        reader.ProjectAnyShapesToSurface(o.Extent);
    else
        reader.ProjectShapesToSurface(o.Extent);
    if (coordinates.Widened && !o.ToScale) {
        const zrDoubleRect& b = reader.GetBoundingBox();
        zrArcViewPoint far{b.right, b.bottom};
        if (coordinates.Plane) {
            far = PlanePoint(b, o.Extent, far);
        } else {
            reader.ProjectPointToSurface(far);
            far.x *= reader.GetExtentFactor();
            far.y *= reader.GetExtentFactor();
        }
        // The near corner (left, top) is the surface's origin.
        frame = {SvgPoint{0, 0}, SvgPoint{far.x, far.y}};
    }
    return {};
}

// Says that the map leaves out the file's Z and M values, if it has any.
void NoteDroppedZM(const ShapeFile& file, ImportSummary& summary) {
    if (file.AnyType && (file.Reader->FileHasZ() || file.Reader->FileHasM()))
        summary.Notes.push_back("note: the Z and M values of " + ShapeTypeLabel(file.Type) +
                                " files are dropped; the map shows x and y");
}

// The colours of the shapes by the classes of --color-by.
struct Colouring {
    ColourClasses Classes;
    std::vector<long> Live;  // per physical record, see ClassesOf
    bool Coloured = false;
    zrimport::Legend Legend;

    unsigned long Of(long shape, unsigned long plain) const {
        if (!Coloured) return plain;
        const long at =
            shape < static_cast<long>(Live.size()) ? Live[static_cast<size_t>(shape)] : -2;
        return at == -2 ? plain : ColourOf(Classes, at, plain);
    }
};

Colouring ColourShapes(const ImportOptions& o, long type, const Values& values,
                       ImportSummary& summary) {
    Colouring c;
    if (o.ColorBy.empty()) return c;
    if (!values.Read) {
        summary.Notes.push_back("no values of '" + o.ColorBy +
                                "' were read; the map is not coloured");
        return c;
    }
    // Points are coloured by their fill, as polygons are.
    const bool lines = !IsPolygonType(type) && !IsPointType(type);
    c.Classes = ClassesOf(values, o.ColorBy, lines, c.Live);
    c.Coloured = c.Classes.Coloured > 0;
    if (c.Coloured) c.Legend = LegendOf(c.Classes, o.ColorBy);
    summary.Notes.push_back(ColourSummary(c.Classes, o.ColorBy));
    return c;
}

// The markers of a point or multipoint shape.
void AddMarkers(zrArcViewShape* shape, long markers, int id, float radius, Pen& outline,
                Brush& fill, TLWindow& map) {
    for (long k = 0; k < markers; ++k) {
        TPointMarker* marker =
            CreateVORNMarker(shape, static_cast<int>(k), &map, radius, &outline, &fill);
        if (!marker) continue;
        marker->SetID(id);
        map.AddObject(marker);
    }
}

// One polygon or polyline per part of an arc or polygon shape.
void AddParts(zrArcViewArcShape* arc, int id, Pen& outline, Brush& fill, Pen& stroke,
              TLWindow& map) {
    auto* polygon = dynamic_cast<zrArcViewPolygonShape*>(arc);
    for (long p = 0; p < arc->NumParts; ++p) {
        TPtGraphObj* obj = nullptr;
        if (polygon)
            obj = polygon->CreateVORNPolygon(&map, static_cast<int>(p), &outline, &fill);
        else
            obj = arc->CreateVORNPolyline(&map, static_cast<int>(p), &stroke);
        if (!obj) continue;
        obj->SetID(id);
        map.AddObject(obj);
    }
}

// The map objects of every shape whose record is not deleted.
void DrawShapes(zrArcViewAnyShapeReader& reader, const ImportOptions& o, const ImportTable& table,
                TLWindow& map, ImportSummary& summary) {
    Pen outline(kOutline);
    const float radius = MarkerRadius(o);
    for (long i = 0; i < reader.GetNumShapes(); ++i) {
        zrArcViewShape* shape = reader.GetShape2(static_cast<int>(i));
        const long markers = GetNumMarkers(shape);
        auto* arc = dynamic_cast<zrArcViewArcShape*>(shape);
        if (markers == 0 && (!arc || dynamic_cast<zrArcViewMultiPointShape*>(arc))) continue;
        if (table.Read && static_cast<unsigned long>(i) < table.Header.Deleted.size() &&
            table.Header.Deleted[static_cast<size_t>(i)]) {
            ++summary.ShapesLeftOff;
            continue;
        }
        const int id = static_cast<int>(i);
        Brush fill(kPlainFill);
        if (markers > 0) {
            AddMarkers(shape, markers, id, radius, outline, fill, map);
            continue;
        }
        Pen stroke(kLine, 2);
        AddParts(arc, id, outline, fill, stroke, map);
    }
}

// The classes' colours given to the map's objects, which were drawn plain:
// a line's stroke, a polygon's or a marker's fill.
void ColourMap(const Colouring& colours, TLWindow& map) {
    if (!colours.Coloured) return;
    for (int i = 0; i < map.GetNumObjects(); ++i) {
        auto* obj = dynamic_cast<TPtGraphObj*>(map.GetObject(i));
        if (!obj) continue;
        if (obj->IsOfType(typeid(TPolyline)))
            obj->ThePen.Colour = colours.Of(obj->GetID(), kLine);
        else
            obj->TheBrush.Colour = colours.Of(obj->GetID(), kPlainFill);
    }
}

// What the summary tells of the file, the map and the table.
void SummarizeImport(const ImportOptions& o, const ShapeFile& file, long shapes,
                     const zrDoubleRect& box, const TLWindow& map, const ImportTable& table,
                     const Values& values, ImportSummary& summary) {
    summary.Shapefile = o.Shapefile;
    summary.ShapeType = file.Type;
    summary.Shapes = shapes;
    summary.Counts = file.Counts;
    summary.BoxLeft = box.left;
    summary.BoxRight = box.right;
    summary.BoxBottom = box.bottom;
    summary.BoxTop = box.top;
    const LFloatRect ext = map.GetExtent();
    summary.ExtLeft = ext.left;
    summary.ExtRight = ext.right;
    summary.ExtTop = ext.top;
    summary.ExtBottom = ext.bottom;
    summary.MapObjects = map.GetNumObjects();
    summary.TableRead = !o.Coefficients.empty();
    summary.Table = o.Table;
    summary.Records = values.Records;
    summary.Assigned = values.Assigned;
    summary.Coefficients = o.Coefficients.size();
    summary.Deleted = table.Read ? table.Header.DeletedCount() : 0;
}

// An output written as a set of one file: its lock kept while it is written,
// leftovers of a stopped run removed.
class SetOfOne {
  public:
    // Takes the set and opens the file. False with Error(); Held() when the
    // set was not waited for and another run holds it.
    bool Begin(const std::string& path, bool wait) {
        if (!Set_.Begin(SetKey(path), {path}, wait, Note)) return Keep(Set_.Error());
        return File_.Open(path) || Keep(File_.Error());
    }
    // What a stopped run left and this run mended, to be told.
    const std::vector<std::string>& Notes() const { return Set_.Notes(); }
    bool Make(const OutputMaker& make) {
        return make([this](std::string_view piece) { return File_.Write(piece); }) ||
               Keep(File_.Error());
    }
    // Flushes the file and puts it in place.
    bool Put() {
        if (!File_.Finish()) return Keep(File_.Error());
        return Set_.Commit({&File_}, {}) || Keep(Set_.Error());
    }
    bool Held() const { return Set_.Held(); }
    const std::string& Error() const { return Error_; }

  private:
    bool Keep(const std::string& error) {
        Error_ = error;
        return false;
    }
    OutputSet Set_;
    OutputFile File_;
    std::string Error_;
};

// A refusal for a held set says that nothing was written, which is not so
// when outputs before it were.
std::string HeldAfter(std::string error, const std::vector<std::string>& before) {
    const std::string_view nothing = "; nothing was written";
    if (error.ends_with(nothing)) error.resize(error.size() - nothing.size());
    std::string names;
    for (const std::string& b : before) names += (names.empty() ? "'" : ", '") + b + "'";
    return error + "; it was not written, and " + names + (before.size() == 1 ? " was" : " were");
}

// Writes the output `make` makes to `path` as it is made, and says so;
// `before` names the outputs already written.
Outcome WriteOutput(const std::string& path, const OutputMaker& make, bool wait,
                    const std::vector<std::string>& before = {}) {
    SetOfOne out;
    const bool begun = out.Begin(path, wait);
    for (const std::string& n : out.Notes()) Note(n);
    if (!begun && out.Held() && !before.empty())
        return Fail(kExitFile, HeldAfter(out.Error(), before));
    if (!begun || !out.Make(make) || !out.Put()) return Fail(kExitFile, out.Error());
    Note("wrote " + path);
    return {};
}

// The map's file is flushed and put in place on a thread of its own while
// the values' CSV is made, since the flush mostly waits on the disk. The CSV
// is begun only when its set is free, so no run waits holding a set; a held
// one is waited for after the map, as when the two are written in turn. The
// notes and errors come in the same order.
Outcome WriteSvgWithCsv(const std::string& svgPath, const OutputMaker& svgMaker,
                        const std::string& csvPath, const OutputMaker& csvMaker, bool wait) {
    SetOfOne svg;
    const bool begun = svg.Begin(svgPath, wait);
    for (const std::string& n : svg.Notes()) Note(n);
    if (!begun || !svg.Make(svgMaker)) return Fail(kExitFile, svg.Error());
    bool put = false;
    std::exception_ptr putThrew;
    const auto putSvg = [&svg, &put, &putThrew] {
        try {
            put = svg.Put();
        } catch (...) {
            putThrew = std::current_exception();
        }
    };
    // With no thread to be had, the map is put in place first.
    std::jthread putting;
    try {
        putting = std::jthread(putSvg);
    } catch (const std::system_error&) {
        putSvg();
    }
    // Whatever stops the CSV, the map is in place or not before that is told.
    const auto joined = [&] {
        if (putting.joinable()) putting.join();
        if (putThrew) std::rethrow_exception(putThrew);
    };
    SetOfOne csv;
    bool csvMade = false;
    try {
        csvMade = csv.Begin(csvPath, /*wait=*/false) && csv.Make(csvMaker);
    } catch (...) {
        joined();
        if (put) Note("wrote " + svgPath);
        throw;
    }
    joined();
    if (!put) return Fail(kExitFile, svg.Error());
    Note("wrote " + svgPath);
    if (csv.Held()) return WriteOutput(csvPath, csvMaker, wait, {svgPath});
    for (const std::string& n : csv.Notes()) Note(n);
    if (!csvMade || !csv.Put()) return Fail(kExitFile, csv.Error());
    Note("wrote " + csvPath);
    return {};
}

// The SVG map when asked for, the choices made when asked to save them, and
// the values as CSV when any were asked for.
Outcome WriteImportOutputs(const ImportOptions& o, const TLWindow& map, const Values& values,
                           const Legend& legend, const std::vector<SvgPoint>& frame) {
    const bool terminal = IsTerminalOutput(o.Csv);
    const bool csvFile = !o.Coefficients.empty() && !o.Csv.empty() && o.Csv != "-";
    std::vector<std::string> written;
    if (o.Svg == "-") {
        Svg(map, o, values, legend, frame)(WriteStdout);
    } else if (!o.Svg.empty() && csvFile && o.SaveAssignments.empty()) {
        return WriteSvgWithCsv(o.Svg, Svg(map, o, values, legend, frame), o.Csv,
                               Csv(values, terminal), !o.NoWait);
    } else if (!o.Svg.empty()) {
        if (Outcome r = WriteOutput(o.Svg, Svg(map, o, values, legend, frame), !o.NoWait);
            r.Failed())
            return r;
        written.push_back(o.Svg);
    }
    if (!o.SaveAssignments.empty()) {
        const std::string text = AssignmentsText(values.Fields, o.Coefficients, values.RowChoices);
        const OutputMaker make = [&text](const SvgSink& write) { return write(text); };
        if (Outcome r = WriteOutput(o.SaveAssignments, make, !o.NoWait, written); r.Failed())
            return r;
        written.push_back(o.SaveAssignments);
    }
    if (o.Svg.empty() && o.Coefficients.empty())
        Note(
            "nothing was written: give --svg FILE for the map or --coef with --assign for the "
            "values");
    if (o.Coefficients.empty()) return {};
    if (csvFile) return WriteOutput(o.Csv, Csv(values, terminal), !o.NoWait, written);
    Csv(values, terminal)(WriteStdout);
    return {};
}

}  // namespace

int RunCopy(const std::string& from, const std::string& to, bool wait) {
    if (Outcome paths = CheckCopyPaths(from, to); paths.Failed()) return Print(paths);
    ShapeFile file;
    if (Outcome r = OpenShapefile(from, file); r.Failed()) return Print(r);
    CopyOptions options;
    options.Wait = wait;
    options.Waiting = Note;
    return Print(CopyShapefile(*file.Reader, from, to, options));
}

int RunRecover(const std::string& path) {
    // A copy's set is every file a copy to it may write; another output is
    // a set of its own.
    const std::string main = EndsWith(path, ".shp") ? path : SetKey(path) + ".shp";
    const std::vector<std::string> targets =
        SetKey(path) != path ? PlanCopy(main, main).Outputs : std::vector<std::string>{path};
    std::vector<std::string> notes;
    Outcome outcome = FileProblem(RecoverSet(path, targets, notes));
    outcome.Notes = notes;
    return Print(outcome);
}

int RunInfo(const std::string& path) {
    ShapeFile file;
    if (Outcome r = ReadShapefile(path, file); r.Failed()) return Print(r);
    WriteStdout(VisibleText(InfoText(file)));
    const std::string warning = InfoWarning(file);
    if (!warning.empty()) Note(warning);
    return kExitDone;
}

int RunCheck(const std::string& path, const std::string& encoding, const std::string& sourceCrs,
             bool json) {
    const CheckReport report = CheckShapefile(path, encoding, sourceCrs);
    WriteStdout(json ? CheckJson(report) : CheckText(report));
    return report.ImportRight() ? kExitDone : kExitFile;
}

int RunFields(const std::string& path, const std::string& option) {
    const std::string table = EndsWith(path, ".shp") ? TableBeside(path) : path;
    if (Outcome r = FileProblem(InputProblem(table)); r.Failed()) return Print(r);
    TableHeader header;
    if (Outcome r = FileProblem(ReadTableHeader(table, header)); r.Failed()) return Print(r);
    Encoding encoding;
    if (Outcome r = TableEncoding(table, header, option, encoding); r.Failed()) return Print(r);
    std::vector<std::string> names;
    for (const TableField& f : header.Fields) names.push_back(f.Name);
    TextConverter converter(encoding.Name);
    for (std::string& n : names) n = VisibleLine(converter.ToUtf8(n));
    WriteStdout(VisibleText(FieldsText(table, header, names, DescribeEncoding(encoding))));
    const std::string warning = EncodingWarning(encoding);
    if (!warning.empty()) Note(warning);
    return kExitDone;
}

int RunImport(const ImportOptions& o) {
    ShapeFile file;
    if (Outcome r = OpenShapefile(o.Shapefile, file); r.Failed()) return Print(r);
    // The box as the file gives it, before any conversion.
    const zrDoubleRect box = file.Reader->GetBoundingBox();
    ImportSummary summary;
    ImportTable table;
    Values values;
    if (Outcome r = ReadTableFlags(o, table, summary); r.Failed()) return Print(r);
    std::vector<SvgPoint> frame;
    if (Outcome r = ProjectShapes(o, file, summary, frame); r.Failed()) return Print(r);
    TLWindow map;
    DrawShapes(*file.Reader, o, table, map, summary);
    // The map holds what the outputs need of the shapes, which are let go
    // before the values are read: the two are never held together.
    const long shapes = file.Reader->GetNumShapes();
    file.Reader->DeleteShapes();
    if (Outcome r = ReadValues(o, table.Header, values, summary); r.Failed()) return Print(r);
    NoteDroppedZM(file, summary);
    const Colouring colours = ColourShapes(o, file.Type, values, summary);
    ColourMap(colours, map);
    SummarizeImport(o, file, shapes, box, map, table, values, summary);
    for (const std::string& line : SummaryLines(summary)) Note(line);
    return Print(WriteImportOutputs(o, map, values, colours.Legend, frame));
}

}  // namespace zrimport
