// The analysis of variance rows and pages, from hand-worked regressions
// whose w (the hierarchical semi-partial correlations) are given directly.
#include "modules/linfit/anova_rows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "stats/probability.h"
#include "tests/support/linfit_fit.h"

namespace {

void sizes(analysis* a, std::initializer_list<int> s) {
    int k = 1;
    for (int v : s) a->sets[k++] = static_cast<int16_t>(v);
}

std::string fmt(const char* f, double v) {
    char t[64];
    std::snprintf(t, sizeof t, f, v);
    return t;
}

}  // namespace

// N = 23, p = 2, sd[0] = 1, w = 0.6, 0.4: R2 = 0.36 + 0.16 = 0.52, dfe = 20,
// SST = 22, SSR = 11.44, SSE = 10.56, MSE = 0.528.
// F1 = 0.36 * 20 / 0.48 = 15, F2 = 0.16 * 20 / 0.48 = 6.66667; SS1 = 7.92,
// SS2 = 3.52. The set of both: MS = 5.72, F = 5.72 * 20 / 10.56 = 10.83333,
// the omnibus F ((20 * 0.52 / 0.48) / 2).
TEST(anova_pages, no_grouping_gives_the_omnibus_f_on_the_set_row) {
    analysis a = fit(23, {0.6, 0.4});
    auto pages = anova_pages(a);
    ASSERT_EQ(pages.size(), 1u);
    const auto& r = pages[0];
    ASSERT_EQ(r.size(), 7u);
    EXPECT_EQ(r[0], "             X1        1       7.92000       7.92000      15.00000  " +
                        fmt("%8.4f", f_probability(15.0, 1, 20)));
    EXPECT_EQ(r[1], "             X2        1       3.52000       3.52000       6.66667  " +
                        fmt("%8.4f", f_probability(0.16 * 20 / 0.48, 1, 20)));
    EXPECT_EQ(r[2], "  For this set:        2      11.44000       5.72000      10.83333" +
                        fmt("%10.4f", f_probability(5.72 * 20 / 10.56, 2, 20)));
    EXPECT_EQ(r[3], "");
    EXPECT_EQ(r[4], "");
    EXPECT_EQ(r[5], "          Error       20      10.56000       0.52800");
    EXPECT_EQ(r[6], "          Total       22      22.00000");
}

// From 120 cases a single variable's F is tested by both tails of the
// normal deviate sqrt(F) (one tail used to be reported, half the value); a
// set keeps the F form. N = 123, w = 0.3, 0.2: R2 = 0.13, dfe = 120,
// F1 = 0.09 * 120 / 0.87 = 12.41379, F2 = 0.04 * 120 / 0.87 = 5.51724, and
// the set F = (0.13 / 2) * 120 / 0.87 = 8.96552.
TEST(anova_pages, from_120_cases_single_variables_take_two_normal_tails) {
    analysis a = fit(123, {0.3, 0.2});
    auto r = anova_pages(a)[0];
    const double f1 = 0.09 * 120 / 0.87, f2 = 0.04 * 120 / 0.87;
    EXPECT_EQ(r[0].substr(r[0].size() - 8), fmt("%8.4f", 2 * normal_tail(std::sqrt(f1))));
    EXPECT_EQ(r[1].substr(r[1].size() - 8), fmt("%8.4f", 2 * normal_tail(std::sqrt(f2))));
    // sqrt(F2) = 2.3489: two tails 0.0188, one tail would be 0.0094.
    EXPECT_NEAR(std::stod(r[1].substr(r[1].size() - 8)), 0.0188, 0.0002);
    EXPECT_EQ(r[2].substr(r[2].size() - 10),
              fmt("%10.4f", f_probability(0.13 * 60 / 0.87, 2, 120)));
}

// One independent variable: no set row, the error block after a blank row.
TEST(anova_pages, one_variable_has_no_set_row) {
    analysis a = fit(12, {0.5}, 2.0);
    // SST = 11 * 4 = 44, SS = 11, SSE = 33 over 10 df, F = 0.25 * 10 / 0.75.
    auto pages = anova_pages(a);
    ASSERT_EQ(pages.size(), 1u);
    ASSERT_EQ(pages[0].size(), 4u);
    const std::string row = "             X1        1      11.00000      11.00000       3.33333";
    EXPECT_EQ(pages[0][0].substr(0, row.size()), row);
    EXPECT_EQ(pages[0][1], "");
    EXPECT_EQ(pages[0][2], "          Error       10      33.00000       3.30000");
    EXPECT_EQ(pages[0][3], "          Total       11      44.00000");
}

// Sizes 2, 1, 3 for p = 6: set rows after X2 and X6; X3 is a set of one.
TEST(anova_pages, sets_of_two_one_and_three) {
    analysis a = fit(40, {0.3, 0.3, 0.2, 0.2, 0.2, 0.1});
    sizes(&a, {2, 1, 3});
    auto r = anova_pages(a)[0];
    std::string kinds;
    for (const auto& row : r)
        kinds += row.empty()                              ? '_'
                 : row.substr(0, 15) == "  For this set:" ? 'S'
                 : row[13] == 'X'                         ? 'x'
                                                          : 'e';
    EXPECT_EQ(kinds, "xxS_xxxxS__ee");
    EXPECT_EQ(r[2].substr(0, 24), "  For this set:        2");
    EXPECT_EQ(r[8].substr(0, 24), "  For this set:        3");
    // The set of X4..X6 sums 39 (0.04 + 0.04 + 0.01) = 3.51.
    EXPECT_EQ(r[8].substr(24, 14), "       3.51000");
}

