#pragma once
// The attribute values of an import: the library's attribute reader runs its
// field matching dialog, which a scripted user answers with the --assign
// choices; the values come back per physical record of the table.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli.h"
#include "encoding.h"
#include "picks.h"
#include "table.h"
#include "textcolumn.h"

namespace zrimport {

// What dBASE writers store for "no value": a numeric field (N, F) of only
// '*' (the number did not fit its width) or blanks, a date field (D) of
// zeros or blanks. Such values are written empty, so that no marker is
// taken for data or for a number to colour by.
enum class EmptyMarker { None, Overflow, ZeroDate };
// `value` as stored in a field of `fieldType`, padding trimmed.
EmptyMarker EmptyMarkerOf(char fieldType, std::string_view value);

// The markers found in the values of one coefficient.
struct MarkerCount {
    std::string Field;  // the table field the values came from
    unsigned long Overflowed = 0;
    unsigned long ZeroDates = 0;
    std::string Example;  // the first marker as stored, e.g. "*****"
};

// Values per coefficient and physical record, trimmed of dBASE's padding and
// still in the table's code page; empty where the table gave nothing.
struct Values {
    std::vector<std::string> Coefficients;
    unsigned long Records = 0;     // physical records, deleted ones included
    std::vector<TextColumn> Text;  // [coefficient][physical record]
    std::vector<bool> Deleted;     // per physical record
    bool Read = false;
    unsigned long Delivered = 0;          // records the library's reader delivered
    unsigned long Assigned = 0;           // coefficients chosen in the dialog when OK was pressed
    std::vector<std::string> RowChoices;  // each field's choice when OK was pressed; empty: no OK
    std::vector<TableField> Fields;       // the table's fields, names in UTF-8
    std::vector<std::string>
        CoefficientFields;             // per coefficient: the field it was matched to, or ""
    std::vector<MarkerCount> Markers;  // per coefficient with markers, written empty

    // The value, or none for an unknown coefficient or a record out of range.
    std::optional<std::string_view> Get(const std::string& coef, unsigned long record) const;
    bool IsDeleted(unsigned long record) const {
        return record < Deleted.size() && Deleted[record];
    }
    unsigned long DeletedCount() const;
};

// Runs the attribute reader on o.Table with the dialog answered: `picks`
// are made in the dialog's grid first (before a person sees it), then the
// --assign choices. `table` is the table's own header, whose deletion flags
// place the delivered records; `converter` turns the field names of a
// message into UTF-8. The values stay in the table's code page.
Outcome ReadAttributes(const ImportOptions& o, const TableHeader& table,
                       const TextConverter& converter, const std::vector<FieldPick>& picks,
                       Values& values);

// "POP: 3 values overflowed (*****), written empty", one line per field.
std::vector<std::string> MarkerLines(const Values& values);

// Places delivered records on physical records: the identity when every
// physical record was delivered, else the live records in file order.
// Empty when the counts fit neither.
std::vector<unsigned long> PhysicalRecords(unsigned long delivered,
                                           const std::vector<bool>& deleted);

}  // namespace zrimport
