#include "dbfread.h"

#include <bde/idapi.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "fielddesc.h"
#include "graphobj.h"

namespace {

constexpr int kSelectedLength = 255;

// A module string as a text owned by the caller; null without a module.
std::unique_ptr<char[]> LoadTitle(const TModule* module, int id) {
    return std::unique_ptr<char[]>(module ? ReString(*module, id) : nullptr);
}

// A field's name with its dBASE type letter and width (and decimals), as
// "POP (N 10)" or "AREA (N 12.2)".
std::string FieldNote(const char* name, const FLDDesc& f) {
    std::string note = std::string(name) + " (" + (f.chNativeType ? f.chNativeType : '?') + " " +
                       std::to_string(f.iUnits1);
    if (f.iUnits2) note += "." + std::to_string(f.iUnits2);
    return note + ")";
}

// Lets the user pair the table's fields with the choices in the matching
// dialog. dataFields.Values[i] becomes the Data entry that field i fills, or
// a negative number when the field is left out. The result is the largest
// choice picked; 0 or less means there is nothing to read.
int MatchFields(const FLDDesc* pFldDescs, int iFields, const CharStarArray& fieldSelector,
                zrIntArray& dataFields) {
    auto FieldDescDialog =
        std::make_unique<zrFieldDescDialog>(nullptr, TResId("FieldDescDialog"), nullptr);
    auto tbOwner = std::make_unique<zrSuperSpreadTransferBuffer>();
    zrSuperSpreadTransferBuffer* tb = tbOwner.get();
    tb->AllocateArrays(iFields, 1);
    for (int i = 0; i < iFields; ++i) {
        char name[DBIMAXNAMELEN + 1];
        std::memcpy(name, pFldDescs[i].szName, DBIMAXNAMELEN);
        name[DBIMAXNAMELEN] = '\0';
        if (tb->RowData) tb->RowData[i].SetTitle(name);
        tb->SetCombo(i, 0, fieldSelector, fieldSelector.Pointers[0]);
        FieldDescDialog->SetFieldNote(i, FieldNote(name, pFldDescs[i]).c_str());
    }

    // No module (no template found) leaves the titles empty.
    const TModule* module = FieldDescDialog->GetModule();
    auto cornerTitle = LoadTitle(module, IDS_FIELDCORNERTITLE);
    auto columnTitle = LoadTitle(module, IDS_FIELDCOLUMNTITLE);
    tb->SetCornerTitle(cornerTitle.get());
    if (tb->ColumnData && tb->NumCols > 0) tb->ColumnData[0].SetTitle(columnTitle.get());
    FieldDescDialog->SetTransferBuffer(&tb);

    int numDataColumns = 0;
    if (FieldDescDialog->Execute() == IDOK) {
        char selected[kSelectedLength + 1];
        for (int i = 0; i < iFields; ++i) {
            tb->GetCombo(i, 0, selected, kSelectedLength);
            int j = fieldSelector.FindString(selected, true);
            dataFields.Values[i] = j - 1;
            if (j > numDataColumns) numDataColumns = j;
        }
    }
    return numDataColumns;
}

// Releases the entries, whose destructors release their tables (their Number
// is 0); the texts go with the blocks they were carved from.
void ReleaseData(CharStarArray* data) { delete[] data; }

using TextBlocks = std::vector<std::unique_ptr<char[]>>;

// Hands out texts carved from blocks of a few MiB kept in `blocks`: a table of
// a million records costs tens of allocations instead of one per value. A
// block is no larger than the texts still expected need, so a small table
// takes one small block.
class TextArena {
  public:
    static constexpr std::size_t kBlockBytes = std::size_t{4} << 20;

    TextArena(TextBlocks& blocks, std::size_t expected) : Blocks_(blocks), Expected_(expected) {}

    // n characters, not initialised.
    char* Take(std::size_t n) {
        if (n > Left_) NewBlock(n);
        char* text = Next_;
        Next_ += n;
        Left_ -= n;
        Expected_ -= std::min(n, Expected_);
        return text;
    }

  private:
    void NewBlock(std::size_t n) {
        const std::size_t size = std::max(n, std::min(kBlockBytes, Expected_));
        auto block = std::make_unique_for_overwrite<char[]>(size);
        Blocks_.push_back(std::move(block));
        Next_ = Blocks_.back().get();
        Left_ = size;
    }

