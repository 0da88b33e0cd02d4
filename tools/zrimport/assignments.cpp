/*
 * Turns field choices into an editable text and back, and checks them against the fields a table
 * has now. AssignmentsText writes the text, ParseAssignments reads it into a SavedAssignments, and
 * ReplayAssignments sorts the saved choices into picks, mismatches and notes. The functions keep
 * no state between calls and open no files; problems go back to the caller as strings. FieldText
 * gives the one spelling of a field that the saved list, the fingerprint and the messages share,
 * so a change to it reaches all three.
 */
#include "assignments.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <sstream>

#include "cli.h"

namespace zrimport {
namespace {

// Changes ASCII letters only and leaves the bytes of other UTF-8 characters alone, so names that
// differ in the case of an accented letter stay different.
std::string Upper(std::string_view s) {
    std::string u(s);
    for (char& c : u)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return u;
}

std::string Trim(std::string_view s) {
    const size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string_view::npos) return "";
    const size_t e = s.find_last_not_of(" \t\r");
    return std::string(s.substr(b, e - b + 1));
}

// The columns of a line: split at tabs, or at runs of spaces when the line
// has no tab.
std::vector<std::string> Columns(const std::string& line) {
    std::vector<std::string> columns;
    const bool tabs = line.find('\t') != std::string::npos;
    std::string item;
    std::istringstream in(line);
    // Empty columns between tabs are kept, so the column count still shows a missing value; a tab
    // at the very end adds no column.
    if (tabs) {
        while (std::getline(in, item, '\t')) columns.push_back(Trim(item));
    } else {
        while (in >> item) columns.push_back(item);
    }
    return columns;
}

// At most three digits are taken, so the sum cannot overflow; "255" passes and "256" fails. On
// failure `value` may already have been changed.
bool ParseCount(const std::string& text, int& value) {
    if (text.empty() || text.size() > 3) return false;
    value = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        value = value * 10 + (c - '0');
    }
    return value <= 255;
}

// "TYPE WIDTH DECIMALS" into a field; false when they are not that.
bool ParseShape(const std::string& type, const std::string& width, const std::string& decimals,
                TableField& field) {
    if (type.size() != 1) return false;
    field.Type = type[0];
    return ParseCount(width, field.Width) && ParseCount(decimals, field.Decimals);
}

// Blank items are skipped, so a trailing ";" does no harm. On false, the fields before the bad
// item are already in `fields`.
bool ParseFieldList(const std::string& text, std::vector<TableField>& fields) {
    std::istringstream in(text);
    std::string item;
    while (std::getline(in, item, ';')) {
        std::istringstream words(item);
        std::vector<std::string> w;
        for (std::string x; words >> x;) w.push_back(x);
        if (w.empty()) continue;
        // A name needs at least one word before the three of the shape; the check also keeps the
        // subtractions below from wrapping around.
        if (w.size() < 4) return false;
        TableField f;
        // A name may hold spaces: the last three words are its shape.
        if (!ParseShape(w[w.size() - 3], w[w.size() - 2], w[w.size() - 1], f)) return false;
        // "LAND USE C 20 0" has five words, so k takes 0 and 1 and the name becomes "LAND USE"; a
        // run of spaces inside a name comes back as one.
        for (size_t k = 0; k + 3 < w.size(); ++k) f.Name += (k ? " " : "") + w[k];
        fields.push_back(f);
    }
    return true;
}

// Decimals are left out, as ReplayAssignments treats a change of them as a note and not a
// mismatch.
bool SameShape(const TableField& a, const TableField& b) {
    return a.Type == b.Type && a.Width == b.Width;
}

}  // namespace

std::string FieldText(const TableField& field) {
    return field.Name + " " + field.Type + " " + std::to_string(field.Width) + " " +
           std::to_string(field.Decimals);
}

