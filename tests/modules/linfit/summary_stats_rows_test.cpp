// The summary statistics of a regression and the rows of their screen, from
// hand-worked values of N, R2 and sd[0].
#include "modules/linfit/summary_stats_rows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "stats/probability.h"

namespace {

analysis fit(int64_t n, int p, double r2, double sd0) {
    analysis a;
    a.n = n;
    a.nv = p + 1;
    a.r2 = r2;
    a.sd[0] = sd0;
    a.det = 1.0;
    std::strcpy(a.names[0], "SALES");
    return a;
}

}  // namespace

// N = 23, p = 2, R2 = 0.52, sd[0] = 2: SST = 22 * 4 = 88, SSR = 45.76,
// SSE = 42.24 (adding to SST), see = sqrt(42.24 / 20) = 1.453272, sd of y' =
// sqrt(45.76 / 20) = 1.512614 (error df as divisor), shrunken R2 =
// 1 - 22 * 0.48 / 20 = 0.472 (sqrt 0.687023), F = (20 * 0.52 / 0.48) / 2 =
// 10.833333.
TEST(summary_rows, worked_example) {
    analysis a = fit(23, 2, 0.52, 2.0);
    a.det = 0.75;
    summary_values v = summary_compute(a);
    EXPECT_NEAR(val(v.ssr + v.sse), 88.0, 1e-12);
    auto r = summary_rows(a, v);
    EXPECT_EQ(r[0], "      Dependent Variable           =           SALES");
    EXPECT_EQ(r[1], "      Omnibus F-ratio              =       10.833333");
    char prob[64];
    std::snprintf(prob, sizeof prob, "      Significance Level,       p <= %15.6f",
                  f_probability(20 * 0.52 / 0.48 / 2, 2, 20));
    EXPECT_EQ(r[2], prob);
    EXPECT_EQ(r[3], "      Multiple R                   =        0.721110");
    EXPECT_EQ(r[4], "      Squared Multiple R           =        0.520000");
    EXPECT_EQ(r[5], "      Shrunken R                   =        0.687023");
    EXPECT_EQ(r[6], "      Shrunken Squared R           =        0.472000");
    EXPECT_EQ(r[7], "      Determinant of Rxx           =        0.750000");
    EXPECT_EQ(r[8], "");
    EXPECT_EQ(r[9], "      Regression Sum of Squares    =       45.760000");
    EXPECT_EQ(r[10], "      Error Sum of Squares         =       42.240000");
    EXPECT_EQ(r[11], "");
    EXPECT_EQ(r[12], "      Standard Deviation of y'     =        1.512614");
    EXPECT_EQ(r[13], "      Standard Error of Regression =        1.453272");
    EXPECT_NEAR(val(v.see), std::sqrt(2.112), 1e-15);
}

// A small R2 with few cases: 1 - 4 * 0.7 / 2 = -0.4, shown as 0 for both the
// shrunken R and its square.
TEST(summary_rows, negative_shrunken_r2_is_shown_as_zero) {
    analysis a = fit(5, 2, 0.3, 1.0);
    auto r = summary_rows(a, summary_compute(a));
    EXPECT_EQ(r[5], "      Shrunken R                   =        0.000000");
    EXPECT_EQ(r[6], "      Shrunken Squared R           =        0.000000");
}

// One independent variable: the determinant is 1 and the omnibus F is the
// square of the variable's t-ratio, beta / sqrt((1 - R2) / df) with beta =
// r = 0.6: t^2 = 0.36 * 18 / 0.64 = 10.125.
TEST(summary_rows, one_variable) {
    analysis a = fit(20, 1, 0.36, 3.0);
    summary_values v = summary_compute(a);
    EXPECT_NEAR(val(v.f), 10.125, 1e-12);
    auto r = summary_rows(a, v);
    EXPECT_EQ(r[1], "      Omnibus F-ratio              =       10.125000");
    EXPECT_EQ(r[7], "      Determinant of Rxx           =        1.000000");
}

// A perfect fit: R2 1, no error sum of squares and no standard error; the
// omnibus F and its probability divide by zero and show the word. R2 =
// 1 - 1e-13 counts as perfect, R2 = 1 - 1e-9 does not.
TEST(summary_rows, perfect_fit) {
    analysis a = fit(21, 5, 1.0 - 1e-13, 100.0);
    summary_values v = summary_compute(a);
    EXPECT_TRUE(v.perfect);
    EXPECT_EQ(v.see, 0.0);
    EXPECT_EQ(v.sse, 0.0);
    auto r = summary_rows(a, v);
    EXPECT_EQ(r[1], "      Omnibus F-ratio              =         perfect");
    EXPECT_EQ(r[2], "      Significance Level,       p <=         perfect");
    EXPECT_EQ(r[4], "      Squared Multiple R           =        1.000000");
    EXPECT_EQ(r[6], "      Shrunken Squared R           =        1.000000");
    EXPECT_EQ(r[10], "      Error Sum of Squares         =        0.000000");
    EXPECT_EQ(r[13], "      Standard Error of Regression =        0.000000");
    EXPECT_FALSE(summary_compute(fit(21, 5, 1.0 - 1e-9, 100.0)).perfect);
}

// Each side of the perfect-fit limit (1 - R2 at most 1e-12): 1 - R2 of
// 5e-13 is a perfect fit, of 2e-12 is not, and 1e-12 itself is one.
TEST(summary_rows, each_side_of_the_perfect_fit_limit) {
    EXPECT_TRUE(perfect_fit(dd{1.0} - dd{5e-13}));
    EXPECT_TRUE(perfect_fit(dd{1.0} - dd{1e-12}));
    EXPECT_FALSE(perfect_fit(dd{1.0} - dd{2e-12}));
    EXPECT_TRUE(summary_compute(fit(21, 5, 1.0 - 5e-13, 100.0)).perfect);
    EXPECT_FALSE(summary_compute(fit(21, 5, 1.0 - 2e-12, 100.0)).perfect);
}