    TextBlocks& Blocks_;
    std::size_t Expected_;
    char* Next_ = nullptr;
    std::size_t Left_ = 0;
};

struct Results {
    unsigned long& NumRecords;
    CharStarArray*& Data;
    char (&OpenError)[128];  // empty once the table is open
    char (&ReadError)[128];  // why reading stopped part way
    std::vector<bool>& Deleted;
    unsigned char& LanguageDriver;
    std::vector<TextBlocks>& Blocks;  // per entry of Data
};

void SetText(char (&to)[128], const char* text) { std::snprintf(to, sizeof to, "%s", text); }

// Why the engine refused what it was last asked, in its own words.
void SetEngineReason(char (&to)[128], const char* fallback) {
    DBIErrInfo info{};
    const bool told = DbiGetErrorInfo(false, &info) == DBIERR_NONE && info.szErrCode[0] != '\0';
    SetText(to, told ? info.szErrCode : fallback);
}

// Starts the engine and opens the table; null, with `why` set, when it did
// not. `hDb` is the database to close afterwards, or null.
hDBICur OpenTable(const char* filename, hDBIDb& hDb, char (&why)[128]) {
    hDb = nullptr;
    if (DbiInitFn(DBIINTFVER, nullptr) != DBIERR_NONE) {
        SetText(why, "the database engine did not start");
        return nullptr;
    }
    if (DbiOpenDatabase(nullptr, nullptr, dbiREADONLY, dbiOPENSHARED, nullptr, 0, nullptr, nullptr,
                        &hDb) != DBIERR_NONE) {
        SetText(why, "the database engine opened no database");
        hDb = nullptr;
        return nullptr;
    }
    hDBICur hCur = nullptr;
    if (DbiOpenTable(hDb, filename, "DBASE", nullptr, nullptr, 0, dbiREADONLY, dbiOPENSHARED,
                     xltNONE, false, nullptr, &hCur) != DBIERR_NONE) {
        SetEngineReason(why, "the engine refused the table");
        return nullptr;
    }
    why[0] = '\0';
    return hCur;
}

// The deletion flag of every record the engine delivers, in file order.
bool ReadDeletionFlags(hDBICur hCur, std::vector<bool>& flags) {
    flags.clear();
    if (DbiSetToBegin(hCur) != DBIERR_NONE) return false;
    RECProps record{};
    while (DbiGetNextRecord(hCur, dbiNOLOCK, nullptr, &record) == DBIERR_NONE)
        flags.push_back(record.bDeleteFlag);
    return true;
}

// The engine work between DbiInitFn and the ending; returns whether the
// ending closes the database first.
bool ReadTable(char* filename, const CharStarArray& fieldSelector, hDBIDb& hDb, Results out) {
    hDBICur hCur = OpenTable(filename, hDb, out.OpenError);
    if (!hCur) return hDb != nullptr;

    CURProps TblProps{};
    if (DbiGetCursorProps(hCur, &TblProps) != DBIERR_NONE) return false;
    out.LanguageDriver = TblProps.iLangDriver;
    const int iFields = TblProps.iFields;
    auto pFldDescs = std::make_unique<FLDDesc[]>(static_cast<size_t>(iFields));
    // Descriptors that were not delivered would give the dialog and the reads
    // nothing to trust.
    if (DbiGetFieldDescs(hCur, pFldDescs.get()) != DBIERR_NONE) return true;

    zrIntArray dataFields;
    dataFields.AllocateValues(iFields);
    int numDataColumns = MatchFields(pFldDescs.get(), iFields, fieldSelector, dataFields);
    if (numDataColumns <= 0) return false;

    if (DbiSetToBegin(hCur) != DBIERR_NONE) return false;
    auto pRecBuf = std::make_unique<char[]>(TblProps.iRecBufSize);
    unsigned long count = 0;
    // Without a count there is nothing to size the tables by: read nothing
    // rather than report an empty table. The count takes in deleted records,
    // which the engine delivers in their places, so that record r of the
    // table is entry r of every table of texts.
    if (DbiGetRecordCount(hCur, &count) != DBIERR_NONE) return true;

    // The tables are handed over whole; until then they are released here.
    const int entries = fieldSelector.Number - 1;
    std::unique_ptr<CharStarArray[], decltype(&ReleaseData)> data(new CharStarArray[entries],
                                                                  &ReleaseData);
    for (int k = 0; k < entries; ++k) data[k].Pointers = new char*[count]();
    out.NumRecords = count;
    out.Data = data.release();

    // What each field gives: the Data entry that keeps its texts, or none. A
    // field no coefficient takes is fetched into one buffer kept for them all.
    struct Take {
        unsigned short Number;
        unsigned Length;
        int Entry;  // negative when the texts are not kept
    };
    std::vector<Take> takes(static_cast<size_t>(iFields));
    unsigned longest = 0;
    std::vector<std::size_t> keptPerRecord(static_cast<size_t>(entries), 0);
    for (int i = 0; i < iFields; ++i) {
        const unsigned iLen = pFldDescs[i].iLen;
        const int k = dataFields.Values[i];
        const bool kept = k >= 0 && k < entries;
        takes[i] = {static_cast<unsigned short>(i + 1), iLen, kept ? k : -1};
        longest = std::max(longest, iLen);
        if (kept) keptPerRecord[static_cast<size_t>(k)] += iLen + 1;
    }
    auto unused = std::make_unique<char[]>(longest + 1);
    // Each entry's texts from blocks of its own, so that it can be let go alone.
    out.Blocks.clear();
    out.Blocks.resize(static_cast<size_t>(entries));
    std::vector<TextArena> arenas;
    arenas.reserve(static_cast<size_t>(entries));
    for (int k = 0; k < entries; ++k)
        arenas.emplace_back(out.Blocks[static_cast<size_t>(k)],
                            keptPerRecord[static_cast<size_t>(k)] * count);
    int IsBlank = 0;
    out.Deleted.assign(count, false);
    for (unsigned long r = 0; r < count; ++r) {
        RECProps props{};
        if (DbiGetNextRecord(hCur, dbiNOLOCK, pRecBuf.get(), &props) != DBIERR_NONE) {
            SetEngineReason(out.ReadError, "the engine delivered no further record");
            return false;
        }
        out.Deleted[r] = props.bDeleteFlag;
        for (const Take& t : takes) {
            char* into = t.Entry >= 0 ? arenas[static_cast<size_t>(t.Entry)].Take(t.Length + 1)
                                      : unused.get();
            if (DbiGetField(hCur, t.Number, pRecBuf.get(), into, &IsBlank) != DBIERR_NONE) {
                SetEngineReason(out.ReadError, "the engine delivered no further value");
                return false;
            }
            into[t.Length] = '\0';
            // Two fields taken by one coefficient: the later one wins.
            if (t.Entry >= 0) out.Data[t.Entry].Pointers[r] = into;
        }
    }
    return true;
}

}  // namespace

