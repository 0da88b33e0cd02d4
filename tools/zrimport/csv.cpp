/*
 * Builds CSV text in layers: a table from lines, a line from fields, with a single append routine
 * deciding the quoting for headers, rows and lone fields alike.
 */
#include "csv.h"

namespace zrimport {

namespace {

// Whether `text` holds a character that only a quoted field can hold. (One
// pass over the text: find_first_of looks up every character in the set.)
bool HasQuotedCharacter(std::string_view text) {
    for (char c : text)
        if (c == ',' || c == '"' || c == '\n' || c == '\r') return true;
    return false;
}

}  // namespace

void AppendCsvField(std::string& out, std::string_view text) {
    // The empty test comes first because front() and back() are undefined on an empty view; an
    // empty field adds nothing.
    const bool edgeSpace = !text.empty() && (text.front() == ' ' || text.front() == '\t' ||
                                             text.back() == ' ' || text.back() == '\t');
    if (!edgeSpace && !HasQuotedCharacter(text)) {
        out += text;
        return;
    }
    out += '"';
    for (char c : text) {
        // A quote goes out twice, so a"b becomes "a""b".
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

std::string CsvField(std::string_view text) {
    std::string field;
    AppendCsvField(field, text);
    return field;
}

std::string CsvLine(const std::vector<std::string>& fields) {
    std::string line;
    for (size_t i = 0; i < fields.size(); ++i) {
        // No fields at all still give a bare line end.
        if (i > 0) line += ',';
        AppendCsvField(line, fields[i]);
    }
    return line + "\n";
}

std::string CsvText(const CsvTable& table) {
    std::string text = CsvLine(table.Columns);
    for (const std::vector<std::string>& row : table.Rows) {
        if (row.size() >= table.Columns.size()) {
            text += CsvLine(row);
        } else {
            // Pads a copy, as the table is const: one field x under three columns gives x,, and
            // the line end.
            std::vector<std::string> padded = row;
            padded.resize(table.Columns.size());
            text += CsvLine(padded);
        }
    }
    return text;
}

}  // namespace zrimport
