// Summary statistics of a regression and the rows that show them.
#include "modules/linfit/summary_stats_rows.h"

#include <cmath>
#include <cstdio>

#include "modules/linfit/table.h"
#include "stats/probability.h"

// Turns a fitted regression into its summary statistics and then into fixed-width text.
// summary_compute works in double-double and fills a summary_values; summary_rows only formats it,
// so it must be given the values computed from the same analysis. Both rely on the perfect flag,
// which stands for ratios that have no divisor.
dd fitted_r2(dd r2) { return perfect_fit(r2) ? dd{1.0} : r2; }

std::string perfect_field(int width) {
    std::string word = perfect_word;
    // The length test comes first because the subtraction is unsigned and would wrap for a longer
    // word, which is returned whole.
    if (static_cast<int>(word.size()) < width) word.insert(0, width - word.size(), ' ');
    return word;
}

summary_values summary_compute(const analysis& a) {
    summary_values v;
    v.perfect = perfect_fit(a.r2);
    v.r2 = fitted_r2(a.r2);
    const dd one{1.0};
    const dd n1 = dd{static_cast<double>(a.n)} - one;
    const dd dfe{a.df()};
    v.shrunk = one - (n1 * (one - v.r2)) / dfe;
    // With n = 11, nv = 3 and R2 = 0.1 the formula gives 1 - 10 * 0.9 / 8 = -0.125; the clamp to 0
    // keeps the later square root real.
    if (v.shrunk.hi < 0.0) v.shrunk = 0.0;
    v.sst = (n1 * a.sd[0]) * a.sd[0];
    v.ssr = v.sst * v.r2;
    v.sse = v.sst - v.ssr;
    v.see = sqrt(v.sse / dfe);
    // A perfect fit makes 1 - R2 zero, so f and prob keep their initial 0 and summary_rows prints
    // the word instead.
    if (!v.perfect) {
        v.f = ((dfe * v.r2) / (one - v.r2)) / dd{a.nv - 1.0};
        v.prob = f_probability(val(v.f), a.p(), a.df());
    }
    v.sdy = sqrt(v.ssr / dfe);
    return v;
}

namespace {

// LABEL, then VALUE as "%15.6lf" would show it, or the word of a perfect fit.
std::string valuerow(const char* label, dd value, bool word = false) {
    return std::string(label) + (word ? perfect_field(15) : numfield(value, 15, 6));
}

}  // namespace

std::array<std::string, 14> summary_rows(const analysis& a, const summary_values& v) {
    // Rows 8 and 11 are never assigned; final_results skips empty rows.
    std::array<std::string, 14> rows;
    char name[64];
    std::snprintf(name, sizeof name, "      Dependent Variable           = %15s", a.names[0]);
    rows[0] = name;
    rows[1] = valuerow("      Omnibus F-ratio              = ", v.f, v.perfect);
    rows[2] = valuerow("      Significance Level,       p <= ", v.prob, v.perfect);
    rows[3] = valuerow("      Multiple R                   = ", sqrt(v.r2));
    rows[4] = valuerow("      Squared Multiple R           = ", v.r2);
    rows[5] = valuerow("      Shrunken R                   = ", sqrt(v.shrunk));
    rows[6] = valuerow("      Shrunken Squared R           = ", v.shrunk);
    rows[7] = valuerow("      Determinant of Rxx           = ", a.det);
    rows[9] = valuerow("      Regression Sum of Squares    = ", v.ssr);
    rows[10] = valuerow("      Error Sum of Squares         = ", v.sse);
    rows[12] = valuerow("      Standard Deviation of y'     = ", v.sdy);
    rows[13] = valuerow("      Standard Error of Regression = ", v.see);
    return rows;
}
