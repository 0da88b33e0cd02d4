#pragma once
// The Gregorian calendar's rules, in one place for zrutils' dates and for the
// grid and edit kits: which years are leap years, how long each month is,
// and how many leap years lie between two years. Built on std::chrono's civil
// calendar; header-only so the stand-ins can use it without linking zrutils.
#include <chrono>

namespace zrbase {

// Every 400 years hold the same number of days and the same leap pattern.
inline constexpr long long kDaysIn400Years = 146097;

// std::chrono::year stops at +-32767. Years beyond are moved by whole
// 400-year cycles into that range, which keeps their leap rule.
constexpr std::chrono::year CivilYear(long long y) {
    if (y < -32767 || y > 32767) {
        y %= 400;
        if (y < 0) y += 400;
    }
    return std::chrono::year{static_cast<int>(y)};
}

// Every fourth year, but of the century years only every fourth one.
constexpr bool IsLeapYear(long long y) { return CivilYear(y).is_leap(); }

// Days in month m (1 = January) of year y; 0 when m is not a month. Only
// February depends on the year, so the leap rule above is the one place
// that decides it.
constexpr int DaysInMonth(int m, long long y) {
    if (m < 1 || m > 12) return 0;
    if (m == 2) return IsLeapYear(y) ? 29 : 28;
    const auto last =
        std::chrono::year{2001} / std::chrono::month{static_cast<unsigned>(m)} / std::chrono::last;
    return static_cast<int>(static_cast<unsigned>(last.day()));
}

// Whether day d of month m exists in year y.
constexpr bool IsCalendarDate(long long y, int m, int d) {
    return d >= 1 && d <= DaysInMonth(m, y);
}

// Leap years counted from a fixed origin up to and including y (any y, also
// negative). Only differences of two counts mean anything.
constexpr long long LeapYearsThrough(long long y) {
    auto floorDiv = [](long long a, long long b) {
        const long long q = a / b;
        return (a % b != 0 && a < 0) ? q - 1 : q;
    };
    return floorDiv(y, 4) - floorDiv(y, 100) + floorDiv(y, 400);
}

}  // namespace zrbase
