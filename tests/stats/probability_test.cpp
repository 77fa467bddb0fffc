// normal_tail and f_probability: the approximations against the exact tails,
// the same steps evaluated in 30-digit decimal arithmetic (which catches a
// wrong coefficient that the approximation's own error would hide), and the
// edges.
#include "stats/probability.h"

#include <gtest/gtest.h>

namespace {

// z, then the exact tail 0.5 erfc(z / sqrt 2) and the approximation of
// Abramowitz and Stegun 26.2.17 with this package's constants, both worked
// in 30-digit arithmetic (mpmath).
struct tail_case {
    double z, exact, approx;
};
constexpr tail_case tail_cases[] = {
    {0.5, 0.30853753872598690, 0.30853757490735421},
    {1.0, 0.15865525393145705, 0.15865529553037067},
    {1.96, 0.024997895148220435, 0.024997833148568313},
    {3.0, 0.0013498980316300946, 0.0013499677168899086},
    {5.0, 2.866515718791939e-7, 2.8710511412861033e-7},
};

TEST(normal_tail, approximation_and_exact_values) {
    for (const auto& c : tail_cases) {
        EXPECT_NEAR(normal_tail(c.z), c.approx, 1e-15 + c.approx * 1e-13) << "z = " << c.z;
        // The method's bound is 7.5e-8; the two altered constants stay within it.
        EXPECT_NEAR(normal_tail(c.z), c.exact, 7.5e-8) << "z = " << c.z;
        EXPECT_EQ(normal_tail(-c.z), normal_tail(c.z)) << "z = " << c.z;
    }
}

TEST(normal_tail, edges) {
    EXPECT_EQ(normal_tail(0.0), 0.5);
    EXPECT_GT(normal_tail(5.0), 0.0);  // 5 itself is still computed
    EXPECT_EQ(normal_tail(5.0001), 0.0);
    EXPECT_EQ(normal_tail(-7.0), 0.0);
}

// F, df1, df2; the exact tail from the regularized incomplete beta function
// I(d1 F / (d1 F + d2); d1/2, d2/2), and Paulson's approximation worked in
// 30-digit arithmetic along the same steps.
struct f_case {
    double f, df1, df2, exact, approx;
};
constexpr f_case f_cases[] = {
    {4.0, 1, 119, 0.04777757533002385, 0.044986745846750778},
    {3.0, 2, 10, 0.095367431640625, 0.094478333305771789},
    {2.5, 5, 30, 0.05244410472445021, 0.051931200318498209},
    {10.0, 3, 3, 0.04524242443374549, 0.045292572829540019},  // df2 < 4: corrected
    // F < 1: the complement of the tail of 1/F = 2 with 20 and 3 df.
    {0.5, 3, 20, 0.686518612836403, 0.69008883601472717},
    // F >= 1 whose normal deviate is below 0 (df1 far above df2): the tail
    // is above one half. Taking the deviate's magnitude gave 0.373.
    {1.0, 100, 2, 0.6284721178730389, 0.62693219423108339},
};

TEST(f_probability, approximation_and_exact_values) {
    for (const auto& c : f_cases) {
        double q = f_probability(c.f, c.df1, c.df2);
        EXPECT_NEAR(q, c.approx, 1e-13) << c.f << " " << c.df1 << " " << c.df2;
        // Paulson's approximation is good to a few thousandths here.
        EXPECT_NEAR(q, c.exact, 4e-3) << c.f << " " << c.df1 << " " << c.df2;
    }
}

TEST(f_probability, edges) {
    // x = 1 gives z = (1 - a2) - 1 + a2 = 0 with equal df: one half exactly.
    EXPECT_EQ(f_probability(1.0, 7, 7), 0.5);
    EXPECT_EQ(f_probability(0.5, 3, 20), 1.0 - f_probability(2.0, 20, 3));
    EXPECT_EQ(f_probability(0.0, 1, 10), 1.0);
    EXPECT_EQ(f_probability(-0.1, 1, 10), -1.0);
    EXPECT_EQ(f_probability(2.0, 1, 0), -1.0);
    EXPECT_EQ(f_probability(2.0, 0, 5), -1.0);
    // A very large F: a tail of about 0, never below it.
    double q = f_probability(1e12, 3, 50);
    EXPECT_GE(q, 0.0);
    EXPECT_LT(q, 1e-12);
}

}  // namespace
