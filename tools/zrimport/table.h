#pragma once
// What the tool needs of a dBASE table: its fields, counts, code page mark and
// the deletion flag of every record, as the library's attribute reader
// describes it (zrArcViewDBFReader::ReadTableInfo), and the texts of its
// character fields for guessing the code page. Reads are bounded by the
// file's size, so a hostile header cannot make it read or allocate beyond
// what the file holds.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zrimport {

struct TableField {
    std::string Name;
    char Type = ' ';
    int Width = 0;
    int Decimals = 0;
};

struct TableHeader {
    int Version = 0;
    unsigned long Records = 0;        // as the header says
    unsigned long RecordsInFile = 0;  // the records the engine delivers: whole ones, up to Records
    unsigned HeaderLength = 0;
    unsigned RecordLength = 0;
    unsigned char LanguageDriver = 0;  // byte 29
    std::vector<TableField> Fields;
    std::vector<bool> Deleted;  // per record in the file, in file order

    unsigned long DeletedCount() const;
};

// Describes the table at `path` through the library; empty, or why it is not
// a table that can be read.
std::string ReadTableHeader(const std::string& path, TableHeader& table);

// The texts of the character fields in the first `limit` records of the
// file, trimmed of their padding, as the file stores them: what a code page
// is guessed from. Fields that reach past the record are left out.
std::vector<std::string> ReadTableTexts(const std::string& path, const TableHeader& table,
                                        unsigned long limit);

// The stored values, padding included, that hold a NUL byte, of the fields
// numbered `fields` (from 0), found in one walk of the file's records:
// [i][record] for fields[i], empty where the value holds none. Fields not in
// the record give nothing.
std::vector<std::map<unsigned long, std::string>> ReadValuesWithNul(
    const std::string& path, const TableHeader& table, const std::vector<size_t>& fields);

}  // namespace zrimport