// Order, names, types, widths and decimals all enter the hash, so swapping two fields changes it.
// A saved fingerprint matches only while this text form stays the same.
std::string FieldListFingerprint(const std::vector<TableField>& fields) {
    std::uint64_t hash = 0xcbf29ce484222325ull;
    for (const TableField& f : fields) {
        // The bytes are taken as unsigned: a negative char from a UTF-8 name would be
        // sign-extended and flip the upper bits of the hash too.
        for (unsigned char c : FieldText(f) + "\n") {
            hash ^= c;
            hash *= 0x100000001b3ull;
        }
    }
    // Sixteen digits, padded with zeros, and the closing NUL.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return std::string("fnv1a64:") + hex;
}

std::string AssignmentsText(const std::vector<TableField>& fields,
                            const std::vector<std::string>& coefficients,
                            const std::vector<std::string>& rowChoices) {
    std::string text =
        "# zrimport field assignments: zrimport import --assignments FILE replays them.\n"
        "# One line a coefficient, columns separated by tabs:\n"
        "#   coefficient  field  type  width  decimals\n"
        "# type, width and decimals are the field's when saved; a replay reports a field\n"
        "# that is missing or has changed. \"fields\" is the table's field list when saved,\n"
        "# \"fingerprint\" a hash of it. Lines starting with # are comments.\n";
    std::string list;
    for (const TableField& f : fields) list += (list.empty() ? "" : "; ") + FieldText(f);
    text += "fields\t" + list + "\n";
    text += "fingerprint\t" + FieldListFingerprint(fields) + "\n";
    std::string unassigned;
    for (const std::string& coef : coefficients) {
        long row = -1;
        // The loop runs on after a match, which is what lets the later row win; -1 is left when no
        // row chose the coefficient.
        for (size_t r = 0; r < rowChoices.size() && r < fields.size(); ++r)
            if (rowChoices[r] == coef) row = static_cast<long>(r);
        if (row < 0) {
            unassigned += (unassigned.empty() ? "" : ", ") + coef;
            continue;
        }
        const TableField& f = fields[static_cast<size_t>(row)];
        // ParseAssignments reads these five columns by position, so both must keep the same order.
        text += coef + "\t" + f.Name + "\t" + f.Type + "\t" + std::to_string(f.Width) + "\t" +
                std::to_string(f.Decimals) + "\n";
    }
    if (!unassigned.empty()) text += "# not assigned: " + unassigned + "\n";
    return text;
}

// `saved` is cleared first and filled line by line, so after an error it holds the lines before
// the bad one; use it only when the returned text is empty.
std::string ParseAssignments(std::string_view text, SavedAssignments& saved) {
    saved = SavedAssignments{};
    std::istringstream in{std::string(text)};
    std::string line;
    // Comments and blank lines are counted too, so the number in a message is the one an editor
    // shows.
    for (int number = 1; std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#') continue;
        const std::string where = "line " + std::to_string(number) + ": ";
        std::vector<std::string> c = Columns(line);
        // A keyword line has two columns (with tabs) or is not a choice's five.
        const bool keyword = line.find('\t') != std::string::npos ? c.size() == 2 : c.size() != 5;
        if (keyword && c[0] == "fields") {
            // The list is cut from the whole line, past the six letters of "fields", because
            // splitting at spaces has broken it into many columns.
            const std::string rest = Trim(std::string_view(trimmed).substr(6));
            if (!ParseFieldList(rest, saved.Fields))
                return where + "the field list takes NAME TYPE WIDTH DECIMALS; ..., not '" + rest +
                       "'";
            saved.HasFields = true;
            continue;
        }
        // Without tabs, `keyword` only rules out five columns, so the count of two is checked
        // again before c[1] is read.
        if (keyword && c[0] == "fingerprint" && c.size() == 2) {
            saved.Fingerprint = c[1];
            continue;
        }
        if (c.size() != 5)
            return where + "expected coefficient, field, type, width and decimals, found " +
                   std::to_string(c.size()) + " column" + (c.size() == 1 ? "" : "s");
        SavedChoice choice;
        choice.Coefficient = c[0];
        choice.Field.Name = c[1];
        if (choice.Coefficient.empty() || choice.Field.Name.empty())
            return where + "an empty coefficient or field name";
        if (!ParseShape(c[2], c[3], c[4], choice.Field))
            return where +
                   "type, width and decimals are a letter and two numbers up to 255, not '" + c[2] +
                   " " + c[3] + " " + c[4] + "'";
        for (const SavedChoice& other : saved.Choices)
            if (other.Coefficient == choice.Coefficient)
                return where + "coefficient '" + choice.Coefficient + "' given twice";
        saved.Choices.push_back(choice);
    }
    return "";
}

