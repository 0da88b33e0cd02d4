#pragma once
// Field choices saved from one import and replayed on the next
// (--save-assignments FILE, --assignments FILE).
//
// The file is text, one line a coefficient, meant to be read and edited by
// hand:
//
//   # comment lines start with '#'
//   fields<TAB>NAME C 20 0; AREA N 12 2; POP N 10 0
//   fingerprint<TAB>fnv1a64:5c1f0e0e8c4f3b21
//   Population<TAB>POP<TAB>N<TAB>10<TAB>0
//
// A coefficient line gives the coefficient, the field it takes its values
// from, and that field's dBASE type, width and decimals when it was saved.
// `fields` lists the table's whole field list as saved and `fingerprint` is a
// hash of it (FNV-1a of the list), so a replay tells at once whether the
// table still has the same fields; both lines may be left out. Where no name
// holds a space, runs of spaces may stand for the tabs. Names are UTF-8.
// Coefficients that were left at "(none)" are named in a comment.
//
// On replay a choice fits when the table has a field of the saved name (case
// ignored) with the saved type and width; a field that is missing, retyped or
// of another width is a mismatch, and is not picked. A missing field for
// which exactly one field new to the table has the same type and width gets
// that field suggested as its rename. A change of decimals alone is a note.
#include <string>
#include <string_view>
#include <vector>

#include "picks.h"
#include "table.h"

namespace zrimport {

struct SavedChoice {
    std::string Coefficient;
    TableField Field;
};

struct SavedAssignments {
    std::vector<SavedChoice> Choices;
    bool HasFields = false;
    std::vector<TableField> Fields;  // the table's field list when saved
    std::string Fingerprint;         // empty when the file gives none
};

// "NAME C 20 0": a field as the file and the messages show it.
std::string FieldText(const TableField& field);

// The fingerprint of a field list: "fnv1a64:" and 16 hex digits.
std::string FieldListFingerprint(const std::vector<TableField>& fields);

// The file for the choices of one dialog: `rowChoices` holds the choice of
// each row (field) when OK was pressed, "(none)" or a coefficient. Where two
// fields chose one coefficient, the later field is saved, as it is the one
// whose values the reader keeps. Field names are UTF-8.
std::string AssignmentsText(const std::vector<TableField>& fields,
                            const std::vector<std::string>& coefficients,
                            const std::vector<std::string>& rowChoices);

// Reads a saved file; empty, or what is wrong with it ("line 4: ...").
std::string ParseAssignments(std::string_view text, SavedAssignments& saved);

struct ReplayResult {
    std::vector<FieldPick> Picks;         // the choices that fit, by row
    std::vector<std::string> Mismatches;  // one line each, naming the field
    std::vector<std::string> Notes;       // fitting choices worth a word
    bool SameFields = false;              // the fingerprint matches the table
};

// Lays the saved choices on a table's fields (names in UTF-8) for the
// coefficients of this import; a saved coefficient that is not among them
// is a mismatch too.
ReplayResult ReplayAssignments(const SavedAssignments& saved, const std::vector<TableField>& fields,
                               const std::vector<std::string>& coefficients);

}  // namespace zrimport