zrArcViewDBFReader::zrArcViewDBFReader(char* filename, CharStarArray fieldSelector)
    : NumRecords(0), Data(nullptr) {
    if (fieldSelector.Number < 2) {
        SetText(OpenError_, "no fields were asked for");
        return;
    }
    SetText(OpenError_, "the engine refused the table");
    hDBIDb hDb = nullptr;
    bool closing;
    try {
        closing = ReadTable(filename, fieldSelector, hDb,
                            Results{NumRecords, Data, OpenError_, ReadError_, Deleted_,
                                    LanguageDriver_, TextBlocks_});
    } catch (const std::bad_alloc&) {
        closing = hDb != nullptr;
        if (OpenError_[0] != '\0')
            SetText(OpenError_, "out of memory");
        else if (Data != nullptr)
            SetText(ReadError_, "out of memory");
    }
    if (closing) DbiCloseDatabase(&hDb);
    DbiExit();
}

zrArcViewDBFReader::~zrArcViewDBFReader() { ReleaseData(Data); }

void zrArcViewDBFReader::ReleaseTexts(int entry) {
    if (!Data || entry < 0 || static_cast<size_t>(entry) >= TextBlocks_.size()) return;
    delete[] Data[entry].Pointers;
    Data[entry].Pointers = nullptr;
    TextBlocks_[static_cast<size_t>(entry)].clear();
}

unsigned long zrArcViewDBFReader::GetNumDeleted() const {
    unsigned long n = 0;
    for (bool d : Deleted_) n += d ? 1 : 0;
    return n;
}

bool zrArcViewDBFReader::ReadTableInfo(const char* filename, zrDBFTableInfo& info) {
    info = zrDBFTableInfo{};
    char why[128] = "the engine refused the table";
    hDBIDb hDb = nullptr;
    bool described = false;
    try {
        if (hDBICur hCur = OpenTable(filename, hDb, why)) {
            CURProps props{};
            if (DbiGetCursorProps(hCur, &props) == DBIERR_NONE) {
                std::vector<FLDDesc> descs(props.iFields);
                if (DbiGetFieldDescs(hCur, descs.data()) == DBIERR_NONE &&
                    ReadDeletionFlags(hCur, info.Deleted)) {
                    info.VersionByte = props.iVersionByte;
                    info.LanguageDriver = props.iLangDriver;
                    info.StatedRecords = props.iStatedRecords;
                    info.HeaderLength = props.iHeaderLen;
                    info.RecordLength = props.iRecSize;
                    for (const FLDDesc& d : descs) {
                        zrDBFFieldInfo f{};
                        // The engine's names hold at most 11 characters.
                        std::memcpy(f.Name, d.szName, strnlen(d.szName, sizeof f.Name - 1));
                        f.Type = d.chNativeType;
                        f.Width = d.iLen;
                        f.Decimals = d.iUnits2;
                        info.Fields.push_back(f);
                    }
                    described = true;
                }
            }
            if (!described) SetText(why, "the engine did not describe the table");
        }
        if (!described) info.OpenError = why;
    } catch (const std::bad_alloc&) {
        info = zrDBFTableInfo{};
        info.OpenError = "out of memory";
        described = false;
    }
    if (hDb) DbiCloseDatabase(&hDb);
    DbiExit();
    return described;
}
