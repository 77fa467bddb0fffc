// Result tables page by page, and numbers that keep to their columns.
#include "modules/linfit/table.h"

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>

#include "frame/keys.h"
#include "frame/numtext.h"
#include "frame/report.h"
#include "frame/screen.h"

resulttable::resulttable(const char* const header[4], const table_layout& layout)
    : layout_(layout) {
    clearscreen(0);
    clearlines();
    for (int i = 0; i < 4; ++i) setline(i + 1, header[i]);
    window(2, 0x1F, 3, layout_.left, 4);
    statusline(0x30, 0, 0, 1);
    screendump(4, layout_.left, 8, layout_.right, report);
}

void resulttable::row(const std::string& text) {
    putat(0x0E, table_first_row + rows_, layout_.left, text);
    ++rows_;
}

void resulttable::blank() { ++rows_; }

void resulttable::add(const std::string& text) {
    row(text);
    if (rows_ >= layout_.page) endpage();
}

void resulttable::endpage() {
    if (rows_ == 0) return;
    const int last = table_first_row + rows_ - 1;
    for (int r = last + 1; r <= layout_.blank_to; ++r)
        fillcells(layout_.blank_attr, r, layout_.left, layout_.blank_cols, ' ');
    // Copied before the wait, not after it (the wait changes none of these
    // rows): a signal that ends the program at this page adds the page
    // the user sees, not the table's header alone.
    screendump(table_first_row, layout_.left, last, layout_.right, report);
    statusline(0x30, 0, 1, 1);
    // The rows of the next page are written over these; blank ones must not
    // show what stood there.
    for (int r = table_first_row; r <= last; ++r)
        fillcells(layout_.blank_attr, r, layout_.left, layout_.blank_cols, ' ');
    rows_ = 0;
}

void resulttable::finish() {
    endpage();
    std::fputs("\n\n", report);
}

namespace {

std::string printed(const char* fmt, int width, int decimals, double value) {
    char text[512];
    numbuf(text, sizeof text, fmt, width, decimals, value);
    return text;
}

}  // namespace

std::string numfield(double value, int width, int decimals) {
    if (!std::isfinite(value)) {
        std::string word = "undefined";
        if (static_cast<int>(word.size()) < width) word.insert(0, width - word.size(), ' ');
        return word;
    }
    for (int d = decimals; d >= 0; --d) {
        std::string s = printed("%*.*f", width, d, value);
        if (static_cast<int>(s.size()) <= width) return s;
    }
    // Too wide even without decimals: the exponent form with as many digits
    // as the column has room for.
    for (int d = decimals; d >= 0; --d) {
        std::string s = printed("%*.*e", width, d, value);
        if (static_cast<int>(s.size()) <= width || d == 0) return s;
    }
    return printed("%*.*e", width, 0, value);
}

namespace {

// The digits of N, a whole number from 0 below 2^100 held as a
// double-double of whole parts: N = a 10^16 + b, each part below 2^53.
std::string whole_digits(dd n) {
    const double base = 1e16;
    double a = std::floor(val(n / dd{base}));
    dd b = n - two_prod(a, base);
    while (b.hi < 0.0) a -= 1.0, b += dd{base};
    while (b >= dd{base}) a += 1.0, b -= dd{base};
    const auto low = static_cast<uint64_t>(static_cast<int64_t>(b.hi) + static_cast<int64_t>(b.lo));
    if (a < 1.0) return std::to_string(low);
    std::string tail = std::to_string(low);
    return std::to_string(static_cast<uint64_t>(a)) + std::string(16 - tail.size(), '0') + tail;
}

// |X| (X >= 0) times 10^DECIMALS, rounded to the nearest whole number (an
// exact tie to the even one), as decimal digits with the point put back;
// "" when that number is beyond 2^100, where a double's own digits are all
// there is.
std::string fixed_digits(dd x, int decimals) {
    const dd y = x * dd{std::pow(10.0, decimals)};
    if (!(y.hi < 0x1p100)) return "";
    double ih = std::floor(y.hi), il = 0.0;
    dd frac;
    if (ih == y.hi) {
        il = std::floor(y.lo);
        frac = dd{y.lo - il};
    } else {
        frac = dd{y.hi - ih} + dd{y.lo};
    }
    dd n = dd{ih} + dd{il};
    // The low part can carry the fraction out of 0..1 by a unit.
    while (frac.hi < 0.0) frac += dd{1.0}, n -= dd{1.0};
    while (frac.hi >= 1.0) frac -= dd{1.0}, n += dd{1.0};
    const bool odd = std::fmod(std::fabs(n.hi), 2.0) != std::fmod(std::fabs(n.lo), 2.0);
    const dd half{0.5};
    if (frac > half || (frac == half && odd)) n += dd{1.0};
    std::string digits = whole_digits(n);
    if (static_cast<int>(digits.size()) < decimals + 1)
        digits.insert(0, decimals + 1 - digits.size(), '0');
    if (decimals > 0) digits.insert(digits.size() - decimals, ".");
    return digits;
}

}  // namespace

std::string numfield(dd value, int width, int decimals) {
    if (value.lo == 0.0 || !std::isfinite(value.hi) || !std::isfinite(value.lo))
        return numfield(value.hi, width, decimals);
    const bool negative = value.hi < 0.0;
    const dd mag = negative ? -value : value;
    for (int d = decimals; d >= 0; --d) {
        std::string s = fixed_digits(mag, d);
        if (s.empty()) break;
        // A value that rounds to zero shows no minus sign.
        if (negative && s.find_first_of("123456789") != std::string::npos) s.insert(0, "-");
        if (static_cast<int>(s.size()) < width) s.insert(0, width - s.size(), ' ');
        if (static_cast<int>(s.size()) <= width) return s;
    }
    return numfield(val(value), width, decimals);
}
