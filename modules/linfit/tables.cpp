// The REDUNDANCY table and the SIMULTANEOUS MULTIPLE REGRESSION RESULTS.
#include <cmath>
#include <cstdio>
#include <string>

#include "frame/screens.h"
#include "modules/linfit/linfit.h"
#include "modules/linfit/regress.h"
#include "modules/linfit/table.h"

namespace {

// The width pads but does not cut, so a name longer than 15 characters pushes the row's later
// columns right.
std::string name15(const char* name) {
    char text[32];
    std::snprintf(text, sizeof text, "%15s", name);
    return text;
}

// WORD right-aligned in WIDTH columns.
std::string word(const char* w, int width) {
    char text[64];
    std::snprintf(text, sizeof text, "%*s", width, w);
    return text;
}

}  // namespace

void redundancy_table(const analysis& a) {
    static const char* const head[4] = {
        "               REDUNDANCY",
        "                        PERCENT",
        "        VARIABLE        REDUNDANCY",
        "     ---------------   ------------     ",
    };
    resulttable table(head, redundancy_layout);
    // Shows a.red as it stands; coefficient_table overwrites that field with tolerances, so the
    // order of the two calls decides what is printed.
    for (int k = 1; k <= a.p(); ++k)
        table.add("      " + name15(a.names[k]) + "   " + numfield(a.red[k], 12, 6));
    table.finish();
}

void coefficient_table(analysis* a) {
    const int p = a->p();
    const double df = a->df();
    onemoment("Your t-ratios and probabilities are being computed.");
    const bool perfect = perfect_fit(a->r2);
    const dd s = (dd{1.0} - a->r2) / dd{df};
    // Index 0 stays unused, so p must be below lf_max_vars.
    dd t[lf_max_vars] = {};
    double prob[lf_max_vars] = {};
    for (int i = 1; i <= p; ++i) {
        const dd c = inverse_diagonal(a->t, a->nv, i);
        a->red[i] = dd{1.0} / c;  // the tolerance of variable i
        // The tolerance is stored even for a perfect fit; only t and its probability, which need a
        // nonzero s, are left out.
        if (perfect) continue;
        // With R^2 0.75, df 25 and c 4, s is 0.01 and the divisor 0.2, so a beta of 0.5 gives t
        // 2.5.
        t[i] = a->beta[i] / sqrt(c * s);
        prob[i] = step_probability(val(t[i] * t[i]), a->n, df);
    }
    static const char* const head[4] = {
        "                   SIMULTANEOUS MULTIPLE REGRESSION RESULTS",
        "",
        "                   Raw Score b-     Standardized",
        "  Variable Name    Coefficients         Beta         t-ratio        p <=     ",
    };
    resulttable table(head);
    // Takes one of the first page's 13 rows, leaving 12 for variables.
    table.add("      Intercept  " + numfield(a->b[0], 15, 5));
    for (int i = 1; i <= p; ++i) {
        std::string row = name15(a->names[i]) + "  " + numfield(a->b[i], 15, 5) + "   " +
                          numfield(a->beta[i], 12, 5) + "   ";
        if (perfect)
            row += word(perfect_word, 11) + "  " + word(perfect_word, 12);
        else
            row += numfield(t[i], 11, 5) + "  " + numfield(prob[i], 12, 4);
        table.add(row);
    }
    // With 12 variables add has already ended the page, and only the closing line feeds follow.
    table.finish();
}
