#pragma once
// How a step of the tool came out, and the one place that prints it: every
// line on standard error after "zrimport: ".
#include <string>
#include <vector>

namespace zrimport {

// Exit status of the tool: done, a file that cannot be used, a wrong command line.
enum ExitStatus : int {
    kExitDone = 0,
    kExitFile = 1,
    kExitUsage = 2,
};

// What a step came to. Done or not, Message (when not empty) and the Notes
// after it are lines for standard error, without the tool's prefix.
struct Outcome {
    ExitStatus Status = kExitDone;
    std::string Message;
    std::vector<std::string> Notes;

    bool Failed() const { return Status != kExitDone; }
};

// A failed step: `status` and why.
Outcome Fail(ExitStatus status, std::string message);
// A failure with status kExitFile when `problem` is not empty, else done.
Outcome FileProblem(std::string problem);

// Prints the outcome's lines and returns its status.
int Print(const Outcome& outcome);
// Prints one line (a note, a warning, what was written) that changes no status.
void Note(const std::string& line);

// `s` with its terminating NUL, for the libraries' char* parameters.
std::vector<char> CString(const std::string& s);

}  // namespace zrimport
