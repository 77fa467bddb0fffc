// Hierarchical and simultaneous semi-partial and partial correlations.
#include "modules/linfit/partial_rows.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "modules/linfit/summary_stats_rows.h"
#include "modules/linfit/table.h"

namespace {

// The partial of a squared semi-partial SR2 over what is left to explain,
// REST: none when REST is zero up to rounding (a running sum that reached
// 1). A variable's row shows the square of the partial as pr * pr, a set's
// row the quotient itself.
void partial_of(partial_row* row, dd rest, bool square_of_root) {
    if (rest.hi <= perfect_limit) {
        row->word = true;
        return;
    }
    const dd q = row->sr2 / rest;
    row->pr = sqrt(q);
    if (row->sr.hi < 0.0) row->pr = -row->pr;
    row->pr2 = square_of_root ? row->pr * row->pr : q;
}

std::string rowtext(const char* lead, const partial_row& r) {
    std::string s = lead;
    s += numfield(r.sr, 12, 6) + "  " + numfield(r.sr2, 12, 6) + "  ";
    if (r.word)
        s += perfect_field(12) + "  " + perfect_field(12);
    else
        s += numfield(r.pr, 12, 6) + "  " + numfield(r.pr2, 12, 6);
    return s;
}

std::string namelead(const char* name) {
    char text[32];
    std::snprintf(text, sizeof text, "%15s   ", name);
    return text;
}

constexpr int page_rows = 13;  // a set row and its blank row may go beyond
constexpr int max_rows = 14;

}  // namespace

partial_row hierarchical_row(const analysis& a, int i) {
    dd cum = 0.0;
    for (int j = 1; j < i; ++j) cum += a.w[j] * a.w[j];
    partial_row r;
    r.sr = a.w[i];
    r.sr2 = a.w[i] * a.w[i];
    partial_of(&r, dd{1.0} - cum, true);
    return r;
}

partial_row simultaneous_row(const analysis& a, int i) {
    partial_row r;
    r.sr = sqrt(a.red[i]) * a.beta[i];
    r.sr2 = r.sr * r.sr;
    // In a perfect fit 1 - R2 is 0: the partial is then sr2 / sr2, 1 for
    // every variable that adds anything at all (however little: in an exact
    // polynomial the low powers add almost nothing after the high ones), and
    // no number for one that adds exactly nothing.
    const dd rest = (dd{1.0} - fitted_r2(a.r2)) + r.sr2;
    if (rest.hi == 0.0) {
        r.word = true;
        return r;
    }
    r.pr2 = r.sr2 / rest;
    r.pr = sqrt(r.pr2);
    if (r.sr.hi < 0.0) r.pr = -r.pr;
    return r;
}

std::vector<table_page> hierarchical_pages(const analysis& a) {
    std::vector<table_page> pages(1);
    auto add = [&](const std::string& text) {
        if (static_cast<int>(pages.back().size()) < max_rows) pages.back().push_back(text);
    };
    const int p = a.p();
    int k = 1, count = 0;
    dd s = 0.0, c = 0.0;
    for (int i = 1; i <= p; ++i) {
        const partial_row r = hierarchical_row(a, i);
        add(rowtext(namelead(a.names[i]).c_str(), r));
        s += r.sr2;
        ++count;
        if (count >= a.sets[k]) {
            count = 0;
            if (a.sets[k] > 1) {
                partial_row set;
                set.sr = sqrt(s);
                set.sr2 = s;
                partial_of(&set, dd{1.0} - c, false);
                add(rowtext("  For this set:   ", set));
                add("");
                c += s;
            }
            ++k;
            s = 0.0;
        }
        if (i < p && static_cast<int>(pages.back().size()) >= page_rows) pages.emplace_back();
    }
    return pages;
}

std::vector<table_page> simultaneous_pages(const analysis& a) {
    std::vector<table_page> pages(1);
    for (int i = 1; i <= a.p(); ++i) {
        if (static_cast<int>(pages.back().size()) >= page_rows) pages.emplace_back();
        pages.back().push_back(rowtext(namelead(a.names[i]).c_str(), simultaneous_row(a, i)));
    }
    return pages;
}
