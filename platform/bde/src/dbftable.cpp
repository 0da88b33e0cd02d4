#include "dbftable.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>
#include <utility>

namespace zrbde::detail {

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
    if (this != &other) {
        if (Fd_ >= 0) ::close(Fd_);
        Fd_ = other.Fd_;
        other.Fd_ = -1;
    }
    return *this;
}

FileHandle::~FileHandle() {
    if (Fd_ >= 0) ::close(Fd_);
}

namespace {

// Reads `count` bytes at `offset`; false when the file holds fewer or cannot be read.
bool ReadAt(int fd, unsigned char* into, std::size_t count, std::uintmax_t offset) {
    while (count > 0) {
        const ssize_t got = ::pread(fd, into, count, static_cast<off_t>(offset));
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return false;
        into += got;
        count -= static_cast<std::size_t>(got);
        offset += static_cast<std::uintmax_t>(got);
    }
    return true;
}

bool SameTime(const struct timespec& a, const struct timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

}  // namespace

void RecordFile::Open(FileHandle file, const struct stat& st, std::uintmax_t first,
                      std::size_t length, std::size_t limit) {
    File_ = std::move(file);
    Size_ = st.st_size;
    Modified_ = st.st_mtim;
    FirstAt_ = first;
    Length_ = length;
    Limit_ = limit;
    Capacity_ = std::min(std::max<std::size_t>(kBlockBytes / length, 1), limit);
    First_ = Held_ = 0;
    Broken_ = nullptr;
    Block_.reset();
    const std::size_t bytes = length * Capacity_;
    if (bytes > 0) Block_.reset(static_cast<unsigned char*>(::operator new[](bytes, kAlignment)));
}

const unsigned char* RecordFile::Refill(std::size_t r, const char*& why) {
    if (Broken_ == nullptr && r < Limit_) {
        // The block is emptied first, so that a failed read leaves no part of it to deliver.
        Held_ = 0;
        const std::size_t count = std::min(Capacity_, Limit_ - r);
        const bool read = ReadAt(File_.get(), Block_.get(), count * Length_,
                                 FirstAt_ + std::uintmax_t{r} * Length_);
        // Checked after the read, so that a change made while the block was read shows too.
        struct stat st;
        const bool same = ::fstat(File_.get(), &st) == 0 && st.st_size == Size_ &&
                          SameTime(st.st_mtim, Modified_);
        if (read && same) {
            First_ = r;
            Held_ = count;
            return Block_.get();
        }
        Broken_ = same ? "the table cannot be read" : "the table's file changed while it was open";
    }
    why = Broken_ ? Broken_ : "no such record";
    return nullptr;
}

namespace {

constexpr std::size_t kPrefixSize = 32;
constexpr std::size_t kDescriptorSize = 32;
constexpr std::size_t kLanguageDriverAt = 29;
constexpr unsigned char kTerminator = 0x0D;
constexpr unsigned char kEndMark = 0x1A;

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

// How many of the first `limit` records come before the first that starts with the end mark,
// found in one pass over the file; null, or why the file could not be read.
const char* CountRecords(RecordFile& records, std::size_t length, std::size_t limit,
                         std::size_t& count) {
    for (std::size_t r = 0; r < limit;) {
        const char* why = nullptr;
        const unsigned char* block = records.Record(r, why);
        if (block == nullptr) return why;
        // The mark is rare inside values: looking for the byte anywhere is quicker than looking
        // at every flag. After a mark inside a record the search goes on from the next record,
        // so that values full of the byte cost no more than one search per record.
        const std::size_t held = records.First() + records.Held() - r;
        const std::size_t bytes = held * length;
        for (std::size_t at = 0; at < bytes;) {
            const void* hit = std::memchr(block + at, kEndMark, bytes - at);
            if (hit == nullptr) break;
            at = static_cast<std::size_t>(static_cast<const unsigned char*>(hit) - block);
            if (at % length == 0) {
                count = r + at / length;
                return nullptr;
            }
            at += length - at % length;
        }
        r += held;
    }
    count = limit;
    return nullptr;
}

// Null, or why the table at `path` cannot be read; `code` then says which
// failure it is.
const char* Load(const std::string& path, DbfTable& table, DBIResult& code) {
    code = DBIERR_NOSUCHTABLE;
    std::string found;
    if (!ResolvePath(path, found)) return "no such table";
    // Not blocking, should something other than a file have taken the name since.
    FileHandle file(::open(found.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0) return "the table cannot be opened";
    // The size of the file opened: no read reaches past its end.
    struct stat st;
    if (::fstat(file.get(), &st) != 0 || !S_ISREG(st.st_mode)) return "the table cannot be opened";
    const auto fileSize = static_cast<std::uintmax_t>(st.st_size);

    code = DBIERR_CORRUPTTABLE;
    unsigned char prefix[kPrefixSize];
    if (fileSize < kPrefixSize || !ReadAt(file.get(), prefix, kPrefixSize, 0))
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
    if (!ReadAt(file.get(), header.data() + kPrefixSize, headerLength - kPrefixSize, kPrefixSize))
        return "the table cannot be read";
    if (const char* why = ParseFields(header.data(), headerLength, table)) return why;

    // Only whole records that the file really holds, however many the header claims.
    const std::uintmax_t held = (fileSize - headerLength) / table.RecordLength;
    const std::size_t limit =
        static_cast<std::size_t>(std::min<std::uintmax_t>(declaredRecords, held));
    table.Records.Open(std::move(file), st, headerLength, table.RecordLength, limit);
    if (const char* why = CountRecords(table.Records, table.RecordLength, limit, table.RecordCount))
        return why;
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
