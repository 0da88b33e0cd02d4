/*
 * Brings the points of a read shapefile to longitude and latitude, or marks them to be drawn as a
 * plane, and sees to it that the bounding box has an area. PrepareCoordinates drives the work: it
 * settles which definition counts, builds a LonLatConverter from it and hands both reader and
 * converter to ConvertWith, which checks, converts and widens. The steps share the reader, whose
 * points and box change in place, so each step measures what the one before it left. PROJ is
 * reached through a table of function pointers filled at first use. When report.Plane is set,
 * ProjectPlaneToSurface comes afterwards.
 */
#include "reproject.h"

#include <dlfcn.h>
#include <proj.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "loaded.h"
#include "shpread.h"

namespace zrimport {

namespace {

// PROJ is loaded when a coordinate system is first read (a .prj or
// --source-crs), not when the tool starts: linked in, it and the libraries it
// brings (network, TLS, SQLite, TIFF) cost every run some 20 ms before main.
#define ZR_PROJ_CALLS(X)                \
    X(proj_context_create)              \
    X(proj_context_destroy)             \
    X(proj_context_errno)               \
    X(proj_context_errno_string)        \
    X(proj_create)                      \
    X(proj_create_crs_to_crs_from_pj)   \
    X(proj_create_from_wkt)             \
    X(proj_crs_get_geodetic_crs)        \
    X(proj_crs_get_sub_crs)             \
    X(proj_destroy)                     \
    X(proj_errno_reset)                 \
    X(proj_get_name)                    \
    X(proj_get_source_crs)              \
    X(proj_get_type)                    \
    X(proj_is_crs)                      \
    X(proj_log_level)                   \
    X(proj_normalize_for_visualization) \
    X(proj_string_list_destroy)         \
    X(proj_trans_generic)

// Holds one pointer for each name in ZR_PROJ_CALLS. decltype takes the type from proj.h without
// using the function, so nothing here has to be linked against PROJ. A further call needs only its
// line in the list, since the member and its lookup both come from there.
struct ProjCalls {
#define ZR_PROJ_MEMBER(f) decltype(&::f) f = nullptr;
    ZR_PROJ_CALLS(ZR_PROJ_MEMBER)
#undef ZR_PROJ_MEMBER
    std::string Error;  // why PROJ cannot be used; empty when it can
};

// The first call fills the table, and the outcome, a failure included, is kept for the rest of the
// run. An early return leaves the pointers after it null, so Error must be found empty before any
// of them is called.
const ProjCalls& Proj() {
    static const ProjCalls calls = [] {
        ProjCalls c;
        const LoadedLibrary loaded = LoadLibrary(ZRIMPORT_PROJ_LIBRARY, "PROJ");
        if (!loaded.Handle) {
            c.Error = loaded.Error;
            return c;
        }
        void* library = loaded.Handle;
// The member's own name is the symbol looked up. The first one missing ends the loading, and Error
// names it.
#define ZR_PROJ_LOAD(f)                                         \
    c.f = reinterpret_cast<decltype(&::f)>(dlsym(library, #f)); \
    if (!c.f) {                                                 \
        c.Error = "PROJ (" ZRIMPORT_PROJ_LIBRARY ") lacks " #f; \
        return c;                                               \
    }
        ZR_PROJ_CALLS(ZR_PROJ_LOAD)
#undef ZR_PROJ_LOAD
        return c;
    }();
    return calls;
}

// The reader keeps its bounding box to itself; the conversion must replace
// it, since the library's projections measure against it. A member pointer
// named through a derived class reaches it without changing the library.
struct ReaderBox : zrArcViewShapeReader {
    // The member pointer has the type of the class that declares BoundingBox, not of ReaderBox.
    // That is why it applies to a reader that is no ReaderBox.
    static void Set(zrArcViewShapeReader& reader, const zrDoubleRect& box) {
        reader.*(&ReaderBox::BoundingBox) = box;
    }
};

std::string Num(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.10g", v);
    return buf;
}

std::string BoxText(const zrDoubleRect& b) {
    return "x " + Num(b.left) + " to " + Num(b.right) + ", y " + Num(b.bottom) + " to " +
           Num(b.top);
}

// Small rounding beyond the world's edges (180.00000000000003) is still degrees.
constexpr double kSlack = 1e-6;

// Starts inside out, with the minimums at infinity, so that the first point sets all four sides.
// fmin and fmax pass over a NaN when the other value is a number.
struct Bounds {
    double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
    void Add(const zrArcViewPoint& p) {
        minX = std::fmin(minX, p.x);
        maxX = std::fmax(maxX, p.x);
        minY = std::fmin(minY, p.y);
        maxY = std::fmax(maxY, p.y);
    }
    // Before the first point minX is above maxX and the box is empty. A single point makes them
    // equal, and that is not empty.
    bool Empty() const { return !(minX <= maxX); }
    // The larger y becomes the top, the order that CheckBoundingBox demands.
    zrDoubleRect Rect() const {
        zrDoubleRect r;
        r.left = minX;
        r.right = maxX;
        r.top = maxY;
        r.bottom = minY;
        return r;
    }
};

}  // namespace

// Error is the verdict on the whole converter, since Ok() is just its emptiness. Each way out of
// the constructor without a usable system therefore has to set it. Transform is null for a
// geographic system as well as after a failure.
struct LonLatConverter::State {
    PJ_CONTEXT* Ctx = nullptr;
    PJ* Transform = nullptr;
    bool Geographic = false;
    std::string Name;
    std::string Error;

    // The transformation goes before the context it was made in. If PROJ did not load, both are
    // null and no null entry of the table is called.
    ~State() {
        if (Transform) Proj().proj_destroy(Transform);
        if (Ctx) Proj().proj_context_destroy(Ctx);
    }
    void Fail(const std::string& what) {
        // Asked before any other PROJ call can change it. Zero means that PROJ gave no reason, and
        // the text then stands alone.
        const int err = Proj().proj_context_errno(Ctx);
        Error = what;
        if (err != 0) Error += std::string(": ") + Proj().proj_context_errno_string(Ctx, err);
    }
};

// Reads the definition, goes down to the horizontal system, then either marks it geographic or
// builds the transformation. Failures are left in Error rather than thrown. Every PJ made on the
// way is destroyed here; only Transform and the context live on in State.
LonLatConverter::LonLatConverter(const std::string& definition)
    : State_(std::make_unique<State>()) {
    State& s = *State_;
    if (!Proj().Error.empty()) {
        s.Error = Proj().Error;
        return;
    }
    s.Ctx = Proj().proj_context_create();
    if (!s.Ctx) {
        s.Error = "PROJ could not start";
        return;
    }
    // PROJ would print its complaints on stderr; the caller reports instead.
    Proj().proj_log_level(s.Ctx, PJ_LOG_NONE);
    // Some editors start the file with a byte order mark.
    std::string text = definition.rfind("\xEF\xBB\xBF", 0) == 0 ? definition.substr(3) : definition;
    // The tests below look at the first character, which leading blanks would hide. A text of
    // nothing but blanks becomes empty and ends as "it is empty".
    const size_t first = text.find_first_not_of(" \t\r\n");
    text.erase(0, first == std::string::npos ? text.size() : first);
    PJ* crs = nullptr;
    if (text.rfind('+', 0) == 0 || text.rfind("proj=", 0) == 0) {
        // A PROJ string names a coordinate system only with +type=crs.
        if (text.find("type=crs") == std::string::npos) text += " +type=crs";
        crs = Proj().proj_create(s.Ctx, text.c_str());
        if (!crs) s.Fail("PROJ does not read it");
    } else if (!text.empty() && std::isalpha(static_cast<unsigned char>(text[0])) &&
               text.find('[') != std::string::npos) {
        // WKT is told by a letter at the start and a bracket somewhere. "EPSG:27700" has the
        // letter but no bracket, so it goes on to the next branch.
        PROJ_STRING_LIST warnings = nullptr, errors = nullptr;
        // Lenient: .prj files of older tools bend the grammar in small ways.
        const char* const options[] = {"STRICT=NO", nullptr};
        crs = Proj().proj_create_from_wkt(s.Ctx, text.c_str(), options, &warnings, &errors);
        if (!crs) {
            s.Error = "PROJ does not read it";
            if (errors && errors[0]) s.Error += std::string(": ") + errors[0];
        }
        // Freed only after errors[0] has been copied into Error, and freed on success too, since
        // warnings may come with a system that was read.
        Proj().proj_string_list_destroy(warnings);
        Proj().proj_string_list_destroy(errors);
    } else if (!text.empty()) {
        // An authority code ("EPSG:27700") or a name PROJ knows.
        crs = Proj().proj_create(s.Ctx, text.c_str());
        if (!crs) s.Fail("PROJ does not read it");
    } else {
        s.Error = "it is empty";
    }
    // Each branch that leaves crs null has set Error by now.
    if (!crs) return;
    // PROJ also reads definitions of other things, such as an ellipsoid or an operation, and these
    // give no system to convert from.
    if (!Proj().proj_is_crs(crs)) {
        s.Error = "it is not a coordinate system";
        Proj().proj_destroy(crs);
        return;
    }
    // A system with a datum shift attached (TOWGS84) or a vertical part: the
    // horizontal system underneath.
    for (int depth = 0; depth < 3 && crs; ++depth) {
        PJ* inner = nullptr;
        const PJ_TYPE type = Proj().proj_get_type(crs);
        if (type == PJ_TYPE_BOUND_CRS)
            inner = Proj().proj_get_source_crs(s.Ctx, crs);
        else if (type == PJ_TYPE_COMPOUND_CRS)
            inner = Proj().proj_crs_get_sub_crs(s.Ctx, crs, 0);
        // Any other type ends the descent with crs kept. A compound system whose horizontal part
        // is bound takes two turns: first to the bound part, then to its source. The inner object
        // is fetched before the outer one is destroyed.
        if (!inner) break;
        Proj().proj_destroy(crs);
        crs = inner;
    }
    // The text belongs to crs, so it is copied before crs is destroyed.
    if (const char* name = Proj().proj_get_name(crs)) s.Name = name;
    const PJ_TYPE type = Proj().proj_get_type(crs);
    if (type == PJ_TYPE_GEOGRAPHIC_2D_CRS || type == PJ_TYPE_GEOGRAPHIC_3D_CRS) {
        s.Geographic = true;
        Proj().proj_destroy(crs);
        return;
    }
    // The target is the geographic system that this one is built on, so no datum shift comes in:
    // EPSG:27700 goes to degrees on OSGB36, not on WGS 84.
    PJ* geographic = Proj().proj_crs_get_geodetic_crs(s.Ctx, crs);
    if (!geographic) {
        s.Fail("it names no datum to convert to");
        Proj().proj_destroy(crs);
        return;
    }
    PJ* way = Proj().proj_create_crs_to_crs_from_pj(s.Ctx, crs, geographic, nullptr, nullptr);
    // The transformation does not need the two systems any more, so they are freed whether or not
    // it was found.
    Proj().proj_destroy(geographic);
    Proj().proj_destroy(crs);
    if (!way) {
        s.Fail("PROJ finds no way to longitude and latitude");
        return;
    }
    // Easting first in, longitude first out, whatever the axis order of the
    // systems' definitions.
    s.Transform = Proj().proj_normalize_for_visualization(s.Ctx, way);
    // Normalizing returns a new object, so this one is freed in either case.
    Proj().proj_destroy(way);
    if (!s.Transform) s.Fail("PROJ finds no way to longitude and latitude");
}

// Defined here because State is incomplete in the header, where unique_ptr could not delete it.
LonLatConverter::~LonLatConverter() = default;

bool LonLatConverter::Ok() const { return State_->Error.empty(); }
const std::string& LonLatConverter::Error() const { return State_->Error; }
// Also false for a converter that failed, so Ok() has to be asked first to tell that from a
// projected system.
bool LonLatConverter::IsGeographic() const { return Ok() && State_->Geographic; }
const std::string& LonLatConverter::Name() const { return State_->Name; }

// Both pointers advance by `stride` bytes, so coordinates inside larger structs are converted
// where they lie. No points at all count as success even for a failed converter, and a geographic
// system returns before any value is looked at.
bool LonLatConverter::ToLonLat(double* x, double* y, size_t n, size_t stride) const {
    if (n == 0) return true;
    if (!Ok()) return false;
    if (State_->Geographic) return true;
    Proj().proj_errno_reset(State_->Transform);
    // Success is read from the points afterwards, since PROJ writes an infinite value for a point
    // it cannot convert.
    Proj().proj_trans_generic(State_->Transform, PJ_FWD, x, stride, n, y, stride, n, nullptr, 0, 0,
                              nullptr, 0, 0);
    bool all = true;
    for (size_t i = 0; i < n; ++i) {
        double& px = *reinterpret_cast<double*>(reinterpret_cast<char*>(x) + i * stride);
        double& py = *reinterpret_cast<double*>(reinterpret_cast<char*>(y) + i * stride);
        // One bad coordinate makes the whole pair NaN, so that half a point is not taken for a
        // place. The loop still runs to the end, so every failed point of the batch is marked.
        if (!std::isfinite(px) || !std::isfinite(py)) {
            px = py = NAN;
            all = false;
        }
    }
    return all;
}

std::optional<std::string> PrjBeside(const std::string& shpPath, std::string* prjPath) {
    std::filesystem::path p(shpPath);
    for (const char* ext : {".prj", ".PRJ"}) {
        // Works on the path of the turn before as well: "roads.shp" becomes "roads.prj", then
        // "roads.PRJ".
        p.replace_extension(ext);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(p, ec)) continue;
        std::ifstream in(p, std::ios::binary);
        if (!in) continue;
        // A .prj is one line of WKT; a few kilobytes at most.
        std::string text(64 * 1024, '\0');
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        // A file shorter than the buffer sets the stream's fail bit, which is the usual case, so
        // the length comes from gcount. An empty .prj gives an empty text, not nullopt, and the
        // converter then reports it.
        text.resize(static_cast<size_t>(in.gcount()));
        if (prjPath) *prjPath = p.string();
        return text;
    }
    return std::nullopt;
}

// An empty result is no sign of failure by itself, since an empty value or an empty file gives the
// same. The caller has to look at `error`.
std::string CrsDefinition(const std::string& value, std::string* error) {
    std::error_code ec;
    const std::filesystem::path p(value);
    // A code or a PROJ string that happens to name a file is rare; a path
    // that is not a file is taken as the definition itself.
    if (value.empty() || value[0] == '+' || !std::filesystem::exists(p, ec)) return value;
    // A folder or a device is reported instead of being handed to PROJ as if its name were a
    // definition.
    if (!std::filesystem::is_regular_file(p, ec)) {
        if (error) *error = "'" + value + "' is not a regular file";
        return "";
    }
    std::ifstream in(p, std::ios::binary);
    std::string text(64 * 1024, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Reaching the end before the buffer is full sets the fail and end bits together and is
    // normal. The fail bit without the end bit means that the file did not open.
    if (in.bad() || (!in && !in.eof())) {
        if (error) *error = "cannot read '" + value + "'";
        return "";
    }
    text.resize(static_cast<size_t>(in.gcount()));
    return text;
}

std::string ConvertShapes(zrArcViewShapeReader& reader, const LonLatConverter& converter,
                          const std::string& file) {
    // A second run over the same reader would take degrees for eastings and northings, so the
    // conversion may happen only once.
    if (!converter.Ok()) return file + ": " + converter.Error();
    if (converter.IsGeographic()) return "";
    Bounds all;
    for (long i = 0; i < reader.GetNumShapes(); ++i) {
        zrArcViewShape* shape = reader.GetShape2(static_cast<int>(i));
        const std::string where = file + ": record " + std::to_string(i + 1);
        // A null shape, or one of another class, fails both casts and is passed over.
        if (auto* arc = dynamic_cast<zrArcViewArcShape*>(shape)) {
            Bounds box;
            for (long k = 0; k < arc->NumParts && arc->ShapePart; ++k) {
                zrArcViewPart& part = arc->ShapePart[k];
                if (part.NumPoints <= 0 || !part.Points) continue;
                const size_t n = static_cast<size_t>(part.NumPoints);
                // Converts a whole part in one call: the first x, the first y and the size of a
                // point as the stride.
                if (!converter.ToLonLat(&part.Points[0].x, &part.Points[0].y, n,
                                        sizeof(zrArcViewPoint)))
                    return where + ": a point does not convert from " + converter.Name() +
                           " to longitude and latitude";
                for (size_t j = 0; j < n; ++j) box.Add(part.Points[j]);
            }
            // An arc without points keeps the Box it had and adds nothing to the total.
            if (!box.Empty()) {
                arc->Box = box.Rect();
                // Two opposite corners are enough to stretch the total over the arc's box.
                all.Add({box.minX, box.minY});
                all.Add({box.maxX, box.maxY});
            }
        } else if (auto* point = dynamic_cast<zrArcViewPointShape*>(shape)) {
            if (!converter.ToLonLat(&point->Point.x, &point->Point.y, 1))
                return where + ": the point does not convert from " + converter.Name() +
                       " to longitude and latitude";
            all.Add(point->Point);
        }
    }
    // Without any point the total is still inside out at infinity and must not reach the reader.
    if (!all.Empty()) ReaderBox::Set(reader, all.Rect());
    return "";
}

// The side farthest from zero decides on each axis: 180.00000000000003 passes, 180.00001 does not.
// fmax would pass over a NaN, so PrepareCoordinates has CheckBoundingBox refuse such a box first.
bool IsDegreesBox(const zrDoubleRect& box) {
    const double x = std::fmax(std::fabs(box.left), std::fabs(box.right));
    const double y = std::fmax(std::fabs(box.bottom), std::fabs(box.top));
    return x <= 180 + kSlack && y <= 90 + kSlack;
}

std::string CheckBoundingBox(const zrDoubleRect& box, const std::string& file,
                             const std::string& degreesFrom) {
    const std::string prefix = file + ": ";
    // This test has to come first, because comparisons with NaN are false and such a box would
    // pass the tests for order below.
    if (!std::isfinite(box.left) || !std::isfinite(box.right) || !std::isfinite(box.top) ||
        !std::isfinite(box.bottom))
        return prefix + "the bounding box is not made of numbers (" + BoxText(box) +
               "); the file is damaged";
    // Equal sides are let through: a single point has left equal to right, and WidenFlatBox deals
    // with that later.
    if (box.left > box.right || box.bottom > box.top)
        return prefix + "the bounding box is upside down (" + BoxText(box) +
               "); the file is damaged";
    if (degreesFrom.empty() || IsDegreesBox(box)) return "";
    return prefix + "the coordinates are not degrees (" + BoxText(box) + ") but " + degreesFrom +
           " says they are longitude and latitude; name the file's system with --source-crs " +
           "(an EPSG code such as EPSG:27700, a PROJ string or a .prj file)";
}

std::string WidenFlatBox(zrArcViewShapeReader& reader, bool degrees, const std::string& file) {
    zrDoubleRect box = reader.GetBoundingBox();
    const double w = box.right - box.left, h = box.top - box.bottom;
    if (w > 0 && h > 0) return "";
    // A box 500 wide and flat at y 200 gets a side of 500 and reaches from y -50 to 450. A single
    // point in degrees at x 10 gets 9.995 to 10.005.
    const double side = w > 0 ? w : h > 0 ? h : degrees ? 0.01 : 1000;
    const double cx = box.left + w / 2, cy = box.bottom + h / 2;
    if (!(w > 0)) box.left = cx - side / 2, box.right = cx + side / 2;
    if (!(h > 0)) box.bottom = cy - side / 2, box.top = cy + side / 2;
    // Cutting at the edge still leaves an extent: a point at latitude 90 ends up with 89.995 to
    // 90.
    if (degrees) {
        // Kept on the earth: a point at a pole or on the date line.
        box.bottom = std::fmax(box.bottom, -90.0), box.top = std::fmin(box.top, 90.0);
        box.left = std::fmax(box.left, -180.0), box.right = std::fmin(box.right, 180.0);
    }
    // Only the reader's box changes; the points and the Box of each arc stay. The text returned
    // must not be empty from here on, since callers set report.Widened by it.
    ReaderBox::Set(reader, box);
    const std::string what = w > 0 || h > 0 ? "on one line" : "on one point";
    return file + ": the shapes lie " + what + "; the map is drawn in the box " + BoxText(box) +
           " around them";
}

// With a box of x 1000 to 3000 and y 500 to 1500 and an extent of 100, the factor is 100 / 2000 =
// 0.05, and the point (2000, 500) lands at (50, -50).
zrArcViewPoint PlanePoint(const zrDoubleRect& box, double extent, zrArcViewPoint p) {
    const double size = std::fmax(box.right - box.left, box.top - box.bottom);
    // The larger side sets the scale for both axes, which keeps the proportions. A box that is a
    // single point gets factor 1 instead of a division by zero.
    const double factor = size > 0 ? extent / size : 1;
    return {(p.x - box.left) * factor, (p.y - box.top) * factor};
}

void ProjectPlaneToSurface(zrArcViewShapeReader& reader, double extent) {
    // Neither this box nor the Box of an arc is changed, so they stay in the file's units.
    // PlanePoint can thus place other points in the same drawing, but a second run would scale the
    // shapes again.
    const zrDoubleRect box = reader.GetBoundingBox();
    auto place = [&](zrArcViewPoint& p) { p = PlanePoint(box, extent, p); };
    for (long i = 0; i < reader.GetNumShapes(); ++i) {
        zrArcViewShape* shape = reader.GetShape2(static_cast<int>(i));
        if (auto* arc = dynamic_cast<zrArcViewArcShape*>(shape)) {
            for (long k = 0; k < arc->NumParts && arc->ShapePart; ++k) {
                zrArcViewPart& part = arc->ShapePart[k];
                for (long j = 0; j < part.NumPoints && part.Points; ++j) place(part.Points[j]);
            }
        } else if (auto* point = dynamic_cast<zrArcViewPointShape*>(shape)) {
            place(point->Point);
        }
    }
}

namespace {

const char* const kNameTheSystem =
    "--source-crs (an EPSG code such as EPSG:27700, a PROJ string or a .prj file)";

// The steps after the system is known: the box in the file's own units
// checked, the points converted when the system is projected, the box in
// degrees checked and widened.
std::string ConvertWith(zrArcViewShapeReader& reader, const LonLatConverter& converter,
                        const std::string& shpPath, const std::string& from,
                        CoordinateReport& report) {
    report.System = converter.Name();
    if (!converter.IsGeographic()) {
        // No source of degrees is named here, because large values such as an easting of 400000
        // are right before the conversion.
        std::string problem = CheckBoundingBox(reader.GetBoundingBox(), shpPath);
        if (!problem.empty()) return problem;
        problem = ConvertShapes(reader, converter, shpPath);
        if (!problem.empty()) return problem;
        report.Converted = true;
        report.Notes.push_back(shpPath + ": coordinates converted from " + converter.Name() + " (" +
                               from + ") to longitude and latitude");
    }
    // For a geographic system this is the first check, and it refuses metres in a file whose
    // system claims degrees. After a conversion it looks at the box that ConvertShapes has set.
    std::string problem = CheckBoundingBox(reader.GetBoundingBox(), shpPath, from);
    if (!problem.empty()) return problem;
    const std::string widened = WidenFlatBox(reader, true, shpPath);
    if (!widened.empty()) report.Notes.push_back(widened);
    report.Widened = !widened.empty();
    return "";
}

}  // namespace

Outcome PrepareCoordinates(zrArcViewShapeReader& reader, const std::string& shpPath,
                           const std::string& sourceCrs, CoordinateReport& report) {
    // Clears flags and notes that a reused report might bring along.
    report = {};
    std::string prjPath;
    // Looked up even when --source-crs is given, so that the summary can say it is overridden.
    const std::optional<std::string> prj = PrjBeside(shpPath, &prjPath);

    if (!sourceCrs.empty()) {
        std::string error;
        const std::string definition = CrsDefinition(sourceCrs, &error);
        if (!error.empty()) return Fail(kExitUsage, "--source-crs: " + error);
        LonLatConverter converter(definition);
        // A named system that PROJ cannot read ends the import; there is no falling back to the
        // .prj.
        if (!converter.Ok())
            return Fail(kExitUsage,
                        "--source-crs '" + sourceCrs + "' is not understood: " + converter.Error());
        if (prj)
            report.Notes.push_back(shpPath + ": " + prjPath + " is overridden by --source-crs " +
                                   sourceCrs);
        return FileProblem(
            ConvertWith(reader, converter, shpPath, "--source-crs " + sourceCrs, report));
    }

    if (prj) {
        LonLatConverter converter(*prj);
        if (converter.Ok())
            return FileProblem(ConvertWith(reader, converter, shpPath, prjPath, report));
        // Unreadable, but the numbers may still be degrees.
        std::string problem = CheckBoundingBox(reader.GetBoundingBox(), shpPath);
        if (!problem.empty()) return Fail(kExitFile, problem);
        // The check before this one named no source of degrees, so a box beyond them gets this
        // message, with the .prj and PROJ's reason in it.
        if (!IsDegreesBox(reader.GetBoundingBox()))
            return Fail(kExitFile, shpPath + ": " + prjPath + " is not understood (" +
                                       converter.Error() +
                                       ") and the coordinates are not degrees; name the file's "
                                       "system with " +
                                       kNameTheSystem);
        report.Notes.push_back(shpPath + ": " + prjPath + " is not understood (" +
                               converter.Error() + "); the coordinates are taken as degrees");
        const std::string widened = WidenFlatBox(reader, true, shpPath);
        if (!widened.empty()) report.Notes.push_back(widened);
        report.Widened = !widened.empty();
        return {};
    }

    std::string problem = CheckBoundingBox(reader.GetBoundingBox(), shpPath);
    if (!problem.empty()) return Fail(kExitFile, problem);
    if (!IsDegreesBox(reader.GetBoundingBox())) {
        // Nothing says where on the earth the file lies.
        report.Plane = true;
        report.Notes.push_back(
            shpPath + ": the coordinates are not degrees (" + BoxText(reader.GetBoundingBox()) +
            ") and there is no .prj: drawn as a plane, one scale on both axes, north up; to " +
            "place it on the earth, name its system with " + kNameTheSystem);
    }
    // Plane has to be settled before this: it selects the 1000 units for a single point and turns
    // off the cut at the poles and the date line.
    const std::string widened = WidenFlatBox(reader, !report.Plane, shpPath);
    if (!widened.empty()) report.Notes.push_back(widened);
    report.Widened = !widened.empty();
    return {};
}

}  // namespace zrimport
