// The summary statistics of a regression, free of screens: the shrunken R
// squared, the sums of squares, the standard error of regression and the
// omnibus F-ratio, and the rows of the SUMMARY STATISTICS screen. A perfect
// fit (perfect_fit) has R2 1, no error and no omnibus F.
#pragma once

#include <array>
#include <string>

#include "modules/linfit/linfit.h"

// R2 as the tables use it: 1 for a perfect fit, else R2.
dd fitted_r2(dd r2);

// perfect_word right-aligned in WIDTH: what a column shows for a ratio
// whose divisor is zero.
std::string perfect_field(int width);

// The values of the SUMMARY STATISTICS screen.
struct summary_values {
    bool perfect = false;  // 1 - R2 at most perfect_limit: R2 1, SSE and see 0
    dd r2 = 0.0;         // R2, 1 for a perfect fit
    dd shrunk = 0.0;     // shrunken (adjusted) R2, 0 when it comes out negative
    dd sst = 0.0;        // (N - 1) sd[0]^2
    dd ssr = 0.0;        // SST R2
    dd sse = 0.0;        // SST - SSR
    dd see = 0.0;        // standard error of regression, sqrt(SSE / (N - nv))
    dd f = 0.0;          // omnibus F, ((N - nv) R2 / (1 - R2)) / p; no value when perfect
    double prob = 0.0;   // f_probability(F, p, N - nv); no value when perfect
    dd sdy = 0.0;        // standard deviation of y', sqrt(SSR / (N - nv))
};

// The summary statistics of A (n, nv, r2, sd[0]). REQUIRES: n > nv >= 2.
summary_values summary_compute(const analysis& a);

// The texts of screen rows 9 to 22 (rows 17 and 20 empty) for A and V.
std::array<std::string, 14> summary_rows(const analysis& a, const summary_values& v);
