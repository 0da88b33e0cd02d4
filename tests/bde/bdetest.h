#pragma once
// Shared helpers of the engine tests: a session over one table and reading it whole.
#include <bde/idapi.h>

#include <string>
#include <vector>

namespace bdetest {

using Rows = std::vector<std::vector<std::string>>;

// Starts the engine and opens one table as the attribute reader does; shuts the engine down
// when it goes, so a failing test leaves nothing open for the next.
class Session {
  public:
    explicit Session(const std::string& table) {
        InitResult = DbiInitFn(DBIINTFVER, nullptr);
        DbResult = DbiOpenDatabase(nullptr, nullptr, dbiREADONLY, dbiOPENSHARED, nullptr, 0,
                                   nullptr, nullptr, &Db);
        TableResult = DbiOpenTable(Db, table.c_str(), "DBASE", nullptr, nullptr, 0, dbiREADONLY,
                                   dbiOPENSHARED, xltNONE, false, nullptr, &Cur);
    }
    ~Session() {
        if (zrbde::GetEngineState().Initialised) DbiExit();
    }
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    bool Opened() const {
        return InitResult == DBIERR_NONE && DbResult == DBIERR_NONE && TableResult == DBIERR_NONE;
    }

    DBIResult InitResult, DbResult, TableResult;
    hDBIDb Db = nullptr;
    hDBICur Cur = nullptr;
};

inline std::vector<FLDDesc> Fields(hDBICur cur) {
    CURProps props{};
    if (DbiGetCursorProps(cur, &props) != DBIERR_NONE) return {};
    std::vector<FLDDesc> fields(props.iFields);
    if (DbiGetFieldDescs(cur, fields.data()) != DBIERR_NONE) return {};
    return fields;
}

// Every field of every record from the start, as DbiGetField delivers it (iLen bytes).
inline Rows ReadAll(hDBICur cur) {
    Rows rows;
    CURProps props{};
    if (DbiGetCursorProps(cur, &props) != DBIERR_NONE) return rows;
    const std::vector<FLDDesc> fields = Fields(cur);
    std::vector<char> record(props.iRecBufSize);
    if (DbiSetToBegin(cur) != DBIERR_NONE) return rows;
    while (DbiGetNextRecord(cur, dbiNOLOCK, record.data(), nullptr) == DBIERR_NONE) {
        std::vector<std::string> row;
        for (const FLDDesc& f : fields) {
            std::string value(f.iLen + 1u, '#');
            int blank = 0;
            if (DbiGetField(cur, f.iFldNum, record.data(), value.data(), &blank) != DBIERR_NONE)
                return rows;
            value.resize(f.iLen);
            row.push_back(value);
        }
        rows.push_back(row);
    }
    return rows;
}

}  // namespace bdetest
