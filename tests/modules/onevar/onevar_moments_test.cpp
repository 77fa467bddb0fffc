// The statistics of one variable from its running sums, with plain numbers.
#include "modules/onevar/moments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

moments sums_of(const std::vector<double>& xs, bool means = true) {
    moments m;
    for (double x : xs) moments_add(&m, x, means);
    return m;
}

std::string f5(double v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.5f", v);
    return buf;
}

// 1, 2, 3, 4 worked by hand: deviations -1.5, -0.5, 0.5, 1.5 give M2 = 5,
// M3 = 0, M4 = 2 (5.0625 + 0.0625) = 10.25; sd = sqrt(5/3), biased
// sqrt(5/4); kurtosis 4 * 10.25 / 25 - 3 = -1.36; geometric mean 24^(1/4),
// harmonic 4 / (1 + 1/2 + 1/3 + 1/4) = 48/25.
TEST(moments, worked_example) {
    moments m = sums_of({1, 2, 3, 4});
    EXPECT_EQ(m.n, 4);
    EXPECT_EQ(m.sum1, 10);
    EXPECT_EQ(m.sum2, 30);
    EXPECT_EQ(m.sum3, 100);
    EXPECT_EQ(m.sum4, 354);
    EXPECT_EQ(m.minimum, 1);
    EXPECT_EQ(m.maximum, 4);
    onestats s;
    moments_stats(m, &s);
    ASSERT_FALSE(s.constant);
    EXPECT_DOUBLE_EQ(s.mean, 2.5);
    EXPECT_DOUBLE_EQ(s.m2, 5);
    EXPECT_NEAR(s.m3, 0, 1e-12);
    EXPECT_DOUBLE_EQ(s.m4, 10.25);
    EXPECT_DOUBLE_EQ(s.sd, std::sqrt(5.0 / 3.0));
    EXPECT_DOUBLE_EQ(s.se, std::sqrt(5.0 / 3.0) / 2.0);
    EXPECT_DOUBLE_EQ(s.bsd, std::sqrt(1.25));
    EXPECT_NEAR(s.skew, 0, 1e-12);
    EXPECT_DOUBLE_EQ(s.kurt, -1.36);
    EXPECT_DOUBLE_EQ(s.range, 3);
    ASSERT_TRUE(s.cv_ok);
    EXPECT_DOUBLE_EQ(s.cv, std::sqrt(5.0 / 3.0) / 2.5);  // 0.51640, not S2/S1 = 3
    ASSERT_TRUE(s.geo_ok);
    EXPECT_DOUBLE_EQ(s.geo, std::pow(24.0, 0.25));
    ASSERT_TRUE(s.harm_ok);
    EXPECT_DOUBLE_EQ(s.harm, 1.92);
}

TEST(moments, constants) {
    struct constant_case {
        const char* what;
        std::vector<double> xs;
    };
    const constant_case cases[] = {
        {"no value", {}},
        {"one value", {7}},
        {"all equal", {5, 5, 5}},
        {"large and equal", {1e15, 1e15, 1e15, 1e15}},
    };
    for (const auto& c : cases) {
        onestats s;
        moments_stats(sums_of(c.xs), &s);
        EXPECT_TRUE(s.constant) << c.what;
    }
}

// The means are refused once a value of 0 or below is seen; a value below 1
// makes the log sum negative, which is no refusal.
TEST(moments, refused_means) {
    struct means_case {
        const char* what;
        std::vector<double> xs;
        bool geo_ok, harm_ok;
        double geo, harm;
    };
    const means_case cases[] = {
        {"a negative value", {-1, 2, 3}, false, false, 0, 0},
        {"a zero", {2, 0, 8}, false, false, 0, 0},
        {"the bad value last", {2, 8, -0.5}, false, false, 0, 0},
        // ln 0.5 + ln 1 + ln 2 = 0; 3 / (2 + 1 + 0.5)
        {"a value below 1", {0.5, 1, 2}, true, true, 1.0, 3.0 / 3.5},
    };
    for (const auto& c : cases) {
        onestats s;
        moments_stats(sums_of(c.xs), &s);
        ASSERT_FALSE(s.constant) << c.what;
        EXPECT_EQ(s.geo_ok, c.geo_ok) << c.what;
        EXPECT_EQ(s.harm_ok, c.harm_ok) << c.what;
        if (c.geo_ok) {
            EXPECT_NEAR(s.geo, c.geo, 1e-15) << c.what;
        }
        if (c.harm_ok) {
            EXPECT_DOUBLE_EQ(s.harm, c.harm) << c.what;
        }
    }
    // The other statistics of -1, 2, 3 stay: mean 4/3, M2 = 14 - 16/3.
    onestats s;
    moments_stats(sums_of({-1, 2, 3}), &s);
    EXPECT_DOUBLE_EQ(s.mean, 4.0 / 3.0);
    EXPECT_DOUBLE_EQ(s.m2, 14.0 - 16.0 / 3.0);
}

