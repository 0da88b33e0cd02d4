#include "picks.h"

#include <algorithm>

namespace zrimport {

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
        if (key.empty() || assigned(&std::pair<std::string, std::string>::second, coef)) continue;
        for (size_t row = 0; row < fields.size(); ++row) {
            if (taken[row] || NameKey(fields[row]) != key) continue;
            if (assigned(&std::pair<std::string, std::string>::first, fields[row])) continue;
            taken[row] = true;
            picks.push_back({row, coef});
            break;
        }
    }
    std::sort(picks.begin(), picks.end(),
              [](const FieldPick& a, const FieldPick& b) { return a.Row < b.Row; });
    return picks;
}

}  // namespace zrimport
