#pragma once
// What the real-number grid and the mixed-cell grid share about real cells:
// the decimal places and range limits of a float cell, and the steps of the
// edit cycle that turns a real cell into plain text and back.
#include <gridkit/spread.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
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

// Gives cell (Col, Row) the float type with d decimals, 14 - d integer
// digits and the range of FloatLimit(d).
inline void ApplyFloatType(TSpread& grid, long Col, long Row, int d) {
    const double limit = FloatLimit(d);
    SS_CELLTYPE type;
    grid.SSSetTypeFloat(&type, 2, static_cast<short>(14 - d), static_cast<short>(d), -limit, limit);
    grid.SSSetCellType(Col, Row, &type);
}

// Makes the cell the user starts editing plain text of at most 32
// characters, with redraw off until the edit ends.
inline void BeginTextEdit(TSpread& grid, long Col, long Row) {
    grid.SSSetBool(SSB_REDRAW, FALSE);
    SS_CELLTYPE type;
    grid.SSSetTypeEdit(&type, 2, 32, 3, 1);
    grid.SSSetCellType(Col, Row, &type);
}

// Gives the edited cell its float type back through the grid's SetFloat: a
// number read from the cell as it is; otherwise, when a value is required or
// the cell holds text, the text's leading number (of its first 32
// characters), 0 when there is none. An empty cell needing no value stays
// empty.
template <class Grid>
void EndTextEdit(Grid& grid, long Col, long Row, bool ValueRequired) {
    double v;
    if (grid.SSGetFloat(Col, Row, &v)) {
        grid.SetFloat(Col, Row, v);
    } else if (ValueRequired || grid.SSGetDataLen(Col, Row) != 0) {
        char text[256];
        grid.SSGetData(Col, Row, text);
        text[32] = '\0';
        grid.SetFloat(Col, Row, std::atof(text));
    }
}

// Closes every edit: recalculates, formats each formula cell through the
// grid's SetFloat like a typed value, turns redraw back on and repaints the
// whole grid with erasing. A formula whose number cannot be read is left as
// it is.
template <class Grid>
void FinishEdit(Grid& grid) {
    grid.SSReCalc();
    const long cols = grid.SSGetMaxCols(), rows = grid.SSGetMaxRows();
    for (long c = 1; c <= cols; ++c)
        for (long r = 1; r <= rows; ++r) {
            double v;
            if (grid.SSGetFormulaLen(c, r) != 0 && grid.SSGetFloat(c, r, &v))
                grid.SetFloat(c, r, v);
        }
    grid.SSSetBool(SSB_REDRAW, TRUE);
    ::InvalidateRect(grid.GetHandle(), nullptr, TRUE);
}

}  // namespace zrspread_detail
