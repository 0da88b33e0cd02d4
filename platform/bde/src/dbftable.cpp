#include "dbftable.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <utility>

namespace zrbde::detail {

// The records are read into memory rather than mapped: a mapping of a file
// that another program cuts short meanwhile would kill the process (SIGBUS).
bool RecordBytes::Read(std::FILE* f, std::size_t length) {
    Copy_.reset();
    Size_ = 0;
    if (length == 0) return true;
    // Not zero-filled first: every byte is overwritten by the read.
    auto copy = std::make_unique_for_overwrite<unsigned char[]>(length);
    if (std::fread(copy.get(), 1, length, f) != length) return false;
    Copy_ = std::move(copy);
    Size_ = length;
    return true;
}

void RecordBytes::Shorten(std::size_t length) {
    if (length < Size_) Size_ = length;
}

namespace {

constexpr std::size_t kPrefixSize = 32;
constexpr std::size_t kDescriptorSize = 32;
constexpr std::size_t kLanguageDriverAt = 29;
constexpr unsigned char kTerminator = 0x0D;
constexpr unsigned char kEndMark = 0x1A;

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

// The table level reported for a version byte: 30 for Visual FoxPro, else the
// low three bits (3 for dBASE III and FoxBASE+, 5 for dBASE 5). Any version
// byte is read with dBASE III's 32-byte descriptors; a table of another layout
// (dBASE 7's 48-byte descriptors, say) fails the consistency checks instead.
short LevelOf(unsigned char v) {
    if (v >= 0x30 && v <= 0x32) return 30;
    return static_cast<short>(v & 0x07);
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

// Field descriptors from offset 32 up to the terminator or the end of the
// header, whichever comes first. Null, or why the descriptors cannot be
// trusted.
const char* ParseFields(const unsigned char* header, std::size_t headerLength, DbfTable& table) {
    std::size_t offset = 1;  // after the deletion flag
    for (std::size_t pos = kPrefixSize; pos < headerLength; pos += kDescriptorSize) {
        if (header[pos] == kTerminator) break;
        // A stray last byte is no descriptor; a part of one is a header cut
        // inside its descriptors.
        if (pos + 1 == headerLength) break;
        if (pos + kDescriptorSize > headerLength)
            return "header length smaller than its field descriptors";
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
        if (offset + width > 0xFFFF) return "fields wider than a record can be";
        f.iUnits1 = static_cast<unsigned short>(width);
        f.iLen = static_cast<unsigned short>(width);
        f.iOffset = static_cast<unsigned short>(offset);
        offset += width;
        table.Fields.push_back(f);
    }
    if (offset != table.RecordLength) return "record length is not 1 + the field widths";
    return nullptr;
}

bool ReadExactly(std::FILE* f, unsigned char* into, std::size_t count) {
    return count == 0 || std::fread(into, 1, count, f) == count;
}

// Null, or why the table at `path` cannot be read; `code` then says which
// failure it is.
const char* Load(const std::string& path, DbfTable& table, DBIResult& code) {
    code = DBIERR_NOSUCHTABLE;
    std::string found;
    if (!ResolvePath(path, found)) return "no such table";
    File file(std::fopen(found.c_str(), "rb"));
    if (!file) return "the table cannot be opened";
    // The size of the file opened, so that a mapping never reaches past its end.
    struct stat st;
    if (::fstat(::fileno(file.get()), &st) != 0 || !S_ISREG(st.st_mode))
        return "the table cannot be opened";
    const auto fileSize = static_cast<std::uintmax_t>(st.st_size);

    code = DBIERR_CORRUPTTABLE;
    unsigned char prefix[kPrefixSize];
    if (fileSize < kPrefixSize || !ReadExactly(file.get(), prefix, kPrefixSize))
        return "file shorter than a table header";
    table.VersionByte = prefix[0];
    table.Level = LevelOf(prefix[0]);
    const unsigned long declaredRecords = ReadU32(prefix + 4);
    table.StatedRecords = declaredRecords;
    table.LanguageDriver = prefix[kLanguageDriverAt];
    const std::size_t headerLength = ReadU16(prefix + 8);
    table.RecordLength = ReadU16(prefix + 10);
    table.HeaderLength = headerLength;
    if (headerLength <= kPrefixSize) return "header length smaller than its field descriptors";
    if (headerLength > fileSize) return "header length past the end of the file";

    std::vector<unsigned char> header(headerLength);
    std::memcpy(header.data(), prefix, kPrefixSize);
    if (!ReadExactly(file.get(), header.data() + kPrefixSize, headerLength - kPrefixSize))
        return "the table cannot be read";
    if (const char* why = ParseFields(header.data(), headerLength, table)) return why;

    // Only whole records that the file really holds, however many the header claims.
    const std::uintmax_t held = (fileSize - headerLength) / table.RecordLength;
    const std::size_t count =
        static_cast<std::size_t>(std::min<std::uintmax_t>(declaredRecords, held));
    const std::size_t bytes = count * table.RecordLength;
    if (!table.Records.Read(file.get(), bytes)) return "the table cannot be read";

    std::size_t r = 0;
    while (r < count && table.Records[r * table.RecordLength] != kEndMark) ++r;
    table.RecordCount = r;
    table.Records.Shorten(r * table.RecordLength);
    code = DBIERR_NONE;
    return nullptr;
}

}  // namespace

DBIResult LoadDbfTable(const std::string& path, DbfTable& table, const char*& why) {
    try {
        table = DbfTable{};
        DBIResult code = DBIERR_NONE;
        why = Load(path, table, code);
        if (code != DBIERR_NONE) table = DbfTable{};
        return code;
    } catch (const std::bad_alloc&) {
        table = DbfTable{};
        why = "the table does not fit in memory";
        return DBIERR_NOMEMORY;
    }
}

}  // namespace zrbde::detail
