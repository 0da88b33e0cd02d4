#pragma once
// Decimal places and range limits that the real-number grids give a float
// cell, shared by the single-kind and the mixed-cell grids.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace zrspread_detail {

// Decimals for Value: as many as it needs, at most 6 below one millionth
// scaled up, and at most 7 digits in all for values of 1 or more.
inline int ValueDecimals(double Value) {
    int d = 0;
    double m = std::fabs(Value);
    if (m > 0 && m < 1000000) {
        if (m < 0.000001) {
            m *= 1000000;
            d = 6;
        }
        char text[64];
        std::snprintf(text, sizeof text, "%f", m);
        size_t n = std::strlen(text);
        while (n > 0 && text[n - 1] == '0') text[--n] = 0;
        const char* point = std::strchr(text, '.');
        int k;
        if (point) {
            d += static_cast<int>(std::strlen(point + 1));
            k = static_cast<int>(point - text);
        } else {
            k = static_cast<int>(n);
        }
        if (m >= 1) d = std::max(0, std::min(d, 7 - k));
    }
    return d;
}

// 10^(14 - d) - 1 held in single precision: the largest magnitude a float
// cell with d decimals takes.
inline double FloatLimit(int d) {
    return static_cast<double>(static_cast<float>(std::pow(10.0, 14 - d) - 1));
}

}  // namespace zrspread_detail
