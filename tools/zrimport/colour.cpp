#include "colour.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace zrimport {

namespace {

// Fills lightest first (greens), and strokes that stay visible on the map's
// light background (oranges to dark red).
constexpr unsigned long kFillColours[kClassCount] = {0xE9F8ED, 0xB3E4BA, 0x76C474, 0x3DA331,
                                                     0x2C6D00};
constexpr unsigned long kLineColours[kClassCount] = {0x84BBFD, 0x598DFC, 0x4865EF, 0x1F30D7,
                                                     0x000099};

// The lower bound of class k of n between lo and hi. Weighted so that it
// stays between lo and hi whatever their size: hi - lo may overflow, this
// never does.
double ClassStart(double lo, double hi, int k, int n) {
    if (k <= 0) return lo;
    const double f = static_cast<double>(k) / n;
    const double v = lo * (1 - f) + hi * f;
    return std::fmin(std::fmax(v, lo), hi);
}

std::string Number(double v) {
    char text[64];
    std::snprintf(text, sizeof text, "%.6g", v);
    return text;
}

// A value as a message shows it: on one line, without terminal controls,
// and cut after 40 characters.
std::string Shown(const std::string& text) {
    std::string out;
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if ((c & 0xC0) != 0x80 && chars++ == 40) return out + "...";
        out += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
    }
    return out;
}

std::string Count(long n, const char* one, const char* many) {
    return std::to_string(n) + " " + (n == 1 ? one : many);
}

}  // namespace

bool ParseValue(const std::string& text, double& value) {
    size_t b = text.find_first_not_of(" \t");
    if (b == std::string::npos) return false;
    size_t e = text.find_last_not_of(" \t") + 1;
    if (text[b] == '+') ++b;
    if (b >= e) return false;
    double v = 0;
    const char* first = text.data() + b;
    const char* last = text.data() + e;
    // Only decimal numbers: from_chars also reads "inf", "nan" and hex floats
    // without a 0x; a table holds none of them as numbers.
    for (const char* p = first; p < last; ++p) {
        const char c = *p;
        if (!((c >= '0' && c <= '9') || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E'))
            return false;
    }
    auto [end, ec] = std::from_chars(first, last, v, std::chars_format::general);
    if (ec != std::errc() || end != last || !std::isfinite(v)) return false;
    value = v;
    return true;
}

ColourClasses ClassifyValues(const std::vector<std::string>& values, bool lines) {
    ColourClasses c;
    c.Class.assign(values.size(), -1);
    std::vector<double> numbers(values.size(), 0);
    std::vector<bool> usable(values.size(), false);
    double lo = INFINITY, hi = -INFINITY;
    for (size_t r = 0; r < values.size(); ++r) {
        if (values[r].find_first_not_of(" \t") == std::string::npos) {
            ++c.Missing;
            continue;
        }
        if (!ParseValue(values[r], numbers[r])) {
            if (c.NotNumbers++ == 0) c.FirstNotNumber = values[r];
            continue;
        }
        usable[r] = true;
        lo = std::fmin(lo, numbers[r]);
        hi = std::fmax(hi, numbers[r]);
    }
    const unsigned long* palette = lines ? kLineColours : kFillColours;
    const int n = hi > lo ? kClassCount : 1;
    for (int k = 0; k < n; ++k) c.Colours.push_back(palette[k]);
    for (size_t r = 0; r < values.size(); ++r) {
        if (!usable[r]) continue;
        // The ends by themselves: with a range of a few ulps the class starts
        // round onto lo or hi.
        int k = numbers[r] == hi ? n - 1 : 0;
        while (numbers[r] > lo && k + 1 < n && numbers[r] >= ClassStart(lo, hi, k + 1, n)) ++k;
        c.Class[r] = k;
        ++c.Coloured;
    }
    if (c.Coloured > 0) {
        c.Low = lo;
        c.High = hi;
    }
    return c;
}

unsigned long ColourOf(const ColourClasses& classes, long record, unsigned long outside) {
    if (record < 0 || static_cast<size_t>(record) >= classes.Class.size()) return outside;
    const int k = classes.Class[static_cast<size_t>(record)];
    if (k < 0 || static_cast<size_t>(k) >= classes.Colours.size()) return kNoDataFill;
    return classes.Colours[static_cast<size_t>(k)];
}

Legend LegendOf(const ColourClasses& classes, const std::string& title) {
    Legend legend;
    if (classes.Coloured == 0) return legend;
    legend.Title = title;
    const int n = static_cast<int>(classes.Colours.size());
    for (int k = 0; k < n; ++k) {
        const double from = ClassStart(classes.Low, classes.High, k, n);
        const double to =
            k + 1 == n ? classes.High : ClassStart(classes.Low, classes.High, k + 1, n);
        legend.Entries.push_back(
            {classes.Colours[static_cast<size_t>(k)], Number(from) + " to " + Number(to)});
    }
    if (classes.Missing + classes.NotNumbers > 0)
        legend.Entries.push_back({kNoDataFill, "no value"});
    return legend;
}

std::string ColourSummary(const ColourClasses& c, const std::string& coefficient) {
    if (c.Coloured == 0) {
        if (c.NotNumbers > 0)
            return "the values of '" + coefficient + "' are not all numbers ('" +
                   Shown(c.FirstNotNumber) + "'); the map is not coloured";
        return "'" + coefficient + "' has no values; the map is not coloured";
    }
    char range[160];
    if (c.Colours.size() == 1)
        std::snprintf(range, sizeof range, "1 class, all values %.10g", c.Low);
    else
        std::snprintf(range, sizeof range, "%zu classes from %.10g to %.10g", c.Colours.size(),
                      c.Low, c.High);
    std::string s = "coloured by '" + coefficient + "': " + range;
    std::string left;
    if (c.NotNumbers > 0)
        left += Count(c.NotNumbers, "value is not a number", "values are not numbers") +
                " (first '" + Shown(c.FirstNotNumber) + "')";
    if (c.Missing > 0)
        left +=
            (left.empty() ? "" : ", ") + Count(c.Missing, "value is missing", "values are missing");
    if (!left.empty()) s += "; uncoloured: " + left;
    return s;
}

std::string HexColour(unsigned long bgr) {
    // Written digit by digit: each shape of a map takes one or two.
    static constexpr char kHex[] = "0123456789abcdef";
    std::string s = "#000000";
    for (int byte = 0; byte < 3; ++byte) {
        const unsigned v = static_cast<unsigned>(bgr >> (8 * byte)) & 0xFF;
        s[1 + 2 * byte] = kHex[v >> 4];
        s[2 + 2 * byte] = kHex[v & 0xF];
    }
    return s;
}

}  // namespace zrimport
