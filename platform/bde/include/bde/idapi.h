#pragma once
/// @file
/// The database engine stand-in: the engine calls the attribute reader makes, over a reader of
/// dBASE tables (level III and its successors IV, 5, FoxPro and Visual FoxPro that keep the same
/// 32-byte field descriptors).
///
/// Choices of this stand-in:
/// - One engine per process, used from one thread (the application's UI thread); no locking.
/// - DbiInitFn accepts interface version 300 only and refuses a second start before DbiExit
///   (DBIERR_MULTIPLEINIT); DbiExit closes every database and cursor still open.
/// - Only the standard database is offered: DbiOpenDatabase takes no database name (null or
///   empty) and the type null, "" or "STANDARD"; tables are then named by their file paths.
/// - DbiOpenTable finds the table by its file name, as given or with ".dbf" / ".DBF" appended.
///   The table type is null or "DBASE" (any case). Tables open read-only, with no translation
///   (xltNONE) and no index; anything else is refused with DBIERR_NOTSUPPORTED. The share
///   mode is accepted but not enforced.
/// - DbiOpenTable checks the header and counts the records in one pass over the file; afterwards
///   a cursor reads the records from the file one block of whole records (about 1 MiB) at a
///   time, so that its memory stays near a block whatever the table's size. A file whose size or
///   modification time is no longer what it was at opening has changed: DbiGetNextRecord fails
///   with DBIERR_CORRUPTTABLE ("the table's file changed while it was open") for every record
///   not yet read into the cursor's block, never delivering a record of the changed file.
/// - Values are the stored bytes: DbiGetField copies exactly iLen bytes of the field out of the
///   record buffer and puts a NUL at index iLen, so the destination must hold iLen + 1 bytes.
///   A field is blank when all its bytes are spaces.
/// - Deleted records (flag byte '*') are delivered and counted like the others, in file order,
///   as the real engine does with soft deletes on: RECProps says which are deleted and where
///   each lies in the file, so the nth record delivered is always the nth record of the file.
/// - Damaged tables. A table fails to open (DBIERR_CORRUPTTABLE) only when its header is
///   inconsistent: the file is shorter than its 32-byte prefix or than its header length; the
///   header length cuts a field descriptor short; or the record length differs from 1 + the sum
///   of the field widths. What other readers of the format accept opens: the descriptors end at
///   the 0x0D terminator or at the header length, whichever comes first; any version byte is
///   read with the 32-byte descriptors of dBASE III; a field of width 0 has an empty value. A
///   table opens with the whole records the file really holds: no more than the header's count,
///   no partial last record, and none from a record that starts with the 0x1A end mark on.
/// - DbiGetErrorInfo gives the last failed call's result and a short English reason, for
///   example why a table was refused ("record length is not 1 + the field widths").
/// - Character fields wider than 255 keep the high byte of their width in the decimals byte,
///   as FoxPro and Clipper write them.
/// - Handles are numbers that are never reused, so a closed handle stays invalid. Every call
///   made before DbiInitFn, or with a handle that is not open, returns a non-zero result.
/// - DBIEnv is only declared: the engine takes no settings; pass null.
/// - The result codes are this stand-in's own (DBIERR_* below); 0 is success.
/// - DbiGetCursorProps takes the record's address, as the engine's callers pass it; a form
///   taking a reference is provided too.
/// - The isBlank flag of DbiGetField is an int, the platform's BOOL.
#include <cstddef>
#include <string>
#include <vector>

#include "zrbde_export.h"

namespace zrbde {
struct DatabaseObject;
struct CursorObject;
}  // namespace zrbde

/// Handle of an open database.
using hDBIDb = zrbde::DatabaseObject*;
/// Handle of an open table (a cursor over its records).
using hDBICur = zrbde::CursorObject*;
/// Result of an engine call: DBIERR_NONE or an error code.
using DBIResult = unsigned short;

struct DBIEnv;

/// The call succeeded.
constexpr DBIResult DBIERR_NONE = 0;
constexpr DBIResult DBIERR_NOTINITIALIZED = 1;  ///< DbiInitFn not called, or DbiExit since
constexpr DBIResult DBIERR_MULTIPLEINIT = 2;    ///< DbiInitFn while the engine runs
constexpr DBIResult DBIERR_INVALIDHNDL = 3;     ///< a handle that is not open
constexpr DBIResult DBIERR_INVALIDPARAM = 4;    ///< a null or out-of-range argument
constexpr DBIResult DBIERR_OUTOFRANGE = 5;      ///< field number not in 1..iFields
constexpr DBIResult DBIERR_NOSUCHTABLE = 6;     ///< no readable file under that name
constexpr DBIResult DBIERR_UNKNOWNTBLTYPE = 7;  ///< table type other than "DBASE"
constexpr DBIResult DBIERR_NOTSUPPORTED = 8;    ///< writing, translation, indexes, locks, names
constexpr DBIResult DBIERR_CORRUPTTABLE = 9;    ///< a header not to trust, or a file changed since
constexpr DBIResult DBIERR_EOF = 10;            ///< no further record
constexpr DBIResult DBIERR_NOMEMORY = 11;       ///< the table does not fit in memory
constexpr DBIResult DBIERR_TESTFAULT = 12;      ///< failure requested through zrbde::SetFault