ReplayResult ReplayAssignments(const SavedAssignments& saved, const std::vector<TableField>& fields,
                               const std::vector<std::string>& coefficients) {
    ReplayResult result;
    // A file without a fingerprint never counts as the same. The result is only reported: each
    // choice below is checked either way.
    result.SameFields =
        !saved.Fingerprint.empty() && saved.Fingerprint == FieldListFingerprint(fields);
    // An exact name goes before one that differs in case, so with both "Pop" and "POP" in the
    // list, "POP" finds its own field even if it comes second.
    auto find = [&](const std::vector<TableField>& in, const std::string& name) -> long {
        for (size_t k = 0; k < in.size(); ++k)
            if (in[k].Name == name) return static_cast<long>(k);
        for (size_t k = 0; k < in.size(); ++k)
            if (Upper(in[k].Name) == Upper(name)) return static_cast<long>(k);
        return -1;
    };
    // Fields new to the table: not in the saved list, or, without one, not
    // named by any saved choice.
    std::vector<size_t> fresh;
    for (size_t k = 0; k < fields.size(); ++k) {
        bool known = false;
        if (saved.HasFields) {
            known = find(saved.Fields, fields[k].Name) >= 0;
        } else {
            for (const SavedChoice& c : saved.Choices)
                known = known || Upper(c.Field.Name) == Upper(fields[k].Name);
        }
        if (!known) fresh.push_back(k);
    }
    for (const SavedChoice& choice : saved.Choices) {
        const std::string& coef = choice.Coefficient;
        const TableField& was = choice.Field;
        if (std::find(coefficients.begin(), coefficients.end(), coef) == coefficients.end()) {
            result.Mismatches.push_back("coefficient '" + coef + "' (field " + was.Name +
                                        ") is not among the --coef of this import");
            continue;
        }
        const long at = find(fields, was.Name);
        if (at < 0) {
            std::string line = "field " + was.Name + " of coefficient " + coef + " (was " +
                               FieldText(was) + ") is missing";
            // If POP N 10 0 is gone and POPUL N 10 0 is the only fresh field of type N and width
            // 10, it is suggested; with two such fields the choice would be a guess, so none is
            // named. The field is not picked in either case.
            std::vector<size_t> like;
            for (size_t k : fresh)
                if (SameShape(fields[k], was)) like.push_back(k);
            if (like.size() == 1)
                line += "; " + FieldText(fields[like.front()]) +
                        " is new and of the same type and width: renamed? (write " +
                        fields[like.front()].Name + " in the file, or --assign " +
                        fields[like.front()].Name + "=" + coef + ")";
            result.Mismatches.push_back(line);
            continue;
        }
        const TableField& now = fields[static_cast<size_t>(at)];
        if (now.Type != was.Type || now.Width != was.Width) {
            // When type and width have both changed, the message says "retyped"; the two field
            // texts in it show the width as well.
            const char* what = now.Type != was.Type ? "retyped" : "of another width";
            result.Mismatches.push_back("field " + was.Name + " of coefficient " + coef + " is " +
                                        what + ": was " + FieldText(was) + ", is " +
                                        FieldText(now) + " now");
            continue;
        }
        // No `continue` here: the choice still fits and is picked below.
        if (now.Decimals != was.Decimals)
            result.Notes.push_back("field " + was.Name + " of coefficient " + coef + " had " +
                                   std::to_string(was.Decimals) + " decimals and has " +
                                   std::to_string(now.Decimals) + " now");
        result.Picks.push_back({static_cast<size_t>(at), coef});
    }
    // Picks were gathered in the order of the file; mismatches and notes keep that order.
    std::sort(result.Picks.begin(), result.Picks.end(),
              [](const FieldPick& a, const FieldPick& b) { return a.Row < b.Row; });
    return result;
}

}  // namespace zrimport
