#pragma once
// CSV text of the attribute values: one header line, one line per row,
// fields separated by commas and lines ended by "\n". Texts go in as UTF-8
// and come out unchanged, quoted where a reader would otherwise split or
// trim them.
#include <string>
#include <string_view>
#include <vector>

namespace zrimport {

// A table to write: column titles and rows of field texts.
struct CsvTable {
    std::vector<std::string> Columns;
    std::vector<std::vector<std::string>> Rows;  // shorter rows end with empty fields
};

// One field: as it stands, or in double quotes with its quotes doubled when
// it holds a comma, a quote, a line end, or starts or ends with a space or tab.
std::string CsvField(std::string_view text);

// The same appended to `out`.
void AppendCsvField(std::string& out, std::string_view text);

// One line of fields, with its "\n".
std::string CsvLine(const std::vector<std::string>& fields);

// The whole text: the column line, then every row padded to as many fields as
// there are columns (a longer row keeps all its fields).
std::string CsvText(const CsvTable& table);

}  // namespace zrimport
