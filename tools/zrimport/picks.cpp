/*
 * Matches field names to coefficient names, enters the matches in a dialog's grid as a user would,
 * and records what the grid holds when OK is pressed. MatchNames yields picks with rows counted
 * from 0, which PickInGrid turns into the grid's rows counted from 1. OkWatch hooks the dialog's
 * window procedure and finds itself through the global Watching, so one watch works at a time.
 */
#include "picks.h"

#include <algorithm>

#include <gridkit/gridkit.h>
#include <usersim/grid.h>

namespace zrimport {

// "Leaf_Area Index" and "leafareaindex" give the same key. Only A to Z are lowered, whatever the
// locale.
std::string NameKey(std::string_view name) {
    std::string key;
    for (char c : name) {
        if (c == ' ' || c == '_') continue;
        key += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }
    return key;
}

std::vector<FieldPick> MatchNames(
    const std::vector<std::string>& fields, const std::vector<std::string>& coefficients,
    const std::vector<std::pair<std::string, std::string>>& assignments) {
    auto assigned = [&](auto member, const std::string& name) {
        return std::any_of(assignments.begin(), assignments.end(),
                           [&](const auto& a) { return a.*member == name; });
    };
    std::vector<FieldPick> picks;
    std::vector<bool> taken(fields.size(), false);
    for (const std::string& coef : coefficients) {
        const std::string key = NameKey(coef);
        // A name of only blanks and underscores has an empty key and would match any blank field.
        // Assignments are compared by exact name, not by key.
        if (key.empty() || assigned(&std::pair<std::string, std::string>::second, coef)) continue;
        for (size_t row = 0; row < fields.size(); ++row) {
            if (taken[row] || NameKey(fields[row]) != key) continue;
            if (assigned(&std::pair<std::string, std::string>::first, fields[row])) continue;
            // Each row is used once, so of two coefficients with the same key the first takes the
            // first free row.
            taken[row] = true;
            picks.push_back({row, coef});
            break;
        }
    }
    std::sort(picks.begin(), picks.end(),
              [](const FieldPick& a, const FieldPick& b) { return a.Row < b.Row; });
    return picks;
}

namespace {

constexpr long kChoiceColumn = 1;
OkWatch* Watching = nullptr;

std::string CellText(HWND grid, long col, long row) {
    char text[256] = {};
    SSGetData(grid, col, row, text);
    return text;
}

}  // namespace

std::vector<std::string> GridChoices(HWND grid) {
    std::vector<std::string> choices;
    const long rows = SSGetMaxRows(grid);
    for (long r = 1; r <= rows; ++r) choices.push_back(CellText(grid, kChoiceColumn, r));
    return choices;
}

std::vector<std::string> PickInGrid(HWND grid, const std::vector<FieldPick>& picks) {
    std::vector<std::string> refused;
    usersim::GridUser user(grid);
    const long rows = SSGetMaxRows(grid);
    for (const FieldPick& pick : picks) {
        // A row beyond the grid's end is reported as refused and not tried.
        const long row = static_cast<long>(pick.Row) + 1;
        if (row > rows || !user.PickListItem(kChoiceColumn, row, pick.Coefficient.c_str()))
            refused.push_back(pick.Coefficient);
    }
    return refused;
}

OkWatch::OkWatch(HWND dialog, HWND grid) : Dialog_(dialog), Grid_(grid) {
    // A second watch does nothing, and its destructor leaves the first one alone.
    if (Watching || !IsWindow(dialog)) return;
    Watching = this;
    Previous_ = reinterpret_cast<WNDPROC>(
        SetWindowLongPtr(dialog, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&OkWatch::Proc)));
}

OkWatch::~OkWatch() {
    if (Watching != this) return;
    // The old procedure is put back only while ours is still the current one; otherwise a hook set
    // later would be cut off.
    if (IsWindow(Dialog_) &&
        GetWindowLongPtr(Dialog_, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&OkWatch::Proc))
        SetWindowLongPtr(Dialog_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Previous_));
    Watching = nullptr;
}

LRESULT OkWatch::Proc(HWND hWnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    OkWatch* watch = Watching;
    if (!watch || hWnd != watch->Dialog_) return DefWindowProc(hWnd, msg, wParam, lParam);
    // Read before the dialog handles OK, since that may close it and destroy the grid.
    if (msg == WM_COMMAND && LOWORD(wParam) == IDOK) watch->Choices_ = GridChoices(watch->Grid_);
    return CallWindowProc(watch->Previous_, hWnd, msg, wParam, lParam);
}

}  // namespace zrimport
