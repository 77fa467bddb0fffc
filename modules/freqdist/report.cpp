// A's screens of a variable: its percentiles, then its frequency table in
// pages of rows with a bar for each class; each screen appended to the
// report file as text, the bars drawn there with asterisks.
#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "frame/ask.h"
#include "frame/keys.h"
#include "frame/numtext.h"
#include "frame/screen.h"
#include "frame/screens.h"
#include "modules/freqdist/freqdist.h"

namespace {

constexpr int page_rows = 15;  // table rows a page, rows 8 to 22
constexpr int table_row = 8;
constexpr int line_cols = 78;
constexpr int fields_cols =
    40;  // the fields of a row before its bar, unless a wide number asks more

// LINE to the report without its trailing blanks.
void put(FILE* report, const std::string& line) {
    const size_t end = line.find_last_not_of(' ');
    std::fprintf(report, "%s\n", end == std::string::npos ? "" : line.substr(0, end + 1).c_str());
}

// Waits for a key: 0, or -1 for F10.
int page_wait() { return statusline(0x30, 2, 1, 1) == '*' ? -1 : 0; }

std::string value_text(double x) { return numtext("%0.5f", x); }

void name_line(const fd_var& v, std::vector<std::string>* out) {
    out->push_back(numtext("(%d) Variable Name = %-15s", v.number, v.name));
}

// The `label = value` lines of the percentiles screen.
std::vector<std::string> pct_lines(const fd_var& v) {
    std::vector<std::string> out;
    name_line(v, &out);
    auto line = [&](const char* label, const std::string& value) {
        out.push_back(numtext("%-19s = %s", label, value.c_str()));
    };
    line("N", numtext("%" PRId64, v.first.n));
    line("Missing", numtext("%" PRId64, v.first.missing));
    line("Minimum", value_text(v.first.min));
    if (v.pct_ok) {
        static const char* const labels[pct_count] = {
            "5th percentile", "10th percentile", "Lower quartile", "Median",
            "Upper quartile", "90th percentile", "95th percentile"};
        for (int i = 0; i < pct_count; ++i) line(labels[i], value_text(v.pct[i]));
    }
    line("Maximum", value_text(v.first.max));
    if (v.pct_ok) line("Interquartile range", value_text(v.pct[4] - v.pct[2]));
    return out;
}

// The decimals the distinct values need to be shown as "%0.5f" shows them.
int value_decimals(const fd_var& v) {
    int d = 0;
    for (int i = 0; i < v.first.ndistinct; ++i) {
        std::string t = value_text(v.first.value[i]);
        size_t point = t.find('.');
        size_t last = t.find_last_not_of('0');
        if (point != std::string::npos && last > point)
            d = std::max(d, static_cast<int>(last - point));
    }
    return d;
}

// The widest number of a table's column shown as "%.*f" shows it: a row
// of two such limits, the count and the percents leaves ten cells of the
// line for the bar.
constexpr size_t number_cols = 22;

// The numbers XS as "%.*f" with DECIMALS shows them; when one of them is
// wider than number_cols (beyond some 10^21), or the five decimals at
// most cannot tell them apart (two numbers of one text, a number other
// than 0 shown as 0), each in the form "%.*g" gives with the fewest
// digits that read back as the same doubles. *SHORT_FORM, when given,
// says which; true to begin with, it asks for the second form.
std::vector<std::string> number_texts(const std::vector<double>& xs, int decimals,
                                      bool* short_form = nullptr) {
    std::vector<std::string> out;
    bool plain = !(short_form && *short_form);
    for (size_t i = 0; i < xs.size(); ++i) {
        out.push_back(numtext("%.*f", decimals, xs[i]));
        const std::string& t = out.back();
        plain = plain && t.size() <= number_cols &&
                (xs[i] == 0.0 || t.find_first_not_of("-0.") != std::string::npos);
        for (size_t j = 0; plain && j < i; ++j) plain = out[j] != t || xs[j] == xs[i];
    }
    if (short_form) *short_form = !plain;
    if (plain) return out;
    for (int digits = 1; digits <= 17; ++digits) {
        bool same = true;
        for (size_t i = 0; i < xs.size(); ++i) {
            out[i] = numtext("%.*g", digits, xs[i]);
            same = same && std::strtod(out[i].c_str(), nullptr) == xs[i];
        }
        if (same) break;
    }
    return out;
}

// One row of the table: its fields, and its count for the bar.
struct tablerow {
    std::string fields;
    int64_t count;
};

struct table {
    std::string heading, rule, title;
    std::vector<tablerow> rows;
    int64_t largest = 0;
    int width = fields_cols;  // of the fields
};

table make_table(const fd_var& v) {
    table t;
    const double n = static_cast<double>(v.first.n);
    std::vector<std::string> lo, hi;
    std::vector<int64_t> counts;
    if (v.first.few()) {
        std::vector<double> values(v.first.value, v.first.value + v.first.ndistinct);
        lo = number_texts(values, value_decimals(v));
        counts.assign(v.first.count, v.first.count + v.first.ndistinct);
        t.title = "One class per value";
    } else {
        std::vector<double> limits;
        for (int j = 0; j <= v.cls.count; ++j) limits.push_back(class_limit(v.cls, j));
        bool short_form = false;
        const std::vector<std::string> text = number_texts(limits, v.cls.decimals, &short_form);
        lo.assign(text.begin(), text.end() - 1);
        hi.assign(text.begin() + 1, text.end());
        for (int j = 0; j < v.cls.count; ++j) counts.push_back(v.counts[static_cast<size_t>(j)]);
        t.title = "Class width = " + number_texts({v.cls.width}, v.cls.decimals, &short_form)[0];
    }
    size_t lw = 8;
    for (const auto& s : lo) lw = std::max(lw, v.first.few() ? s.size() / 2 : s.size());
    for (const auto& s : hi) lw = std::max(lw, s.size());
    const int w = static_cast<int>(lw);
    if (v.first.few()) {
        t.heading = numtext("%*s %10s %5s %5s", 2 * w + 1, "Value", "Count", "%", "Cum %");
        t.rule = numtext("%*s %10s %5s %5s", 2 * w + 1, "-----", "-----", "-----", "-----");
    } else {
        t.heading = numtext("%*s %*s %10s %5s %5s", w, "From", w, "To", "Count", "%", "Cum %");
        t.rule = numtext("%*s %*s %10s %5s %5s", w, "-----", w, "-----", "-----", "-----", "-----");
    }
    int64_t cum = 0;
    for (size_t i = 0; i < counts.size(); ++i) {
        cum += counts[i];
        const double pc = n > 0 ? counts[i] * 100.0 / n : 0.0;
        const double cp = n > 0 ? cum * 100.0 / n : 0.0;
        std::string f;
        if (v.first.few())
            f = numtext("%*s %10" PRId64 " %5.1f %5.1f", 2 * w + 1, lo[i].c_str(), counts[i], pc,
                        cp);
        else
            f = numtext("%*s %*s %10" PRId64 " %5.1f %5.1f", w, lo[i].c_str(), w, hi[i].c_str(),
                        counts[i], pc, cp);
        t.width = std::max(t.width, static_cast<int>(f.size()));
        t.rows.push_back({f, counts[i]});
        t.largest = std::max(t.largest, counts[i]);
    }
    return t;
}

// The cells left for the bars of T.
int bar_cells(const table& t) { return std::max(10, line_cols - t.width - 1); }

int percentiles_screen(const fd_var& v, FILE* report) {
    clearlines();
    setline(2, "          PERCENTILES          ");
    clearscreen(0);
    window(2, 0x1F, 3, 80, 3);
    std::vector<std::string> lines = pct_lines(v);
    for (size_t i = 0; i < lines.size(); ++i) putat(0x0E, 9 + static_cast<int>(i), 1, lines[i]);
    for (const auto& l : lines) put(report, l);
    std::fputs("\n", report);
    return page_wait();
}

int table_pages(const fd_var& v, FILE* report) {
    const table t = make_table(v);
    const int cells = bar_cells(t);
    std::string head =
        numtext("(%d) Variable Name = %-15s  N = %" PRId64 "   ", v.number, v.name, v.first.n) +
        t.title;
    put(report, head);
    put(report, "");
    put(report, t.heading);
    put(report, t.rule);
    size_t at = 0;
    do {
        clearlines();
        setline(1, "          FREQUENCY TABLE          ");
        clearscreen(0);
        window(2, 0x1F, 1, 80, 1);
        putat(0x0E, 5, 1, head);
        putat(0x0B, 6, 1, t.heading);
        putat(0x0B, 7, 1, t.rule);
        for (int r = 0; r < page_rows && at < t.rows.size(); ++r, ++at) {
            const tablerow& row = t.rows[at];
            putat(0x0E, table_row + r, 1, row.fields);
            const int halves = bar_halves(row.count, t.largest, cells);
            const int col = t.width + 2;
            if (halves / 2 > 0) fillcells(0x0A, table_row + r, col, halves / 2, 0xDB);
            if (halves % 2) fillcells(0x0A, table_row + r, col + halves / 2, 1, 0xDD);
            const int stars = (halves + 1) / 2;
            put(report, numtext("%-*s %s", t.width, row.fields.c_str(),
                                std::string(static_cast<size_t>(stars), '*').c_str()));
        }
        if (page_wait() == -1) {
            std::fputs("\n", report);
            return -1;
        }
    } while (at < t.rows.size());
    std::fputs("\n", report);
    return 0;
}

// A variable without a value: its window, and its name in the report.
int empty_variable(const fd_var& v, FILE* report) {
    char first[64];
    std::snprintf(first, sizeof first, " The variable %s has no values: ", v.name);
    const char* const lines[] = {"", first, " every case misses it. ", ""};
    std::vector<std::string> name;
    name_line(v, &name);
    put(report, name[0]);
    put(report, "No values: every case misses this variable.");
    put(report, "");
    return askwindow(lines, {.hints = 2}) == '*' ? -1 : 0;
}

}  // namespace

int freqdist_show(const fd_var& v, FILE* report) {
    if (v.first.n == 0) return empty_variable(v, report);
    if (percentiles_screen(v, report) == -1) return -1;
    if (!v.first.few() && !v.table_ok) return 0;
    return table_pages(v, report);
}
