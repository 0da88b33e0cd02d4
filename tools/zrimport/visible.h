#pragma once
// Words for people, bytes for data: what a table, a file name or a .cpg
// holds, shown so that a terminal prints it as characters and never acts on
// it. Control characters (C0, DEL and the C1 range) become escapes such as
// "\x1b" and "\u009b"; bytes that are not UTF-8 become U+FFFD. Data written
// to a file or a pipe keeps its text; these are for messages, `info`,
// `fields`, the summary and what goes to a terminal.
#include <string>
#include <string_view>

namespace zrimport {

// `text` on one line: every control character escaped, line ends too.
std::string VisibleLine(std::string_view text);

// `text` as lines: line ends and tabs kept, every other control escaped.
std::string VisibleText(std::string_view text);

// A value of a table as data: valid UTF-8 kept, ill-formed sequences and NUL
// as U+FFFD, so that a NUL inside a value neither cuts it nor disappears.
// `nuls` counts the NULs found.
std::string DataText(std::string_view text, unsigned long& nuls);

// True when standard output, or the file `path` names ("" or "-": standard
// output), is a terminal.
bool IsTerminalOutput(const std::string& path);

}  // namespace zrimport
