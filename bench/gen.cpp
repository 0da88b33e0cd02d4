// Writes the benchmark data with shapelib: polygon files of four sizes, arc
// files of four sizes, an attribute table, and ten-field tables beside the
// polygon files and the main arc file.
//
//   zrbench_gen <folder> [scale]
//
// scale (default 1) divides every record count, for quick trial runs.
#include <shapefil.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// A small fixed generator, so every run makes the same files.
struct Lcg {
    unsigned long long state = 0x9E3779B97F4A7C15ull;
    double Next() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<double>(state >> 11) / 9007199254740992.0;
    }
};

bool WritePolygons(const std::string& base, int records, int parts, int pointsPerPart) {
    SHPHandle shp = SHPCreate(base.c_str(), SHPT_POLYGON);
    if (!shp) return false;
    Lcg rng;
    const int total = parts * pointsPerPart;
    std::vector<double> x(total), y(total);
    std::vector<int> starts(parts);
    for (int r = 0; r < records; ++r) {
        double cx = -10.0 + 40.0 * rng.Next();
        double cy = 35.0 + 25.0 * rng.Next();
        for (int p = 0; p < parts; ++p) {
            starts[p] = p * pointsPerPart;
            double radius = 0.01 * (p + 1) + 0.02 * rng.Next();
            for (int k = 0; k < pointsPerPart; ++k) {
                // A closed ring: the last point repeats the first.
                int step = k == pointsPerPart - 1 ? 0 : k;
                double a = 2.0 * M_PI * step / (pointsPerPart - 1);
                x[starts[p] + k] = cx + radius * std::cos(a);
                y[starts[p] + k] = cy + radius * std::sin(a);
            }
        }
        SHPObject* obj = SHPCreateObject(SHPT_POLYGON, -1, parts, starts.data(), nullptr, total,
                                         x.data(), y.data(), nullptr, nullptr);
        if (!obj || SHPWriteObject(shp, -1, obj) < 0) {
            SHPDestroyObject(obj);
            SHPClose(shp);
            return false;
        }
        SHPDestroyObject(obj);
    }
    SHPClose(shp);
    return true;
}

bool WriteArcs(const std::string& base, int records, int points) {
    SHPHandle shp = SHPCreate(base.c_str(), SHPT_ARC);
    if (!shp) return false;
    Lcg rng;
    std::vector<double> x(points), y(points);
    for (int r = 0; r < records; ++r) {
        x[0] = -10.0 + 40.0 * rng.Next();
        y[0] = 35.0 + 25.0 * rng.Next();
        for (int k = 1; k < points; ++k) {
            x[k] = x[k - 1] + 0.01 * rng.Next();
            y[k] = y[k - 1] + 0.01 * (rng.Next() - 0.5);
        }
        SHPObject* obj = SHPCreateSimpleObject(SHPT_ARC, points, x.data(), y.data(), nullptr);
        if (!obj || SHPWriteObject(shp, -1, obj) < 0) {
            SHPDestroyObject(obj);
            SHPClose(shp);
            return false;
        }
        SHPDestroyObject(obj);
    }
    SHPClose(shp);
    return true;
}