// The error block closes the last page when three rows still fit in 13:
// with 10 rows before it, the block takes rows 20 to 22 (the 11th to 13th
// body rows); with 11 rows it forms a page of its own, Error on its first
// row.
TEST(anova_pages, error_block_on_the_page_or_a_page_of_its_own) {
    for (int p : {10, 11}) {
        analysis a = fit(100, {});
        a.nv = p + 1;
        for (int i = 1; i <= p; ++i) {
            std::snprintf(a.names[i], sizeof a.names[i], "X%d", i);
            a.w[i] = 0.1;
            a.sets[i] = 1;
        }
        a.r2 = 0.01 * p;
        auto pages = anova_pages(a);
        if (p == 10) {
            ASSERT_EQ(pages.size(), 1u);
            ASSERT_EQ(pages[0].size(), 13u);
            EXPECT_EQ(pages[0][10], "");
            EXPECT_EQ(pages[0][11].substr(0, 15), "          Error");
            EXPECT_EQ(pages[0][12].substr(0, 15), "          Total");
        } else {
            ASSERT_EQ(pages.size(), 2u);
            EXPECT_EQ(pages[0].size(), 11u);
            ASSERT_EQ(pages[1].size(), 2u);
            EXPECT_EQ(pages[1][0].substr(0, 15), "          Error");
        }
    }
}

// Pages hold 13 rows; a set row closing on the 13th row carries the page to
// 14 (row 23 of the screen), and its blank row has no room left. With 11
// sets of one and then a set of two, p = 13: page 1 holds X1..X13 and the
// set row; the error block forms page 2.
TEST(anova_pages, a_set_row_carries_a_page_to_fourteen_rows) {
    analysis a = fit(100, {});
    a.nv = 14;
    for (int i = 1; i <= 13; ++i) {
        std::snprintf(a.names[i], sizeof a.names[i], "X%d", i);
        a.w[i] = 0.1;
    }
    a.r2 = 0.13;
    sizes(&a, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2});
    auto pages = anova_pages(a);
    ASSERT_EQ(pages.size(), 2u);
    ASSERT_EQ(pages[0].size(), 14u);
    EXPECT_EQ(pages[0][13].substr(0, 24), "  For this set:        2");
    ASSERT_EQ(pages[1].size(), 2u);
    EXPECT_EQ(pages[1][0].substr(0, 15), "          Error");
}

// A perfect fit (1 - R2 at most 1e-12): SSE and its mean square are 0 and
// every F and probability shows the word. w = 0.8, 0.6: R2 = 1 up to
// rounding; N = 10, sd[0] = 1: SS1 = 9 * 0.64 = 5.76, SS2 = 3.24.
TEST(anova_pages, perfect_fit_shows_the_word) {
    analysis a = fit(10, {0.8, 0.6});
    auto r = anova_pages(a)[0];
    EXPECT_EQ(r[0], "             X1        1       5.76000       5.76000       perfect   perfect");
    EXPECT_EQ(r[2], "  For this set:        2       9.00000       4.50000       perfect   perfect");
    EXPECT_EQ(r[5], "          Error        7       0.00000       0.00000");
    EXPECT_EQ(r[6], "          Total        9       9.00000");
}

// The set row has no blanks between its columns: a sum of squares as wide
// as its column keeps a blank before it with fewer decimals. N = 16, p = 2,
// sd[0] = 3512.1 (the Longley data's size): SST = 15 * 3512.1^2 =
// 185022696.15; the set of both (R2 = 0.995) sums 184097582.66925 and its
// mean square is 92048791.334625: 15 and 14 characters with five decimals,
// so that 13 columns hold them with three and four.
TEST(anova_pages, wide_set_sums_keep_a_blank_between_columns) {
    analysis a = fit(16, {0.99, std::sqrt(0.995 - 0.99 * 0.99)}, 3512.1);
    auto r = anova_pages(a)[0];
    const std::string lead = "  For this set:        2 184097582.669 92048791.3346";
    EXPECT_EQ(r[2].substr(0, lead.size()), lead);
}

// A dependent variable without variance: every sum of squares is 0, and the
// set's F is 0 like each variable's (0 / 0 would have shown "undefined").
TEST(anova_pages, dependent_variable_without_variance) {
    analysis a = fit(5, {0.0, 0.0}, 0.0);
    auto r = anova_pages(a)[0];
    EXPECT_EQ(r[2], "  For this set:        2       0.00000       0.00000       0.00000" +
                        fmt("%10.4f", 1.0));
    EXPECT_EQ(r[5], "          Error        2       0.00000       0.00000");
}
