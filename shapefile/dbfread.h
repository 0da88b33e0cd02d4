#pragma once
/// @file
/// The dBASE attribute table of a shapefile, read through the database engine
/// after the user has matched the table's fields to the model's coefficients in
/// the field matching dialog.
#include <memory>
#include <string>
#include <vector>

#include "ZRARRAYS.h"
#include "zravshp_export.h"

/// One field of a dBASE table, as the database engine describes it.
struct zrDBFFieldInfo {
    char Name[12];  ///< the name as stored, NUL-terminated (at most 11 characters)
    char Type;      ///< the dBASE type letter ('C', 'N', 'D', ...)
    int Width;      ///< width in bytes
    int Decimals;   ///< decimal count as stored
};

/// What a dBASE table holds besides its values: its fields, the deletion flag
/// of every record and the code page it is marked with.
struct zrDBFTableInfo {
    unsigned char VersionByte = 0;       ///< the file's first byte
    unsigned char LanguageDriver = 0;    ///< header byte 29, the table's code page; 0 when unmarked
    unsigned long StatedRecords = 0;     ///< the record count the header states
    unsigned HeaderLength = 0;           ///< the header's length: where the first record starts
    unsigned RecordLength = 0;           ///< bytes of one stored record, flag byte included
    std::vector<zrDBFFieldInfo> Fields;  ///< the fields in their order
    /// One flag per record the engine delivers (those wholly in the file), in file order.
    std::vector<bool> Deleted;
    /// Empty when the engine opened the table; else a short English reason why it did not.
    std::string OpenError;

    /// How many records are flagged deleted.
    unsigned long DeletedCount() const {
        unsigned long n = 0;
        for (bool d : Deleted) n += d ? 1 : 0;
        return n;
    }
};

/// The texts of a shapefile's attribute table, for the fields the user matched
/// to the model's coefficients.
///
/// Everything happens in the constructor: it opens the table, runs the dialog
/// and reads the text of every record of every assigned field. Afterwards the
/// object only holds the results.
///
/// fieldSelector lists the choices offered for every field: entry 0 stores
/// nothing, entries 1 to n - 1 are the coefficients. Data, when not null, holds
/// n - 1 entries; entry k belongs to choice k + 1. Entry k's Pointers holds
/// NumRecords texts, one per record, null where nothing was read; its Number
/// stays 0. Each text has the field's width plus a terminating NUL. Records
/// flagged deleted keep their places, so text r belongs to shape r.
///
/// The texts are carved from a few blocks of some MiB that the reader owns, each
/// entry's from its own: one allocation per block instead of one per value,
/// and an entry's texts can be let go as a whole (ReleaseTexts).
class ZRAVSHP_EXPORT zrArcViewDBFReader {
  public:
    /// Opens the table `filename`, asks the user to match its fields to the
    /// choices of `fieldSelector` and reads the matched fields' texts.
    zrArcViewDBFReader(char* filename, CharStarArray fieldSelector);
    /// Releases Data and its texts.
    ~zrArcViewDBFReader();
    // The reader owns Data and its texts; a copy would release them twice.
    zrArcViewDBFReader(const zrArcViewDBFReader&) = delete;
    zrArcViewDBFReader& operator=(const zrArcViewDBFReader&) = delete;

    /// Null when the engine opened the table; else a short English reason why it did not.
    const char* GetOpenError() const { return OpenError_[0] ? OpenError_ : nullptr; }
    /// Null unless the reading of the records stopped part way (Data is kept;
    /// the slots of the records not read stay null); then a short English
    /// reason why.
    const char* GetReadError() const { return ReadError_[0] ? ReadError_ : nullptr; }
    /// Releases entry `entry`'s texts and table (its Pointers becomes null),
    /// for a caller that has taken what it needs of them: a large table need
    /// not be held twice. The other entries stay; an entry out of range is
    /// ignored.
    void ReleaseTexts(int entry);
    /// How many records each table of texts holds.
    unsigned long GetNumRecords() const { return NumRecords; }
    /// The tables of texts, one per coefficient, or null when nothing was read.
    CharStarArray* GetData() const { return Data; }
    /// Whether record `r` (from 0, in file order) is flagged deleted; false
    /// for a record that was not read (nothing is read when no field was
    /// matched; ReadTableInfo tells the flags without the dialog).
    bool IsDeleted(unsigned long r) const { return r < Deleted_.size() && Deleted_[r]; }
    /// How many of the records read are flagged deleted.
    unsigned long GetNumDeleted() const;
    /// The table's language driver byte (its code page mark, header byte 29);
    /// 0 when unmarked or when the table did not open.
    unsigned char GetLanguageDriver() const { return LanguageDriver_; }

    /// Describes the table `filename` through the engine, without the dialog
    /// and without its values; false (and `info.OpenError` says why) when the
    /// engine did not open it.
    static bool ReadTableInfo(const char* filename, zrDBFTableInfo& info);

    unsigned long NumRecords;  ///< how many records each table of texts holds
    CharStarArray* Data;       ///< the tables of texts, or null; owned by the reader

  private:
    // Why the engine did not open the table; empty when it did.
    char OpenError_[128] = {};
    // Why reading stopped part way; empty when it did not.
    char ReadError_[128] = {};
    // Per entry of Data: the blocks its texts are carved from.
    std::vector<std::vector<std::unique_ptr<char[]>>> TextBlocks_;
    // The deletion flag of every record, and the table's code page mark.
    std::vector<bool> Deleted_;
    unsigned char LanguageDriver_ = 0;
};
