#pragma once
// Choices put into the field matching dialog before it is answered: the
// coefficients that share a field's name (--match-names) and those replayed
// from a saved file (--assignments). The dialog's user picks them in the
// grid as a person would, so a person on screen sees them and may change
// them; --assign choices come after and win.
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zrimport {

// A coefficient to pick in a row of the dialog's grid (the table's field
// with that index, counted from 0).
struct FieldPick {
    size_t Row = 0;
    std::string Coefficient;
    bool operator==(const FieldPick&) const = default;
};

// The form two names are compared in: ASCII letters in lower case, spaces
// and underscores left out ("Land_Use", "land use" and "LANDUSE" meet).
std::string NameKey(std::string_view name);

// The picks of --match-names: each coefficient goes to the first field whose
// name has its key. A field or a coefficient named by an --assign
// (field, coefficient) is left to it, and each field gets one coefficient
// (the first in the list).
std::vector<FieldPick> MatchNames(
    const std::vector<std::string>& fields, const std::vector<std::string>& coefficients,
    const std::vector<std::pair<std::string, std::string>>& assignments);

}  // namespace zrimport
