#include "dbftable.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>

namespace zrbde::detail {
namespace {

constexpr std::size_t kPrefixSize = 32;
constexpr std::size_t kDescriptorSize = 32;
constexpr unsigned char kTerminator = 0x0D;
constexpr unsigned char kEndMark = 0x1A;
constexpr unsigned char kDeleted = '*';

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

unsigned ReadU16(const unsigned char* p) { return p[0] | (unsigned(p[1]) << 8); }

unsigned long ReadU32(const unsigned char* p) {
    return p[0] | (static_cast<unsigned long>(p[1]) << 8) |
           (static_cast<unsigned long>(p[2]) << 16) | (static_cast<unsigned long>(p[3]) << 24);
}

bool IsRegularFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// The application may pass the table's path with or without its extension.
bool ResolvePath(const std::string& path, std::string& found) {
    for (const char* suffix : {"", ".dbf", ".DBF"}) {
        std::string candidate = path + suffix;
        if (IsRegularFile(candidate)) {
            found = candidate;
            return true;
        }
    }
    return false;
}

// dBASE III and the formats that kept its layout: dBASE IV and 5, FoxBASE+, FoxPro, and
// Visual FoxPro. dBASE II and dBASE 7 (0x04, 48-byte descriptors) have other layouts.
bool KnownVersion(unsigned char v, short& level) {
    if (v >= 0x30 && v <= 0x32) {
        level = 30;
        return true;
    }
    level = v & 0x07;
    return level == 3 || level == 5;
}

unsigned short KindOf(char type) {
    switch (type) {
        case 'C':
            return fldZSTRING;
        case 'D':
            return fldDATE;
        case 'L':
            return fldBOOL;
        case 'N':
            return fldBCD;
        case 'F':
            return fldFLOAT;
        case 'I':
            return fldINT32;
        case 'M':
        case 'B':
        case 'G':
        case 'P':
            return fldBLOB;
        default:
            return fldUNKNOWN;
    }
}

// Field descriptors from offset 32 up to the terminator, all inside the header.
DBIResult ParseFields(const unsigned char* header, std::size_t headerLength, DbfTable& table) {
    std::size_t offset = 1;  // after the deletion flag
    for (std::size_t pos = kPrefixSize;; pos += kDescriptorSize) {
        if (pos >= headerLength) return DBIERR_CORRUPTTABLE;
        if (header[pos] == kTerminator) break;
        if (pos + kDescriptorSize > headerLength) return DBIERR_CORRUPTTABLE;
        const unsigned char* d = header + pos;
        FLDDesc f{};
        f.iFldNum = static_cast<unsigned short>(table.Fields.size() + 1);
        std::size_t nameLength = 0;
        while (nameLength < 11 && d[nameLength] != 0) ++nameLength;
        std::memcpy(f.szName, d, nameLength);
        f.chNativeType = static_cast<char>(d[11]);
        f.iFldType = KindOf(f.chNativeType);
        std::size_t width = d[16];
        f.iUnits2 = d[17];
        if (f.chNativeType == 'C' && d[17] != 0) {
            width |= std::size_t(d[17]) << 8;
            f.iUnits2 = 0;
        }
        if (width == 0) return DBIERR_CORRUPTTABLE;
        if (offset + width > 0xFFFF) return DBIERR_CORRUPTTABLE;
        f.iUnits1 = static_cast<unsigned short>(width);
        f.iLen = static_cast<unsigned short>(width);
        f.iOffset = static_cast<unsigned short>(offset);
        offset += width;
        table.Fields.push_back(f);
    }
    if (offset != table.RecordLength) return DBIERR_CORRUPTTABLE;
    return DBIERR_NONE;
}

bool ReadExactly(std::FILE* f, unsigned char* into, std::size_t count) {
    return count == 0 || std::fread(into, 1, count, f) == count;
}

DBIResult Load(const std::string& path, DbfTable& table) {
    std::string found;
    if (!ResolvePath(path, found)) return DBIERR_NOSUCHTABLE;
    File file(std::fopen(found.c_str(), "rb"));
    if (!file) return DBIERR_NOSUCHTABLE;
    std::error_code ec;
    const std::uintmax_t fileSize = std::filesystem::file_size(found, ec);
    if (ec) return DBIERR_NOSUCHTABLE;

    unsigned char prefix[kPrefixSize];
    if (fileSize < kPrefixSize || !ReadExactly(file.get(), prefix, kPrefixSize))
        return DBIERR_CORRUPTTABLE;
    if (!KnownVersion(prefix[0], table.Level)) return DBIERR_CORRUPTTABLE;
    table.VersionByte = prefix[0];
    const unsigned long declaredRecords = ReadU32(prefix + 4);
    const std::size_t headerLength = ReadU16(prefix + 8);
    table.RecordLength = ReadU16(prefix + 10);
    if (headerLength <= kPrefixSize || headerLength > fileSize) return DBIERR_CORRUPTTABLE;

    std::vector<unsigned char> header(headerLength);
    std::memcpy(header.data(), prefix, kPrefixSize);
    if (!ReadExactly(file.get(), header.data() + kPrefixSize, headerLength - kPrefixSize))
        return DBIERR_CORRUPTTABLE;
    if (DBIResult r = ParseFields(header.data(), headerLength, table); r != DBIERR_NONE) return r;

    // Only whole records that the file really holds, however many the header claims.
    const std::uintmax_t held = (fileSize - headerLength) / table.RecordLength;
    const std::size_t count =
        static_cast<std::size_t>(std::min<std::uintmax_t>(declaredRecords, held));
    table.Records.resize(count * table.RecordLength);
    if (!ReadExactly(file.get(), table.Records.data(), table.Records.size()))
        return DBIERR_CORRUPTTABLE;

    std::size_t live = 0;
    std::size_t r = 0;
    for (; r < count; ++r) {
        const unsigned char flag = table.Records[r * table.RecordLength];
        if (flag == kEndMark) break;
        if (flag != kDeleted) ++live;
    }
    table.RecordCount = r;
    table.LiveCount = live;
    table.Records.resize(r * table.RecordLength);
    table.Records.shrink_to_fit();
    return DBIERR_NONE;
}

}  // namespace

DBIResult LoadDbfTable(const std::string& path, DbfTable& table) {
    try {
        table = DbfTable{};
        DBIResult r = Load(path, table);
        if (r != DBIERR_NONE) table = DbfTable{};
        return r;
    } catch (const std::bad_alloc&) {
        table = DbfTable{};
        return DBIERR_NOMEMORY;
    } catch (...) {
        table = DbfTable{};
        return DBIERR_NOSUCHTABLE;
    }
}

}  // namespace zrbde::detail
