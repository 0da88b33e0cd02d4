#pragma once
// Readable dates and times in test failure messages.
#include <ostream>

#include "zrdate.h"

inline std::ostream& operator<<(std::ostream& out, const zrDate& d) {
    return out << "{day " << d.nDay << ", month " << d.nMonth << ", year " << d.nYear << "}";
}

inline std::ostream& operator<<(std::ostream& out, const zrTime& t) {
    return out << "{hour " << t.Hour << ", minute " << t.Minute << "}";
}