TEST(moments, extremes_and_zero_mean) {
    onestats s;
    moments m = sums_of({-5, -3, -8});
    EXPECT_EQ(m.maximum, -3);  // the largest of negative values
    EXPECT_EQ(m.minimum, -8);
    moments_stats(m, &s);
    EXPECT_DOUBLE_EQ(s.range, 5);
    moments_stats(sums_of({-1, 1, -2, 2}), &s);
    EXPECT_FALSE(s.cv_ok);  // mean 0: no coefficient of variation
}

// Values far from zero beside their spread. The certified results are
// mean 10000000.2 and sd 0.1 (constructed: 10000000.2, then 500 pairs of
// 10000000.1 and 10000000.3; deviations 0, then 500 pairs of -0.1, 0.1,
// sd = sqrt(1000 * 0.01 / 1000)). Sums of raw powers would lose all of the
// spread here: x^2 is about 1e14, where a double keeps steps of 0.016.
TEST(moments, large_values_small_spread) {
    struct shift_case {
        double base;
        const char* mean;
    };
    const shift_case cases[] = {
        {1.0, "1.20000"},
        {1000000.0, "1000000.20000"},
        {10000000.0, "10000000.20000"},
        {1000000000.0, "1000000000.20000"},
    };
    for (const auto& c : cases) {
        std::vector<double> xs = {c.base + 0.2};
        for (int i = 0; i < 500; ++i) {
            xs.push_back(c.base + 0.1);
            xs.push_back(c.base + 0.3);
        }
        onestats s;
        moments_stats(sums_of(xs), &s);
        ASSERT_FALSE(s.constant) << c.base;
        EXPECT_EQ(f5(s.mean), c.mean) << c.base;
        EXPECT_EQ(f5(s.sd), "0.10000") << c.base;
        // The doubles of x.1 and x.3 lie a little unevenly about x.2.
        EXPECT_NEAR(s.skew, 0.0, 5e-6) << c.base;
    }
}

// 1 to 1000 (more than 181 values: N^2 is formed as a double). For the
// integers 1..n the excess kurtosis is -6 (n^2 + 1) / (5 (n^2 - 1)) and the
// skewness is 0.
TEST(moments, many_values_textbook_formulas) {
    std::vector<double> xs;
    for (int i = 1; i <= 1000; ++i) xs.push_back(i);
    onestats s;
    moments_stats(sums_of(xs), &s);
    const double n2 = 1000.0 * 1000.0;
    EXPECT_NEAR(s.kurt, -6.0 * (n2 + 1.0) / (5.0 * (n2 - 1.0)), 1e-12);
    EXPECT_NEAR(s.skew, 0.0, 1e-12);
    EXPECT_DOUBLE_EQ(s.mean, 500.5);
    // sd of 1..n: sqrt(n (n + 1) / 12)
    EXPECT_NEAR(s.sd, std::sqrt(1000.0 * 1001.0 / 12.0), 1e-10);
}

// Without the means, neither the logarithms nor the reciprocals are taken,
// and the other statistics do not change.
TEST(moments, means_not_wanted) {
    moments with = sums_of({0.5, 2, 4}, true);
    moments without = sums_of({0.5, 2, 4}, false);
    EXPECT_EQ(without.logsum, 0.0);
    EXPECT_EQ(without.recsum, 0.0);
    EXPECT_NE(with.logsum, 0.0);
    onestats a, b;
    moments_stats(with, &a);
    moments_stats(without, &b);
    EXPECT_EQ(a.mean, b.mean);
    EXPECT_EQ(a.sd, b.sd);
    EXPECT_EQ(a.kurt, b.kurt);
}

}  // namespace