/// The interface version DbiInitFn accepts.
constexpr unsigned short DBIINTFVER = 300;
/// Longest name the engine's records hold, without the terminating NUL.
constexpr int DBIMAXNAMELEN = 31;

/// Open for reading and writing or for reading only; only reading is offered.
enum DBIOpenMode { dbiREADWRITE = 0, dbiREADONLY = 1 };
/// Shared or exclusive opening; accepted, not enforced.
enum DBIShareMode { dbiOPENSHARED = 0, dbiOPENEXCL = 1 };
/// Character translation of records or fields; only xltNONE is offered.
enum XLTMode { xltNONE = 0, xltRECORD = 1, xltFIELD = 2 };
/// Record locks; only dbiNOLOCK is offered.
enum DBILockType { dbiNOLOCK = 0, dbiWRITELOCK = 1, dbiREADLOCK = 2 };

/// Logical field kinds, from the dBASE type letter (FLDDesc::chNativeType).
constexpr unsigned short fldUNKNOWN = 0;
constexpr unsigned short fldZSTRING = 1;  ///< C
constexpr unsigned short fldDATE = 2;     ///< D
constexpr unsigned short fldBLOB = 3;     ///< M, B, G, P (a block number is stored)
constexpr unsigned short fldBOOL = 4;     ///< L
constexpr unsigned short fldINT32 = 6;    ///< I (Visual FoxPro, 4 binary bytes)
constexpr unsigned short fldFLOAT = 7;    ///< F
constexpr unsigned short fldBCD = 8;      ///< N

/// What DbiGetCursorProps tells about an open table.
struct CURProps {
    char szTableType[DBIMAXNAMELEN + 1];  ///< "DBASE"
    /// Number of fields.
    unsigned short iFields;
    unsigned short iRecSize;     ///< bytes of one stored record, flag byte included
    unsigned short iRecBufSize;  ///< bytes the caller allocates for DbiGetNextRecord
    unsigned short iIndexes;     ///< always 0
    unsigned char iVersionByte;  ///< first byte of the file
    short iTblLevel;             ///< low three bits of the version byte (3 or 5 for dBASE), or 30
                                 ///< for Visual FoxPro
    /// dbiREADONLY.
    DBIOpenMode eOpenMode;
    /// The share mode the table was opened with.
    DBIShareMode eShareMode;
    /// xltNONE.
    XLTMode exltMode;
    /// Whether the table was opened for forward reading only.
    bool bUniDirectional;
    /// Byte 29 of the header: the language driver (code page) the table is marked with, 0 when
    /// unmarked.
    unsigned char iLangDriver;
    /// The record count the header states, which may exceed the records the file holds.
    unsigned long iStatedRecords;
    /// The header's length: the file offset of the first record.
    unsigned short iHeaderLen;
};

/// The description of one field, as DbiGetFieldDescs gives it.
struct FLDDesc {
    unsigned short iFldNum;          ///< 1-based
    char szName[DBIMAXNAMELEN + 1];  ///< as stored, up to its first NUL (at most 11 characters)
    unsigned short iFldType;         ///< fld* above
    unsigned short iSubType;         ///< always 0
    unsigned short iUnits1;          ///< width as stored
    unsigned short iUnits2;          ///< decimal count as stored (0 for wide C fields)
    unsigned short iOffset;          ///< offset of the field in the record buffer
    unsigned short iLen;             ///< bytes DbiGetField delivers: the width
    char chNativeType;               ///< dBASE type letter
};

/// What DbiGetNextRecord tells about the record it delivered.
struct RECProps {
    unsigned long iSeqNum;     ///< 1-based among delivered records (every record is delivered)
    unsigned long iPhyRecNum;  ///< 1-based position in the file
    bool bDeleteFlag;          ///< the record is flagged deleted ('*')
};

/// Longest error text of DBIErrInfo, without the terminating NUL.
constexpr int DBIMAXMSGLEN = 127;

/// Why the last engine call failed.
struct DBIErrInfo {
    DBIResult iError;                  ///< the last call's result: 0 when it succeeded
    char szErrCode[DBIMAXMSGLEN + 1];  ///< why it failed, in short English; empty after success
};

/// Starts the engine; iVer must be DBIINTFVER, pEnv is not used.
ZRBDE_EXPORT DBIResult DbiInitFn(unsigned short iVer, DBIEnv* pEnv);
/// Stops the engine, closing every database and cursor still open.
ZRBDE_EXPORT DBIResult DbiExit();

/// Opens the standard database, in which tables are named by their file paths.
ZRBDE_EXPORT DBIResult DbiOpenDatabase(const char* pszDbName, const char* pszDbType,
                                       DBIOpenMode eOpenMode, DBIShareMode eShareMode,
                                       const char* pszPassword, unsigned short iOptFlds,
                                       FLDDesc* pOptFldDesc, void* pOptParams, hDBIDb* phDb);
