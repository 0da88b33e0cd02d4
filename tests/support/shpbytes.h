#pragma once
// Builds shapefile main files byte by byte, so that tests can make sound and
// damaged files of exactly the shape they need.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "shpread.h"

namespace shptest {

using Bytes = std::vector<unsigned char>;

inline void PutBE32(Bytes& b, std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    for (int i = 3; i >= 0; --i) b.push_back(static_cast<unsigned char>(u >> (8 * i)));
}

inline void PutLE32(Bytes& b, std::int32_t v) {
    auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<unsigned char>(u >> (8 * i)));
}

inline void PutLEDouble(Bytes& b, double d) {
    std::uint64_t u;
    static_assert(sizeof u == sizeof d);
    std::memcpy(&u, &d, sizeof d);
    for (int i = 0; i < 8; ++i) b.push_back(static_cast<unsigned char>(u >> (8 * i)));
}

struct Box {
    double xmin, ymin, xmax, ymax;
};

// A 100-byte header; the file length is filled in by Finish().
inline Bytes Header(std::int32_t type, Box box) {
    Bytes b;
    PutBE32(b, 9994);
    for (int i = 0; i < 5; ++i) PutBE32(b, 0);
    PutBE32(b, 0);
    PutLE32(b, 1000);
    PutLE32(b, type);
    PutLEDouble(b, box.xmin);
    PutLEDouble(b, box.ymin);
    PutLEDouble(b, box.xmax);
    PutLEDouble(b, box.ymax);
    for (int i = 0; i < 4; ++i) PutLEDouble(b, 0);
    return b;
}

// One arc or polygon record. The stored counts default to the real ones;
// `numParts` and `numPoints` of -1 mean "as given".
struct Record {
    std::int32_t type = 5;
    std::vector<std::int32_t> starts;
    std::vector<double> xy;  // x0, y0, x1, y1, ...
    std::int64_t numParts = -1;
    std::int64_t numPoints = -1;
};

// A polygon record of one closed unit square with its lower left corner at (x0, y0).
inline Record Square(double x0, double y0) {
    Record r;
    r.starts = {0};
    r.xy = {x0, y0, x0, y0 + 1, x0 + 1, y0 + 1, x0 + 1, y0, x0, y0};
    return r;
}

inline void AppendRecord(Bytes& b, std::int32_t number, const Record& r) {
    Bytes c;
    PutLE32(c, r.type);
    if (r.type != 0) {
        double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
        for (size_t i = 0; i + 1 < r.xy.size(); i += 2) {
            double x = r.xy[i], y = r.xy[i + 1];
            if (i == 0 || x < xmin) xmin = x;
            if (i == 0 || x > xmax) xmax = x;
            if (i == 0 || y < ymin) ymin = y;
            if (i == 0 || y > ymax) ymax = y;
        }
        PutLEDouble(c, xmin);
        PutLEDouble(c, ymin);
        PutLEDouble(c, xmax);
        PutLEDouble(c, ymax);
        PutLE32(c, static_cast<std::int32_t>(
                       r.numParts >= 0 ? r.numParts : static_cast<std::int64_t>(r.starts.size())));
        PutLE32(c, static_cast<std::int32_t>(r.numPoints >= 0
                                                 ? r.numPoints
                                                 : static_cast<std::int64_t>(r.xy.size() / 2)));
        for (std::int32_t s : r.starts) PutLE32(c, s);
        for (double v : r.xy) PutLEDouble(c, v);
    }
    PutBE32(b, number);
    PutBE32(b, static_cast<std::int32_t>(c.size() / 2));
    b.insert(b.end(), c.begin(), c.end());
}

// Sets the header's file length to the bytes held.
inline void Finish(Bytes& b) {
    Bytes len;
    PutBE32(len, static_cast<std::int32_t>(b.size() / 2));
    for (int i = 0; i < 4; ++i) b[24 + i] = len[static_cast<size_t>(i)];
}

// The name as the reader's interface takes it.
inline std::vector<char> CName(const std::string& s) {
    std::vector<char> v(s.begin(), s.end());
    v.push_back('\0');
    return v;
}

// Reads `path` into `reader` with ReadShapes.
inline void ReadFile(zrArcViewShapeReader& reader, const std::string& path) {
    auto name = CName(path);
    reader.ReadShapes(name.data());
}

inline void WriteFile(zrArcViewShapeReader& reader, const std::string& path) {
    auto name = CName(path);
    reader.WriteShapes(name.data());
}

}  // namespace shptest
