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

// Releases the texts in the tables of the first `entries` entries, then the
// entries, whose destructors release their tables (their Number is 0).
void ReleaseData(CharStarArray* data, int entries, unsigned long numRecords) {
    if (!data) return;
    for (int k = 0; k < entries; ++k) {
        if (!data[k].Pointers) continue;
        for (unsigned long r = 0; r < numRecords; ++r) delete[] data[k].Pointers[r];
    }
    delete[] data;
}

struct Results {
    unsigned long& NumRecords;
    CharStarArray*& Data;
    int& Entries;
    char (&OpenError)[128];  // empty once the table is open
    std::vector<bool>& Deleted;
    unsigned char& LanguageDriver;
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
    auto release = [count, entries](CharStarArray* d) { ReleaseData(d, entries, count); };
    std::unique_ptr<CharStarArray[], decltype(release)> data(new CharStarArray[entries], release);
    for (int k = 0; k < entries; ++k) data[k].Pointers = new char*[count]();
    out.NumRecords = count;
    out.Data = data.release();
    out.Entries = entries;

    // A field no coefficient takes is fetched into one buffer kept for them
    // all, so that only the texts kept are allocated.
    unsigned longest = 0;
    for (int i = 0; i < iFields; ++i) longest = std::max<unsigned>(longest, pFldDescs[i].iLen);
    auto unused = std::make_unique<char[]>(longest + 1);
    int IsBlank = 0;
    out.Deleted.assign(count, false);
    for (unsigned long r = 0; r < count; ++r) {
        RECProps props{};
        if (DbiGetNextRecord(hCur, dbiNOLOCK, pRecBuf.get(), &props) != DBIERR_NONE) return false;
        out.Deleted[r] = props.bDeleteFlag;
        for (int i = 0; i < iFields; ++i) {
            const unsigned iLen = pFldDescs[i].iLen;
            const int k = dataFields.Values[i];
            const bool kept = k >= 0 && k < entries;
            std::unique_ptr<char[]> text;
            char* into = unused.get();
            if (kept) {
                text = std::make_unique_for_overwrite<char[]>(iLen + 1);
                into = text.get();
            }
            if (DbiGetField(hCur, static_cast<unsigned short>(i + 1), pRecBuf.get(), into,
                            &IsBlank) != DBIERR_NONE)
                return false;
            into[iLen] = '\0';
            if (!kept) continue;
            delete[] out.Data[k].Pointers[r];
            out.Data[k].Pointers[r] = text.release();
        }
    }
    return true;
}

}  // namespace

zrArcViewDBFReader::zrArcViewDBFReader(char* filename, CharStarArray fieldSelector)
    : NumRecords(0), Data(nullptr), NumDataEntries_(0) {
    if (fieldSelector.Number < 2) {
        SetText(OpenError_, "no fields were asked for");
        return;
    }
    SetText(OpenError_, "the engine refused the table");
    hDBIDb hDb = nullptr;
    bool closing;
    try {
        closing = ReadTable(filename, fieldSelector, hDb,
                            Results{NumRecords, Data, NumDataEntries_, OpenError_, Deleted_,
                                    LanguageDriver_});
    } catch (const std::bad_alloc&) {
        closing = hDb != nullptr;
        if (OpenError_[0] != '\0') SetText(OpenError_, "out of memory");
    }
    if (closing) DbiCloseDatabase(&hDb);
    DbiExit();
}

zrArcViewDBFReader::~zrArcViewDBFReader() { ReleaseData(Data, NumDataEntries_, NumRecords); }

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
