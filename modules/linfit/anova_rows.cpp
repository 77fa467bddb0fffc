// The rows and pages of the analysis of variance.
#include "modules/linfit/anova_rows.h"

#include <cinttypes>
#include <cstdio>

#include "modules/linfit/summary_stats_rows.h"
#include "modules/linfit/table.h"
#include "stats/probability.h"

dd stepdown_f(const analysis& a, int i) {
    const dd k = dd{a.df()} / (dd{1.0} - a.r2);
    return (a.w[i] * a.w[i]) * k;
}

namespace {

// Pages being filled: rows go on the current page, which ends after a
// variable's rows once it holds anova_page_rows.
struct pager {
    std::vector<table_page> pages{1};
    void add(const std::string& text) {
        if (static_cast<int>(pages.back().size()) < anova_max_rows) pages.back().push_back(text);
    }
    int rows() const { return static_cast<int>(pages.back().size()); }
    void endpage() {
        if (!pages.back().empty()) pages.emplace_back();
    }
};

std::string field(bool word, dd value, int width, int decimals) {
    return word ? perfect_field(width) : numfield(value, width, decimals);
}

// A column of the set row, whose numbers follow one another without a blank
// between them: a number that would fill its whole width keeps one blank
// before it, so that it cannot run into the number to its left.
std::string setfield(bool word, dd value, int width, int decimals) {
    return " " + field(word, value, width - 1, decimals);
}

}  // namespace

std::vector<table_page> anova_pages(const analysis& a) {
    const int p = a.p();
    const int64_t dfe = a.n - a.nv;
    const double DFE = a.df();
    const bool perfect = perfect_fit(a.r2);
    const dd r2 = fitted_r2(a.r2);
    const dd n1{static_cast<double>(a.n - 1)};
    const dd sst = (n1 * a.sd[0]) * a.sd[0];
    const dd ssr = sst * r2;
    const dd sse = sst - ssr;
    // The sums of squares of the variables take the variance first; this may
    // differ from SST in the last bit.
    const dd ssy = n1 * (a.sd[0] * a.sd[0]);

    pager pg;
    char text[256];
    int k = 1, count = 0;
    dd setsum = 0.0;
    for (int i = 1; i <= p; ++i) {
        const dd ss = (ssy * a.w[i]) * a.w[i];
        dd f = 0.0;
        double prob = 0.0;
        if (!perfect) {
            f = stepdown_f(a, i);
            prob = step_probability(val(f), a.n, DFE);
        }
        std::snprintf(text, sizeof text, "%15s   %6d  ", a.names[i], 1);
        pg.add(std::string(text) + numfield(ss, 12, 5) + "  " + numfield(ss, 12, 5) + "  " +
               field(perfect, f, 12, 5) + "  " + field(perfect, prob, 8, 4));
        setsum += ss;
        ++count;
        if (count >= a.sets[k]) {
            count = 0;
            if (a.sets[k] > 1) {
                const dd ms = setsum / dd{static_cast<double>(a.sets[k])};
                dd sf = 0.0;
                double sp = 0.0;
                if (!perfect) {
                    // A dependent variable without variance has no error
                    // either; its sets add nothing, F 0 as for each variable.
                    sf = setsum.hi == 0.0 ? dd{} : (ms * DFE) / sse;
                    // The F form whatever N: the set has several degrees of freedom.
                    sp = f_probability(val(sf), a.sets[k], DFE);
                }
                std::snprintf(text, sizeof text, "  For this set:   %6d", a.sets[k]);
                pg.add(std::string(text) + setfield(false, setsum, 14, 5) +
                       setfield(false, ms, 14, 5) + setfield(perfect, sf, 14, 5) +
                       setfield(perfect, sp, 10, 4));
                pg.add("");
            }
            ++k;
            setsum = 0.0;
        }
        if (i < p && pg.rows() >= anova_page_rows) pg.endpage();
    }
    if (pg.rows() + 3 > anova_page_rows)
        pg.endpage();
    else
        pg.add("");
    std::snprintf(text, sizeof text, "          Error   %6" PRId64 "  ", dfe);
    pg.add(std::string(text) + numfield(sse, 12, 5) + "  " + numfield(sse / dd{DFE}, 12, 5));
    std::snprintf(text, sizeof text, "          Total   %6" PRId64 "  ", a.n - 1);
    pg.add(std::string(text) + numfield(ssr + sse, 12, 5));
    return pg.pages;
}
