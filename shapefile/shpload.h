#pragma once
// The main file's values as they lie in its bytes: 4-byte integers in either
// byte order, little-endian doubles, boxes, part and point counts and the
// 100-byte header. Plain loads (one move and a byte swap where the host's
// order is not the file's), shared by the shape readers and the import tool;
// not installed.
#include <bit>
#include <cstdint>
#include <cstring>

#include "shpread.h"

namespace zrshp {

inline constexpr long kFileCode = 9994;
inline constexpr std::size_t kHeaderSize = 100;
inline constexpr std::size_t kRecordHeaderSize = 8;
inline constexpr bool kHostIsLittle = std::endian::native == std::endian::little;

inline std::uint32_t Load32(const unsigned char* p) {
    std::uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline std::int32_t LoadLE32(const unsigned char* p) {
    std::uint32_t v = Load32(p);
    if constexpr (!kHostIsLittle) v = __builtin_bswap32(v);
    return static_cast<std::int32_t>(v);
}

inline std::int32_t LoadBE32(const unsigned char* p) {
    std::uint32_t v = Load32(p);
    if constexpr (kHostIsLittle) v = __builtin_bswap32(v);
    return static_cast<std::int32_t>(v);
}

inline void StoreBE32(unsigned char* p, std::uint32_t v) {
    if constexpr (kHostIsLittle) v = __builtin_bswap32(v);
    std::memcpy(p, &v, sizeof v);
}

inline double LoadLEDouble(const unsigned char* p) {
    std::uint64_t bits;
    std::memcpy(&bits, p, sizeof bits);
    if constexpr (!kHostIsLittle) bits = __builtin_bswap64(bits);
    return std::bit_cast<double>(bits);
}

inline double LoadBEDouble(const unsigned char* p) {
    std::uint64_t bits;
    std::memcpy(&bits, p, sizeof bits);
    if constexpr (kHostIsLittle) bits = __builtin_bswap64(bits);
    return std::bit_cast<double>(bits);
}

// A box as the file orders it: x minimum, y minimum, x maximum, y maximum.
inline zrDoubleRect LoadBox(const unsigned char* p) {
    zrDoubleRect r;
    r.left = LoadLEDouble(p);
    r.bottom = LoadLEDouble(p + 8);
    r.right = LoadLEDouble(p + 16);
    r.top = LoadLEDouble(p + 24);
    return r;
}

inline zrArcViewPoint LoadPoint(const unsigned char* p) {
    return {LoadLEDouble(p), LoadLEDouble(p + 8)};
}

// The two counts after a record's box: parts (or points of a multipoint)
// first, then points.
struct Counts {
    std::int32_t Parts;
    std::int32_t Points;
};

inline Counts LoadCounts(const unsigned char* p) { return {LoadLE32(p), LoadLE32(p + 4)}; }

// A record header: its number and its content length in 16-bit words.
struct RecordHeader {
    std::int32_t Number;
    std::int32_t Words;
};

inline RecordHeader LoadRecordHeader(const unsigned char* p) {
    return {LoadBE32(p), LoadBE32(p + 4)};
}

// The fields of the 100-byte header after its file code.
struct MainHeader {
    long FileLength = 0;
    long Version = 0;
    long ShapeType = 0;
    zrDoubleRect Box{0, 0, 0, 0};
    double ZMin = 0, ZMax = 0, MMin = 0, MMax = 0;
};

inline MainHeader LoadMainHeader(const unsigned char* h) {
    MainHeader m;
    m.FileLength = LoadBE32(h + 24);
    m.Version = LoadLE32(h + 28);
    m.ShapeType = LoadLE32(h + 32);
    m.Box = LoadBox(h + 36);
    m.ZMin = LoadLEDouble(h + 68);
    m.ZMax = LoadLEDouble(h + 76);
    m.MMin = LoadLEDouble(h + 84);
    m.MMax = LoadLEDouble(h + 92);
    return m;
}

}  // namespace zrshp
