// Result tables page by page, and numbers that keep to their columns.
#include "modules/linfit/table.h"

#include <cmath>
#include <cstdio>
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
    statusline(0x30, 0, 1, 1);
    screendump(table_first_row, layout_.left, last, layout_.right, report);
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