// A table of one record per shape: the first five fields (character,
// numeric, integer, date, character) for the engine's rows, and five more
// when `wide`, for the main job's files and the engine's ten-field rows.
bool WriteTable(const std::string& base, int records, bool wide) {
    DBFHandle dbf = DBFCreate(base.c_str());
    if (!dbf) return false;
    struct Field {
        const char* name;
        DBFFieldType type;
        int width, decimals;
    } const fields[] = {{"NAME", FTString, 24, 0},  {"AREA", FTDouble, 14, 4},
                        {"POP", FTInteger, 9, 0},   {"SURVEYED", FTDate, 8, 0},
                        {"CLASS", FTString, 10, 0}, {"CODE", FTString, 6, 0},
                        {"HEIGHT", FTDouble, 8, 2}, {"OWNER", FTString, 16, 0},
                        {"SCORE", FTDouble, 6, 3},  {"NOTE", FTString, 12, 0}};
    const int count = wide ? 10 : 5;
    bool ok = true;
    for (int f = 0; f < count; ++f)
        ok = ok && DBFAddField(dbf, fields[f].name, fields[f].type, fields[f].width,
                               fields[f].decimals) == f;
    static const char* kClasses[] = {"forest", "arable", "pasture", "urban", "water"};
    static const char* kOwners[] = {"county", "state", "private", "trust"};
    Lcg rng;
    char text[32];
    for (int r = 0; ok && r < records; ++r) {
        std::snprintf(text, sizeof text, "Parcel %07d", r);
        ok = DBFWriteStringAttribute(dbf, r, 0, text) &&
             DBFWriteDoubleAttribute(dbf, r, 1, 100000.0 * rng.Next()) &&
             DBFWriteIntegerAttribute(dbf, r, 2, static_cast<int>(50000 * rng.Next()));
        // Dates are stored as they stand: shapelib's string writer stores 0.
        std::snprintf(text, sizeof text, "%04d%02d%02d", 1990 + r % 30, 1 + r % 12, 1 + r % 28);
        ok = ok && DBFWriteAttributeDirectly(dbf, r, 3, text) &&
             DBFWriteStringAttribute(dbf, r, 4, kClasses[r % 5]);
        if (!wide) continue;
        std::snprintf(text, sizeof text, "K%05d", r % 100000);
        ok = ok && DBFWriteStringAttribute(dbf, r, 5, text) &&
             DBFWriteDoubleAttribute(dbf, r, 6, 2000.0 * rng.Next()) &&
             DBFWriteStringAttribute(dbf, r, 7, kOwners[r % 4]) &&
             DBFWriteDoubleAttribute(dbf, r, 8, 10.0 * rng.Next());
        std::snprintf(text, sizeof text, "note %d", r % 977);
        ok = ok && DBFWriteStringAttribute(dbf, r, 9, text);
    }
    DBFClose(dbf);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: zrbench_gen <folder> [scale]\n");
        return 2;
    }
    std::string dir = argv[1];
    int scale = argc == 3 ? std::atoi(argv[2]) : 1;
    if (scale < 1) {
        std::fprintf(stderr, "zrbench_gen: scale must be 1 or more\n");
        return 2;
    }
    struct Step {
        const char* what;
        bool ok;
    } steps[] = {
        {"polygons", WritePolygons(dir + "/polygons", 200000 / scale, 2, 25)},
        {"arcs", WriteArcs(dir + "/arcs", 1000000 / scale, 4)},
        {"arcs_quarter", WriteArcs(dir + "/arcs_quarter", 250000 / scale, 4)},
        {"arcs_half", WriteArcs(dir + "/arcs_half", 500000 / scale, 4)},
        {"arcs_double", WriteArcs(dir + "/arcs_double", 2000000 / scale, 4)},
        {"table", WriteTable(dir + "/table", 200000 / scale, false)},
        // The main job's files: polygons of 20k to 200k records and the arcs,
        // each with a ten-field table beside it.
        {"polygons_20k", WritePolygons(dir + "/polygons_20k", 20000 / scale, 2, 25)},
        {"polygons_50k", WritePolygons(dir + "/polygons_50k", 50000 / scale, 2, 25)},
        {"polygons_100k", WritePolygons(dir + "/polygons_100k", 100000 / scale, 2, 25)},
        {"polygons_20k.dbf", WriteTable(dir + "/polygons_20k", 20000 / scale, true)},
        {"polygons_50k.dbf", WriteTable(dir + "/polygons_50k", 50000 / scale, true)},
        {"polygons_100k.dbf", WriteTable(dir + "/polygons_100k", 100000 / scale, true)},
        {"polygons.dbf", WriteTable(dir + "/polygons", 200000 / scale, true)},
        {"arcs.dbf", WriteTable(dir + "/arcs", 1000000 / scale, true)},
    };
    for (const Step& s : steps) {
        if (!s.ok) {
            std::fprintf(stderr, "zrbench_gen: could not write %s in %s\n", s.what, dir.c_str());
            return 1;
        }
    }
    return 0;
}
