#include "outcome.h"

#include "visible.h"

#include <cstdio>
#include <utility>

namespace zrimport {

Outcome Fail(ExitStatus status, std::string message) {
    Outcome o;
    o.Status = status;
    o.Message = std::move(message);
    return o;
}

Outcome FileProblem(std::string problem) {
    if (problem.empty()) return {};
    return Fail(kExitFile, std::move(problem));
}

// File names and texts from files in a line are shown, never obeyed by the
// terminal.
void Note(const std::string& line) {
    std::fprintf(stderr, "zrimport: %s\n", VisibleLine(line).c_str());
}

int Print(const Outcome& outcome) {
    if (!outcome.Message.empty()) Note(outcome.Message);
    for (const std::string& line : outcome.Notes) Note(line);
    return outcome.Status;
}

std::vector<char> CString(const std::string& s) {
    std::vector<char> v(s.begin(), s.end());
    v.push_back('\0');
    return v;
}

}  // namespace zrimport
