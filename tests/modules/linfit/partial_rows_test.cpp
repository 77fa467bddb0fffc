// Hierarchical and simultaneous semi-partial and partial correlations, from
// hand-worked regressions whose w, beta and tolerances are given directly.
#include "modules/linfit/partial_rows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "tests/support/linfit_fit.h"

namespace {

// N = 50 cases, semi-partials W for X1..Xp, one set of all of them.
analysis fit(std::initializer_list<double> w) { return ::fit(50, w); }

}  // namespace

// w = 0.6, 0.4 (uncorrelated X1, X2): X1's partial is its correlation 0.6;
// X2's is sqrt(0.16 / (1 - 0.36)) = 0.5. The set of both shows sqrt(R2),
// R2, sqrt(R2), R2 with R2 = 0.52 (sqrt 0.721110).
TEST(hierarchical_pages, first_variable_and_the_set_of_all) {
    auto r = hierarchical_pages(fit({0.6, 0.4}))[0];
    ASSERT_EQ(r.size(), 4u);
    EXPECT_EQ(r[0], "             X1       0.600000      0.360000      0.600000      0.360000");
    EXPECT_EQ(r[1], "             X2       0.400000      0.160000      0.500000      0.250000");
    EXPECT_EQ(r[2], "  For this set:       0.721110      0.520000      0.721110      0.520000");
    EXPECT_EQ(r[3], "");
}

// A negative w gives negative semi-partial and partial correlations with
// positive squares.
TEST(hierarchical_pages, negative_coefficient) {
    auto r = hierarchical_pages(fit({0.6, -0.4}))[0];
    EXPECT_EQ(r[1], "             X2      -0.400000      0.160000     -0.500000      0.250000");
}

// Sizes 1, 2 for p = 3, w = 0.6, 0.4, 0.2: no set row after X1; the set of
// X2, X3 sums S = 0.16 + 0.04 = 0.2 and, with no set row before it, its
// partial equals its semi-partial sqrt(0.2) = 0.447214. X3's own partial:
// sqrt(0.04 / (1 - 0.52)) = 0.288675, squared 0.083333.
TEST(hierarchical_pages, sets_of_one_and_two) {
    analysis a = fit({0.6, 0.4, 0.2});
    a.sets[1] = 1;
    a.sets[2] = 2;
    auto r = hierarchical_pages(a)[0];
    ASSERT_EQ(r.size(), 5u);
    EXPECT_EQ(r[2], "             X3       0.200000      0.040000      0.288675      0.083333");
    EXPECT_EQ(r[3], "  For this set:       0.447214      0.200000      0.447214      0.200000");
}

// The squared semi-partials add up to R2, and a running sum that reaches 1
// leaves the variables after it nothing to explain: their partials show
// the word (w = 0.8, 0.6, 0.0: 0.64 + 0.36 = 1).
TEST(hierarchical_pages, squares_add_to_r2_and_a_sum_of_one_shows_the_word) {
    analysis a = fit({0.48, 0.36, 0.1, 0.05});
    dd sum = 0.0;
    for (int i = 1; i <= a.p(); ++i) sum += hierarchical_row(a, i).sr2;
    EXPECT_DOUBLE_EQ(val(sum), val(a.r2));

    analysis b = fit({0.8, 0.6, 0.0});
    auto r = hierarchical_pages(b)[0];
    // X2: 0.36 / (1 - 0.64) = 1.
    EXPECT_EQ(r[1], "             X2       0.600000      0.360000      1.000000      1.000000");
    EXPECT_EQ(r[2], "             X3       0.000000      0.000000       perfect       perfect");
}

// r(1,2) = 0.5, r(0,1) = 0.6, r(0,2) = 0.4: beta1 = (0.6 - 0.2) / 0.75 =
// 0.533333, beta2 = (0.4 - 0.3) / 0.75 = 0.133333, tolerances 0.75,
// w2 = 0.1 / sqrt(0.75) = 0.115470, R2 = 0.36 + 0.01 / 0.75 = 0.373333.
// sr1 = sqrt(0.75) 0.533333 = 0.461880, sr1^2 = 0.213333, pr1^2 = 0.213333 /
// (0.626667 + 0.213333) = 0.253968, pr1 = 0.503953; sr2 = 0.115470 = w2,
// sr2^2 = 0.013333, pr2^2 = 0.013333 / 0.64 = 0.020833, pr2 = 0.144338.
TEST(simultaneous_pages, two_correlated_variables) {
    analysis a = fit({0.6, 0.1 / std::sqrt(0.75)});
    a.beta[1] = 0.4 / 0.75;
    a.beta[2] = 0.1 / 0.75;
    a.red[1] = a.red[2] = 0.75;
    auto r = simultaneous_pages(a)[0];
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0], "             X1       0.461880      0.213333      0.503953      0.253968");
    EXPECT_EQ(r[1], "             X2       0.115470      0.013333      0.144338      0.020833");
    // The last variable after all the others is the last one hierarchically.
    EXPECT_NEAR(val(simultaneous_row(a, 2).sr), val(a.w[2]), 1e-15);
    a.beta[2] = -a.beta[2];
    EXPECT_EQ(simultaneous_pages(a)[0][1],
              "             X2      -0.115470      0.013333     -0.144338      0.020833");
}

// 14 variables: a page of 13 rows, then one of 1.
TEST(simultaneous_pages, thirteen_rows_a_page) {
    analysis a = fit({0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1});
    for (int i = 1; i <= 14; ++i) a.red[i] = 1.0, a.beta[i] = 0.1;
    auto pages = simultaneous_pages(a);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].size(), 13u);
    EXPECT_EQ(pages[1].size(), 1u);
}

// A perfect fit (R2 = 0.64 + 0.36 = 1): a variable that adds something has a
// partial of 1 (nothing else is left to explain), even when it adds very
// little (X3, beta 1e-7, as the low powers of an exact polynomial do); one
// that adds nothing would divide zero by zero and shows the word.
TEST(simultaneous_pages, perfect_fit) {
    analysis a = fit({0.8, 0.6, 0.0, 0.0});
    a.beta[1] = 0.8, a.beta[2] = 0.6, a.beta[3] = 1e-7, a.beta[4] = 0.0;
    a.red[1] = a.red[2] = a.red[3] = a.red[4] = 1.0;
    auto r = simultaneous_pages(a)[0];
    EXPECT_EQ(r[0], "             X1       0.800000      0.640000      1.000000      1.000000");
    EXPECT_EQ(r[2], "             X3       0.000000      0.000000      1.000000      1.000000");
    EXPECT_EQ(r[3], "             X4       0.000000      0.000000       perfect       perfect");
}
