// Residuals case by case and the selection rule of a percentage.
#include "modules/linfit/residual_rows.h"

#include <gtest/gtest.h>

#include <cstdio>

// b = 1, 2, -0.5 and x = (10, 3, 4): Y' = 1 + 3 * 2 + 4 * -0.5 = 5, e = 5,
// t = 5 / 2.5 = 2.
TEST(residual_case, estimate_residual_and_t) {
    const double b[] = {1.0, 2.0, -0.5};
    const double x[] = {10.0, 3.0, 4.0};
    residual_value v = residual_case(b, 2, x, 2.5);
    EXPECT_EQ(v.yhat, 5.0);
    EXPECT_EQ(v.e, 5.0);
    EXPECT_EQ(v.t, 2.0);
    EXPECT_EQ(residual_line(v), "10.000000      5.000000      5.000000      2.000000\n");
    // Y - Y' - e is 0 for any case, exactly, since e is Y - Y'.
    const double x2[] = {0.1, 0.7, 1e6};
    residual_value w = residual_case(b, 2, x2, 0.3);
    EXPECT_EQ(w.y - w.yhat - w.e, 0.0);
    // A residual a little below zero is written without the sign.
    residual_value z{3.0, 3.0000000001, -1e-10, -2e-10};
    EXPECT_EQ(residual_line(z), "3.000000      3.000000      0.000000      0.000000\n");
}

// A perfect fit has no standard error: its t values are 0, not a division
// by zero.
TEST(residual_case, perfect_fit_writes_t_as_zero) {
    const double b[] = {0.0, 1.0};
    const double x[] = {2.0, 2.0 + 1e-15};
    residual_value v = residual_case(b, 1, x, 0.0);
    EXPECT_EQ(v.t, 0.0);
}

TEST(residual_taken, percentage_rule) {
    struct {
        double fraction, u;
        bool taken;
    } cases[] = {
        {1.0, 0.999999, true},  // 100 percent takes every case
        {0.5, 0.4999, true},    // below the fraction
        {0.5, 0.5, false},      // equal is not below
        {0.5, 0.9, false},     {0.01, 0.0, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(residual_taken(c.fraction, c.u), c.taken) << c.fraction << " " << c.u;
}
