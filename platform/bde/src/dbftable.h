#pragma once
// A dBASE table checked at load, so that every later access to a record or a field stays inside
// what was checked. The records are read whole into memory at load.
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <bde/idapi.h>

namespace zrbde::detail {

// The bytes of a table's records, read from the file.
class RecordBytes {
  public:
    // Reads `length` bytes from where `f` stands into memory; false when they are not all there.
    bool Read(std::FILE* f, std::size_t length);
    // Keeps the first `length` bytes only.
    void Shorten(std::size_t length);

    const unsigned char* data() const { return Copy_.get(); }
    std::size_t size() const { return Size_; }
    unsigned char operator[](std::size_t i) const { return Copy_[i]; }

  private:
    std::unique_ptr<unsigned char[]> Copy_;
    std::size_t Size_ = 0;
};

struct DbfTable {
    unsigned char VersionByte = 0;
    unsigned char LanguageDriver = 0;    // byte 29 of the header
    unsigned long StatedRecords = 0;     // the header's record count
    std::size_t HeaderLength = 0;        // where the first record starts
    short Level = 0;  // low three bits of the version byte, or 30 (Visual FoxPro)
    std::vector<FLDDesc> Fields;
    std::size_t RecordLength = 0;
    std::size_t RecordCount = 0;         // whole records held, deleted ones included
    RecordBytes Records;                 // RecordCount * RecordLength bytes
};

// Reads the table named path, as given or with ".dbf" / ".DBF" appended.
// DBIERR_NOSUCHTABLE, DBIERR_CORRUPTTABLE or DBIERR_NOMEMORY on failure, with
// `why` a short English reason (a string that lives as long as the library);
// `why` is null on success.
DBIResult LoadDbfTable(const std::string& path, DbfTable& table, const char*& why);

}  // namespace zrbde::detail
