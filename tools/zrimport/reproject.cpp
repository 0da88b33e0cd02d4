#include "reproject.h"

#include <proj.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "shpread.h"

namespace zrimport {

namespace {

// The reader keeps its bounding box to itself; the conversion must replace
// it, since the library's projections measure against it. A member pointer
// named through a derived class reaches it without changing the library.
struct ReaderBox : zrArcViewShapeReader {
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

struct Bounds {
    double minX = INFINITY, maxX = -INFINITY, minY = INFINITY, maxY = -INFINITY;
    void Add(const zrArcViewPoint& p) {
        minX = std::fmin(minX, p.x);
        maxX = std::fmax(maxX, p.x);
        minY = std::fmin(minY, p.y);
        maxY = std::fmax(maxY, p.y);
    }
    bool Empty() const { return !(minX <= maxX); }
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

struct LonLatConverter::State {
    PJ_CONTEXT* Ctx = nullptr;
    PJ* Transform = nullptr;
    bool Geographic = false;
    std::string Name;
    std::string Error;

    ~State() {
        if (Transform) proj_destroy(Transform);
        if (Ctx) proj_context_destroy(Ctx);
    }
    void Fail(const std::string& what) {
        const int err = proj_context_errno(Ctx);
        Error = what;
        if (err != 0) Error += std::string(": ") + proj_context_errno_string(Ctx, err);
    }
};

LonLatConverter::LonLatConverter(const std::string& wkt) : State_(std::make_unique<State>()) {
    State& s = *State_;
    s.Ctx = proj_context_create();
    if (!s.Ctx) {
        s.Error = "PROJ could not start";
        return;
    }
    // PROJ would print its complaints on stderr; the caller reports instead.
    proj_log_level(s.Ctx, PJ_LOG_NONE);
    PROJ_STRING_LIST warnings = nullptr, errors = nullptr;
    // Lenient: .prj files of older tools bend the grammar in small ways.
    const char* const options[] = {"STRICT=NO", nullptr};
    // Some editors start the file with a byte order mark.
    const char* text = wkt.c_str();
    if (wkt.rfind("\xEF\xBB\xBF", 0) == 0) text += 3;
    PJ* crs = proj_create_from_wkt(s.Ctx, text, options, &warnings, &errors);
    if (!crs) {
        s.Error = "PROJ does not read it";
        if (errors && errors[0]) s.Error += std::string(": ") + errors[0];
    }
    proj_string_list_destroy(warnings);
    proj_string_list_destroy(errors);
    if (!crs) return;
    // A system with a datum shift attached (TOWGS84) or a vertical part: the
    // horizontal system underneath.
    for (int depth = 0; depth < 3 && crs; ++depth) {
        PJ* inner = nullptr;
        const PJ_TYPE type = proj_get_type(crs);
        if (type == PJ_TYPE_BOUND_CRS)
            inner = proj_get_source_crs(s.Ctx, crs);
        else if (type == PJ_TYPE_COMPOUND_CRS)
            inner = proj_crs_get_sub_crs(s.Ctx, crs, 0);
        if (!inner) break;
        proj_destroy(crs);
        crs = inner;
    }
    if (const char* name = proj_get_name(crs)) s.Name = name;
    const PJ_TYPE type = proj_get_type(crs);
    if (type == PJ_TYPE_GEOGRAPHIC_2D_CRS || type == PJ_TYPE_GEOGRAPHIC_3D_CRS) {
        s.Geographic = true;
        proj_destroy(crs);
        return;
    }
    PJ* geographic = proj_crs_get_geodetic_crs(s.Ctx, crs);
    if (!geographic) {
        s.Fail("it names no datum to convert to");
        proj_destroy(crs);
        return;
    }
    PJ* way = proj_create_crs_to_crs_from_pj(s.Ctx, crs, geographic, nullptr, nullptr);
    proj_destroy(geographic);
    proj_destroy(crs);
    if (!way) {
        s.Fail("PROJ finds no way to longitude and latitude");
        return;
    }
    // Easting first in, longitude first out, whatever the axis order of the
    // systems' definitions.
    s.Transform = proj_normalize_for_visualization(s.Ctx, way);
    proj_destroy(way);
    if (!s.Transform) s.Fail("PROJ finds no way to longitude and latitude");
}

LonLatConverter::~LonLatConverter() = default;

bool LonLatConverter::Ok() const { return State_->Error.empty(); }
const std::string& LonLatConverter::Error() const { return State_->Error; }
bool LonLatConverter::IsGeographic() const { return Ok() && State_->Geographic; }
const std::string& LonLatConverter::Name() const { return State_->Name; }

bool LonLatConverter::ToLonLat(double* x, double* y, size_t n, size_t stride) const {
    if (n == 0) return true;
    if (!Ok()) return false;
    if (State_->Geographic) return true;
    proj_errno_reset(State_->Transform);
    proj_trans_generic(State_->Transform, PJ_FWD, x, stride, n, y, stride, n, nullptr, 0, 0,
                       nullptr, 0, 0);
    bool all = true;
    for (size_t i = 0; i < n; ++i) {
        double& px = *reinterpret_cast<double*>(reinterpret_cast<char*>(x) + i * stride);
        double& py = *reinterpret_cast<double*>(reinterpret_cast<char*>(y) + i * stride);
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
        p.replace_extension(ext);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(p, ec)) continue;
        std::ifstream in(p, std::ios::binary);
        if (!in) continue;
        // A .prj is one line of WKT; a few kilobytes at most.
        std::string text(64 * 1024, '\0');
        in.read(text.data(), static_cast<std::streamsize>(text.size()));
        text.resize(static_cast<size_t>(in.gcount()));
        if (prjPath) *prjPath = p.string();
        return text;
    }
    return std::nullopt;
}

std::string ConvertShapes(zrArcViewShapeReader& reader, const LonLatConverter& converter,
                          const std::string& file) {
    if (!converter.Ok()) return file + ": " + converter.Error();
    if (converter.IsGeographic()) return "";
    Bounds all;
    for (long i = 0; i < reader.GetNumShapes(); ++i) {
        zrArcViewShape* shape = reader.GetShape2(static_cast<int>(i));
        const std::string where = file + ": record " + std::to_string(i + 1);
        if (auto* arc = dynamic_cast<zrArcViewArcShape*>(shape)) {
            Bounds box;
            for (long k = 0; k < arc->NumParts && arc->ShapePart; ++k) {
                zrArcViewPart& part = arc->ShapePart[k];
                if (part.NumPoints <= 0 || !part.Points) continue;
                const size_t n = static_cast<size_t>(part.NumPoints);
                if (!converter.ToLonLat(&part.Points[0].x, &part.Points[0].y, n,
                                        sizeof(zrArcViewPoint)))
                    return where + ": a point does not convert from " + converter.Name() +
                           " to longitude and latitude";
                for (size_t j = 0; j < n; ++j) box.Add(part.Points[j]);
            }
            if (!box.Empty()) {
                arc->Box = box.Rect();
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
    if (!all.Empty()) ReaderBox::Set(reader, all.Rect());
    return "";
}

std::string CheckBoundingBox(const zrDoubleRect& box, long shapeType, const std::string& file,
                             bool degrees, bool hasPrj) {
    const std::string prefix = file + ": ";
    if (!std::isfinite(box.left) || !std::isfinite(box.right) || !std::isfinite(box.top) ||
        !std::isfinite(box.bottom))
        return prefix + "the bounding box is not made of numbers (" + BoxText(box) +
               "); the file is damaged";
    if (box.left > box.right || box.bottom > box.top)
        return prefix + "the bounding box is upside down (" + BoxText(box) +
               "); the file is damaged";
    const bool noWidth = box.left == box.right, noHeight = box.bottom == box.top;
    if ((noWidth && noHeight) || (shapeType == zrShapePolygon && (noWidth || noHeight)))
        return prefix + "the bounding box has no area (" + BoxText(box) +
               "); there is nothing to scale the map to";
    if (!degrees) return "";
    const double x = std::fmax(std::fabs(box.left), std::fabs(box.right));
    const double y = std::fmax(std::fabs(box.bottom), std::fabs(box.top));
    const bool xOut = x > 180 + kSlack, yOut = y > 90 + kSlack;
    if (!xOut && !yOut) return "";
    std::string upTo;
    if (xOut) upTo = "x up to " + Num(x);
    if (yOut) upTo += (upTo.empty() ? "" : ", ") + std::string("y up to ") + Num(y);
    // Beyond a few thousand units the numbers are surely metres or feet.
    const bool metres = std::fmax(x, y) > 1000;
    const std::string what = metres ? "coordinates look like metres"
                                    : "coordinates lie beyond longitude ±180 or latitude ±90";
    if (hasPrj)
        return prefix + what + " (" + upTo +
               ") but the .prj says degrees; fix the .prj or convert the file to degrees";
    return prefix + what + " (" + upTo +
           ") and there is no .prj; give the .prj or convert the file to degrees";
}

Outcome PrepareCoordinates(zrArcViewShapeReader& reader, const std::string& shpPath,
                           CoordinateReport& report) {
    report = {};
    std::string prjPath;
    const std::optional<std::string> prj = PrjBeside(shpPath, &prjPath);
    const long type = reader.GetShapeType();
    if (!prj)
        return FileProblem(CheckBoundingBox(reader.GetBoundingBox(), type, shpPath, true, false));

    LonLatConverter converter(*prj);
    if (!converter.Ok()) {
        // Unreadable, but the numbers may still be degrees.
        std::string problem = CheckBoundingBox(reader.GetBoundingBox(), type, shpPath, true, false);
        if (!problem.empty())
            return Fail(kExitFile, shpPath + ": " + prjPath + " is not understood (" +
                                       converter.Error() +
                                       ") and the coordinates are not degrees; give a .prj PROJ "
                                       "reads or convert the file to degrees");
        report.Note = shpPath + ": " + prjPath + " is not understood (" + converter.Error() +
                      "); the coordinates are taken as degrees";
        return {};
    }
    report.System = converter.Name();
    if (converter.IsGeographic())
        return FileProblem(CheckBoundingBox(reader.GetBoundingBox(), type, shpPath, true, true));

    // The box in the file's own units must be sound before converting.
    std::string problem = CheckBoundingBox(reader.GetBoundingBox(), type, shpPath, false, true);
    if (!problem.empty()) return Fail(kExitFile, problem);
    problem = ConvertShapes(reader, converter, shpPath);
    if (!problem.empty()) return Fail(kExitFile, problem);
    report.Converted = true;
    report.Note = shpPath + ": coordinates converted from " + converter.Name() + " (" + prjPath +
                  ") to longitude and latitude";
    return FileProblem(CheckBoundingBox(reader.GetBoundingBox(), type, shpPath, true, true));
}

}  // namespace zrimport
