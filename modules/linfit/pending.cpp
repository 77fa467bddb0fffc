// Stand-ins for the analysis steps after the coefficient table, so that the
// module runs from the input menu to the end of an analysis while those
// steps are written: one ordered set of all independent variables, no
// tables, the standard error of regression as the summary statistics give
// it, and no residual step.
#include <cmath>

#include "modules/linfit/linfit.h"

int ask_ordered_sets(int16_t* sets, int nv) {
    sets[1] = static_cast<int16_t>(nv - 1);
    return 0;
}

void ordered_sets_help() {}

void anova_table(const analysis&) {}

void hierarchical_correlations(const analysis&) {}

void final_results(analysis* a) {
    double sst = ((static_cast<double>(a->n) - 1.0) * a->sd[0]) * a->sd[0];
    double sse = sst - sst * a->r2;
    a->see = perfect_fit(a->r2) ? 0.0 : std::sqrt(sse / a->df());
}

int residual_analysis(const linfit_state&) { return 0; }

void residual_help() {}
