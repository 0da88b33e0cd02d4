#pragma once
// Reading and writing the texts of typed cells (see celltext.cpp). Private to
// the grid kit.
#include <gridkit/gridkit.h>

#include <string>
#include <vector>

namespace gridkit_detail {

// The text without white space at either end.
std::string Trim(const std::string& s);

// A whole decimal number (sign, digits with an optional point, exponent) and
// nothing else but surrounding spaces; false for any other text and for
// results that are not finite.
bool ParseNumber(const std::string& text, double& out);
// A whole integer in the range of long.
bool ParseInteger(const std::string& text, long& out);
// v as text with at most 15 significant figures.
std::string NumberText(double v);

// A date or time text read through the date or time type t: f receives day,
// month, year or hour, minute, second. False for a text that is no day of
// the calendar, no time of day, or outside the type's range.
bool ParseDate(const ss_celltype& t, const std::string& text, int f[3]);
bool ParseTime(const ss_celltype& t, const std::string& text, int f[3]);
// The text a date or time cell of type t shows for f.
std::string ShowDate(const ss_celltype& t, const int f[3]);
std::string ShowTime(const ss_celltype& t, const int f[3]);

// Whether a person typing into a cell of type t may reach `text`: a
// beginning of a number, date or time that the type could still take, or a
// formula ("=..."). Text types take anything.
bool CouldBecome(const ss_celltype& t, const std::string& text);
// What is wrong with a finished entry for a cell of type t, as the words
// naming what the cell accepts ("a date between 01/01/1990 and
// 12/31/2030"); empty when the type takes the text (an empty text clears the
// cell and is always taken).
std::string EntryProblem(const ss_celltype& t, const std::string& text);

// The items of a list cell, kept as one text with a tab between items.
std::vector<std::string> SplitItems(const std::string& s);
std::string JoinItems(const std::vector<std::string>& items);

}  // namespace gridkit_detail