/// Closes the database with its cursors and sets *phDb to null.
ZRBDE_EXPORT DBIResult DbiCloseDatabase(hDBIDb* phDb);

/// Opens the dBASE table in the file pszTableName (".dbf" or ".DBF" may be left off) read-only and
/// counts its records.
ZRBDE_EXPORT DBIResult DbiOpenTable(hDBIDb hDb, const char* pszTableName, const char* pszDriverType,
                                    const char* pszIndexName, const char* pszIndexTagName,
                                    unsigned short iIndexId, DBIOpenMode eOpenMode,
                                    DBIShareMode eShareMode, XLTMode exltMode, bool bUniDirectional,
                                    void* pOptParams, hDBICur* phCursor);
/// Closes one cursor and sets *phCursor to null.
ZRBDE_EXPORT DBIResult DbiCloseCursor(hDBICur* phCursor);

/// Fills *pCurProps with the open table's properties.
ZRBDE_EXPORT DBIResult DbiGetCursorProps(hDBICur hCursor, CURProps* pCurProps);
/// The same, filling a reference.
inline DBIResult DbiGetCursorProps(hDBICur hCursor, CURProps& curProps) {
    return DbiGetCursorProps(hCursor, &curProps);
}
/// Fills iFields descriptors, in field order.
ZRBDE_EXPORT DBIResult DbiGetFieldDescs(hDBICur hCursor, FLDDesc* pFldDescs);
/// Moves the cursor before the first record.
ZRBDE_EXPORT DBIResult DbiSetToBegin(hDBICur hCursor);
/// The number of records that can be delivered: those wholly in the file, deleted ones included.
ZRBDE_EXPORT DBIResult DbiGetRecordCount(hDBICur hCursor, unsigned long* piRecCount);
/// Copies the next record, flag byte first, into pRecBuf (iRecBufSize bytes); with pRecBuf null
/// the cursor only moves. DBIERR_EOF after the last record; DBIERR_CORRUPTTABLE when the file
/// changed since opening and the record is no longer there as it was.
ZRBDE_EXPORT DBIResult DbiGetNextRecord(hDBICur hCursor, DBILockType eLock, void* pRecBuf,
                                        RECProps* pRecProps);
/// Copies field iField (1-based) of the record in pRecBuf into pDest and puts a NUL after it.
/// pDest and pbBlank may be null.
ZRBDE_EXPORT DBIResult DbiGetField(hDBICur hCursor, unsigned short iField, const void* pRecBuf,
                                   void* pDest, int* pbBlank);

/// The last engine call's result and, when it failed, why (bFull is accepted and ignored).
/// Calls of DbiGetErrorInfo itself leave what it reports unchanged.
ZRBDE_EXPORT DBIResult DbiGetErrorInfo(bool bFull, DBIErrInfo* pInfo);

/// Seams for tests: what the engine holds, which calls it saw, and failures on request.
namespace zrbde {

/// What the engine holds open.
struct EngineState {
    /// Whether DbiInitFn ran and DbiExit did not since.
    bool Initialised;
    /// Number of open databases.
    int OpenDatabases;
    /// Number of open cursors.
    int OpenCursors;
    /// Databases and cursors open together.
    int OpenHandles() const { return OpenDatabases + OpenCursors; }
};
/// What the engine holds open now.
ZRBDE_EXPORT EngineState GetEngineState();

/// The engine calls, as the trace and the faults name them.
enum class Call {
    InitFn,
    Exit,
    OpenDatabase,
    CloseDatabase,
    OpenTable,
    CloseCursor,
    GetCursorProps,
    GetFieldDescs,
    SetToBegin,
    GetRecordCount,
    GetNextRecord,
    GetField,
};
ZRBDE_EXPORT const char* CallName(Call which);  ///< "DbiInitFn", ...

/// One call the engine saw.
struct TraceEntry {
    /// The call.
    Call Which;
    /// What it returned.
    DBIResult Result;
};
/// Recording starts empty and runs until StopTrace; the entries stay readable after it.
ZRBDE_EXPORT void StartTrace();
/// Stops recording; the entries stay readable.
ZRBDE_EXPORT void StopTrace();
/// The calls recorded, oldest first.
ZRBDE_EXPORT std::vector<TraceEntry> GetTrace();
/// The trace as call names joined by spaces, a failed call followed by "!<code>".
ZRBDE_EXPORT std::string GetTraceText();

/// The nth call of `which` from now on (1 = the next one) fails with DBIERR_TESTFAULT and does
/// nothing else. Faults outlive DbiExit, so one can be set for DbiInitFn; ClearFaults drops
/// those that have not fired.
ZRBDE_EXPORT void SetFault(Call which, unsigned long nth);
/// Drops the faults that have not fired yet.
ZRBDE_EXPORT void ClearFaults();

}  // namespace zrbde
