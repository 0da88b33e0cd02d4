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

#include <win/win32.h>

namespace zrimport {

// The choice each row of the field matching dialog's grid shows, row 1 first.
std::vector<std::string> GridChoices(HWND grid);

// Picks each coefficient in its row of the grid as a person does: opens the
// row's list and chooses the item. Returns the coefficients that the row's
// list did not offer, or whose row the grid does not have.
std::vector<std::string> PickInGrid(HWND grid, const std::vector<FieldPick>& picks);

// While alive, notes the grid's choices each time OK is pressed in the
// dialog (window subclassing, as a Windows program watches a dialog it did
// not write): what the choices were when the dialog closed with OK, also when
// a person answered it. One watch at a time.
class OkWatch {
  public:
    OkWatch(HWND dialog, HWND grid);
    ~OkWatch();
    OkWatch(const OkWatch&) = delete;
    OkWatch& operator=(const OkWatch&) = delete;

    // The grid's choices at the last OK; empty before one.
    const std::vector<std::string>& Choices() const { return Choices_; }

  private:
    static LRESULT Proc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam);
    HWND Dialog_;
    HWND Grid_;
    WNDPROC Previous_ = nullptr;
    std::vector<std::string> Choices_;
};

}  // namespace zrimport
