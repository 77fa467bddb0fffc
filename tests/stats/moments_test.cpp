// The statistics of one variable from its running sums, with plain numbers.
#include "stats/moments.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/levels.h"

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
    EXPECT_EQ(m.sum(1), 10);
    EXPECT_EQ(m.sum(2), 30);
    EXPECT_EQ(m.sum(3), 100);
    EXPECT_EQ(m.sum(4), 354);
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

// Exact sums of integers in 128 bits, and the rounding of a quotient to five
// decimals as "%.5f" shows it, worked in integers: the expected values of the
// tests below come from these, not from the formulas under test.
__extension__ typedef __int128 i128;

std::string exact5(i128 num, i128 den) {
    if (den < 0) num = -num, den = -den;
    bool neg = num < 0;
    i128 a = neg ? -num : num;
    i128 q = a * 100000 / den, r = a * 100000 % den;
    if (2 * r >= den) ++q;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%s%lld.%05lld", neg && q != 0 ? "-" : "",
                  static_cast<long long>(q / 100000), static_cast<long long>(q % 100000));
    return buf;
}

// Plain running sums drift by a rounding an addition: over thousands of
// values that shows in the printed digits. The sums must hold what a double
// can hold of the exact sum.
TEST(moments, sums_keep_the_digits_a_double_holds) {
    // 10000000.2, then 500 pairs 10000000.1, 10000000.3: Sum X is
    // 1001 * 10000000.2 = 10010000200.2 (a plain running sum gives .20010).
    std::vector<double> xs = {10000000.2};
    for (int i = 0; i < 500; ++i) {
        xs.push_back(10000000.1);
        xs.push_back(10000000.3);
    }
    EXPECT_EQ(f5(sums_of(xs).sum(1)), "10010000200.20000");

    // Integers just above 2^26: their squares are exact doubles, their sum
    // runs past 2^53, where a plain sum drops the low bits of every square.
    // The exact sum, in 128 bits, rounds once to a double.
    xs.clear();
    i128 s2 = 0;
    for (int i = 0; i < 20000; ++i) {
        long long x = (1LL << 26) + (i * 7919LL) % 10007;
        xs.push_back(static_cast<double>(x));
        s2 += static_cast<i128>(x) * x;
    }
    const double want = static_cast<double>(s2);
    EXPECT_NEAR(sums_of(xs).sum(2), want, std::nextafter(want, 1e300) - want);
}

// The central sums when the first value lies far off the centre: the
// deviations from it are large, and the moments are the small differences
// of large sums. Integer data: every deviation and its powers are exact, so
// N M2 = N D2 - D1^2 and N^2 M3 = N^2 D3 - 3 N D1 D2 + 2 D1^3 are exact in
// 128 bits (D the sums of the deviations from the first value, 0 here).
TEST(moments, central_sums_with_the_first_value_off_centre) {
    std::vector<double> xs = {0};
    i128 d1 = 0, d2 = 0, d3 = 0;
    for (long long i = 1; i < 2000; ++i) {
        long long x = 2000 + (i * 7919) % 1999 - (i % 7) * (i % 11);
        xs.push_back(static_cast<double>(x));
        d1 += x;
        d2 += static_cast<i128>(x) * x;
        d3 += static_cast<i128>(x) * x * x;
    }
    const i128 n = static_cast<i128>(xs.size());
    onestats s;
    moments_stats(sums_of(xs), &s);
    ASSERT_FALSE(s.constant);
    EXPECT_EQ(f5(s.m2), exact5(n * d2 - d1 * d1, n));
    EXPECT_EQ(f5(s.m3), exact5(n * n * d3 - 3 * n * d1 * d2 + 2 * d1 * d1 * d1, n * n));
    EXPECT_EQ(f5(s.mean), exact5(d1, n));
}

// The sums of logarithms and reciprocals over many values: 150000 pairs
// a = m - 0.25, b = m + 0.25 with m = 10000000.5. By hand the geometric mean
// is sqrt(ab) = sqrt(m^2 - 0.0625) = m - 3.1e-9 and the harmonic mean
// 2ab / (a + b) = m - 0.0625 / m = m - 6.3e-9: both print as m.
TEST(moments, means_of_many_values) {
    std::vector<double> xs;
    for (int i = 0; i < 150000; ++i) {
        xs.push_back(10000000.25);
        xs.push_back(10000000.75);
    }
    onestats s;
    moments_stats(sums_of(xs), &s);
    ASSERT_TRUE(s.geo_ok);
    ASSERT_TRUE(s.harm_ok);
    EXPECT_EQ(f5(s.geo), "10000000.50000");
    EXPECT_EQ(f5(s.harm), "10000000.50000");
}

// Without the means, neither the logarithms nor the reciprocals are taken,
// and the other statistics do not change.
TEST(moments, means_not_wanted) {
    moments with = sums_of({0.5, 2, 4}, true);
    moments without = sums_of({0.5, 2, 4}, false);
    EXPECT_EQ(without.logsum.value(), 0.0);
    EXPECT_EQ(without.recsum.value(), 0.0);
    EXPECT_NE(with.logsum.value(), 0.0);
    onestats a, b;
    moments_stats(with, &a);
    moments_stats(without, &b);
    EXPECT_EQ(a.mean, b.mean);
    EXPECT_EQ(a.sd, b.sd);
    EXPECT_EQ(a.kurt, b.kurt);
}

}  // namespace

namespace {

bool no_nan(const onestats& s) {
    const double all[] = {s.mean, s.m2,    s.m3, s.m4,      s.sd,      s.se,      s.bsd,    s.skew,
                          s.kurt, s.range, s.cv, s.sums[0], s.sums[1], s.sums[2], s.sums[3]};
    for (double v : all)
        if (v != v) return false;
    return true;
}

}  // namespace

// Values whose powers leave the range of a double, far up or far down. The
// deviations are summed scaled by a power of two, so every statistic that a
// double holds is right; a sum beyond the range is infinite (the report
// shows a word), and nothing is NaN. These used to give a NaN skewness, an
// infinite or NaN sum of fourth powers, and "constant" for data that vary.
// Worked with the values scaled to 1, 2, 4 and 1, 2, 3 (statistics without
// a dimension do not change with the scale):
//   1, 2, 4: mean 7/3, deviations -4/3, -1/3, 5/3; M2 = 42/9, M3 = 60/27,
//     M4 = 882/81; sd = sqrt(M2 / 2) = sqrt(7/3); skewness
//     M3 / (M2 sqrt(M2 / 3)) = 10 / (7 sqrt 14) = 0.381802; kurtosis
//     3 M4 / M2^2 - 3 = 3 * 98/196 - 3 = -1.5.
//   1, 2, 3: mean 2, M2 = 2, M3 = 0, M4 = 2; sd 1, skewness 0, kurtosis
//     3 * 2 / 4 - 3 = -1.5.
TEST(moments, values_beyond_the_range_of_powers) {
    struct range_case {
        const char* what;
        double scale;                    // the values are 1, 2, 4 or 1, 2, 3 times this
        bool four;                       // 1, 2, 4 (else 1, 2, 3)
        bool m2_fits, m3_fits, m4_fits;  // M2 .. M4 within the range
        bool s3_fits, s4_fits;           // the sums of x^3 and x^4 within it
    };
    const range_case cases[] = {
        {"1e110 (M3, M4 overflow)", 1e110, true, true, false, false, false, false},
        {"1e155 (M2 overflows)", 1e155, false, false, false, false, false, false},
        {"1e-170 (squares underflow)", 1e-170, false, true, true, true, true, true},
        {"1e-300", 1e-300, true, true, true, true, true, true},
        {"1 (nothing leaves the range)", 1.0, true, true, true, true, true, true},
    };
    for (const auto& c : cases) {
        const double a = c.scale, b = 2 * c.scale, d = (c.four ? 4 : 3) * c.scale;
        onestats s;
        moments_stats(sums_of({a, b, d}), &s);
        ASSERT_FALSE(s.constant) << c.what;
        EXPECT_TRUE(no_nan(s)) << c.what;
        const double mean = (c.four ? 7.0 / 3.0 : 2.0) * c.scale;
        const double sd = (c.four ? std::sqrt(7.0 / 3.0) : 1.0) * c.scale;
        EXPECT_NEAR(s.mean / mean, 1.0, 1e-15) << c.what;
        EXPECT_NEAR(s.sd / sd, 1.0, 1e-15) << c.what;
        EXPECT_NEAR(s.bsd / (sd * std::sqrt(2.0 / 3.0)), 1.0, 1e-15) << c.what;
        EXPECT_NEAR(s.skew, c.four ? 10.0 / (7.0 * std::sqrt(14.0)) : 0.0, 1e-14) << c.what;
        EXPECT_NEAR(s.kurt, -1.5, 1e-14) << c.what;
        EXPECT_EQ(std::isfinite(s.m2), c.m2_fits) << c.what;
        EXPECT_EQ(std::isfinite(s.m3), c.m3_fits) << c.what;
        EXPECT_EQ(std::isfinite(s.m4), c.m4_fits) << c.what;
        EXPECT_EQ(std::isfinite(s.sums[2]), c.s3_fits) << c.what;
        EXPECT_EQ(std::isfinite(s.sums[3]), c.s4_fits) << c.what;
        // M2 below the range of normal doubles (2e-340 for 1e-170) is 0 or
        // nearly so, which is what five decimals show of it.
        const double m2 = (c.four ? 42.0 / 9.0 : 2.0) * c.scale * c.scale;
        if (c.m2_fits && m2 > 1e-300) {
            EXPECT_NEAR(s.m2 / m2, 1.0, 1e-15) << c.what;
        } else if (c.m2_fits) {
            EXPECT_LT(s.m2, 1e-300) << c.what;
            EXPECT_GE(s.m2, 0.0) << c.what;
        }
    }
}

// "It's a constant." only when every value is equal, at any magnitude; and
// a deviation from a run of equal values far out of the range of the
// others moves the scale on the way without losing the sums made so far.
TEST(moments, constant_only_when_all_values_are_equal) {
    onestats s;
    for (double x : {1e-300, 1e-170, 1e155, 1e300, -1e308}) {
        moments_stats(sums_of({x, x, x}), &s);
        EXPECT_TRUE(s.constant) << x;
        moments_stats(sums_of({x, x, std::nextafter(x, 0.0)}), &s);
        EXPECT_FALSE(s.constant) << x;
        EXPECT_TRUE(no_nan(s)) << x;
        EXPECT_GT(s.sd, 0.0) << x;
    }
    // 0, 1e-200, then 1e200: the scale is set by 1e-200 and moves up by
    // 2^1328 at 1e200. By hand, with t = 1e200: mean t/3, M2 = 2t^2/3 (the
    // 1e-200 is nothing beside it), sd = t/sqrt(3), skewness of 0, 0, 1:
    // (2/27) / ((2/9) sqrt(2/9)) = 0.707107.
    moments_stats(sums_of({0.0, 1e-200, 1e200}), &s);
    ASSERT_FALSE(s.constant);
    EXPECT_NEAR(s.sd / (1e200 / std::sqrt(3.0)), 1.0, 1e-15);
    EXPECT_NEAR(s.skew, 1.0 / std::sqrt(2.0), 1e-14);
    // Opposite values: their cubes leave the range, but the sum of the
    // cubes is 0 (the values are summed scaled too); the sum of squares,
    // 2e400, does not fit. The first value is -t, the deviations 0 and 2t:
    // sd = sqrt(2) t. With 3e200 besides, the cubes sum to 18e600.
    moments_stats(sums_of({-1e200, 1e200}), &s);
    EXPECT_EQ(s.sums[0], 0.0);
    EXPECT_EQ(s.sums[2], 0.0);
    EXPECT_FALSE(std::isfinite(s.sums[1]));
    EXPECT_FALSE(std::isfinite(s.sums[3]));
    EXPECT_NEAR(s.sd / (1e200 * std::sqrt(2.0)), 1.0, 1e-15);
    moments_stats(sums_of({-1e200, 1e200, 3e200}), &s);
    EXPECT_NEAR(s.sums[0] / 3e200, 1.0, 1e-15);
    EXPECT_FALSE(std::isfinite(s.sums[2]));
    EXPECT_TRUE(no_nan(s));
}

namespace {

// The value of column K of case C in run SEED of the side-by-side tests:
// the missing code, zeros of both signs, values that move a scale up
// part-way (1e-300 after 1, 1e250 after small ones), values far from zero
// beside their spread, and common ones.
constexpr double side_code = -999;

double side_value(unsigned seed, int c, int k) {
    unsigned h = (seed * 2654435761u) ^ (static_cast<unsigned>(c) * 40503u) ^
                 (static_cast<unsigned>(k) * 2246822519u);
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    switch (h % 23) {
        case 0:
            return side_code;
        case 1:
            return 0.0;
        case 2:
            return -0.0;
        case 3:
            return c > 40 ? 1e250 : 1.0;
        case 4:
            return c > 20 ? 1e-300 : 2.5;
        case 5:
            return -1e7 - (h % 1000) / 100.0;
        default:
            return (static_cast<int>(h % 200000) - 100000) / 100.0;
    }
}

}  // namespace

// A run of cases added side by side (moments_add_cases) must leave every
// record as the column added alone (moments_add_run) leaves it, to the
// bit: the same sums, error terms, scales, extremes and counts. The runs
// hold what moves the one-variable add off its common path: missing codes,
// a column that starts with codes and zeros (no first value, no scale yet),
// anchored records, values that move a scale up part-way (1e-300 after 1,
// 1e250 after small ones), negative zeros, and skipped columns, for every
// width from 1 to 9 (groups of four and the rest).
TEST(moments, cases_side_by_side_as_columns_alone) {
    const double code = side_code;
    for (int width = 1; width <= 9; ++width) {
        for (unsigned seed = 1; seed <= 12; ++seed) {
            const int count = 64;
            std::vector<double> run(static_cast<size_t>(count * width));
            for (int c = 0; c < count; ++c)
                for (int k = 0; k < width; ++k) {
                    double v = side_value(seed, c, k);
                    // Column 0 gives no value for a while, then zeros.
                    if (k == 0 && c < 10) v = c < 5 ? code : 0.0;
                    run[static_cast<size_t>(c * width + k)] = v;
                }
            std::vector<moments> side(static_cast<size_t>(width)), alone(side);
            for (int k = 0; k < width; ++k)
                if (seed % 3 == 0 && k % 2 == 1) {
                    moments_anchor(&side[static_cast<size_t>(k)], 400.0);
                    moments_anchor(&alone[static_cast<size_t>(k)], 400.0);
                }
            std::vector<moments*> ptrs;
            for (int k = 0; k < width; ++k)
                // Every third column skipped in some runs.
                ptrs.push_back(seed % 4 == 1 && k % 3 == 2 ? nullptr
                                                           : &side[static_cast<size_t>(k)]);
            // Two runs one after the other: the second starts from sums.
            for (int half = 0; half < 2; ++half) {
                const double* x = run.data() + static_cast<size_t>(half * 32 * width);
                moments_add_cases(ptrs.data(), width, x, static_cast<size_t>(width), 32, code,
                                  false);
                for (int k = 0; k < width; ++k)
                    if (ptrs[static_cast<size_t>(k)])
                        moments_add_run(&alone[static_cast<size_t>(k)], x + k,
                                        static_cast<size_t>(width), 32, code, false);
            }
            for (int k = 0; k < width; ++k) {
                SCOPED_TRACE("width " + std::to_string(width) + " seed " + std::to_string(seed) +
                             " column " + std::to_string(k));
                const moments& a = side[static_cast<size_t>(k)];
                const moments& b = alone[static_cast<size_t>(k)];
                EXPECT_EQ(a.n, b.n);
                if (ptrs[static_cast<size_t>(k)] == nullptr) {
                    EXPECT_EQ(a.n, 0);
                }
                EXPECT_EQ(std::memcmp(a.s, b.s, sizeof a.s), 0);
                EXPECT_EQ(std::memcmp(a.c, b.c, sizeof a.c), 0);
                EXPECT_EQ(std::memcmp(a.scale, b.scale, sizeof a.scale), 0);
                EXPECT_EQ(std::memcmp(a.down, b.down, sizeof a.down), 0);
                EXPECT_EQ(std::memcmp(a.cdown, b.cdown, sizeof a.cdown), 0);
                EXPECT_EQ(std::memcmp(&a.shift, &b.shift, sizeof a.shift), 0);
                EXPECT_EQ(std::memcmp(&a.minimum, &b.minimum, sizeof a.minimum), 0);
                EXPECT_EQ(std::memcmp(&a.maximum, &b.maximum, sizeof a.maximum), 0);
            }
        }
    }
}

namespace {

// Whether A and B are the same record to the bit.
void expect_same(const moments& a, const moments& b) {
    EXPECT_EQ(a.n, b.n);
    EXPECT_TRUE(same_bits(a.shift, b.shift));
    EXPECT_EQ(a.anchored, b.anchored);
    for (int l = 0; l < 2; ++l) {
        EXPECT_EQ(a.scale[l], b.scale[l]);
        EXPECT_TRUE(same_bits(a.down[l], b.down[l]));
        EXPECT_TRUE(same_bits(a.cdown[l], b.cdown[l]));
        EXPECT_TRUE(same_bits(a.limit[l], b.limit[l]));
        for (int k = 0; k < 4; ++k) {
            EXPECT_TRUE(same_bits(a.s[k][l], b.s[k][l])) << "power " << k + 1 << " lane " << l;
            EXPECT_TRUE(same_bits(a.c[k][l], b.c[k][l])) << "power " << k + 1 << " lane " << l;
        }
    }
    EXPECT_TRUE(same_bits(a.logsum.p, b.logsum.p));
    EXPECT_EQ(a.logsum.e, b.logsum.e);
    EXPECT_EQ(a.logsum.n, b.logsum.n);
    EXPECT_TRUE(same_bits(a.recsum.s, b.recsum.s));
    EXPECT_TRUE(same_bits(a.recsum.c, b.recsum.c));
    EXPECT_EQ(a.logrefused, b.logrefused);
    EXPECT_EQ(a.recrefused, b.recrefused);
    EXPECT_TRUE(same_bits(a.minimum, b.minimum));
    EXPECT_TRUE(same_bits(a.maximum, b.maximum));
}

// The records of WIDTH columns of run SEED (64 cases, in two runs of 32),
// added side by side (moments_add_cases) or column by column
// (moments_add_run), with or without the sums for the means; some columns
// anchored, some skipped.
std::vector<moments> records(int width, unsigned seed, bool cases, bool means) {
    std::vector<double> run(static_cast<size_t>(64 * width));
    for (int c = 0; c < 64; ++c)
        for (int k = 0; k < width; ++k) {
            double v = side_value(seed, c, k);
            if (k == 0 && c < 10) v = c < 5 ? side_code : 0.0;
            // Now and then a value of 0 or below among positive ones.
            if (means && k % 2 == 0 && v <= 0.0 && c % 7 != 3) v = 1.0 + c;
            run[static_cast<size_t>(c * width + k)] = v;
        }
    std::vector<moments> m(static_cast<size_t>(width));
    std::vector<moments*> ptrs;
    for (int k = 0; k < width; ++k) {
        if (seed % 3 == 0 && k % 2 == 1) moments_anchor(&m[static_cast<size_t>(k)], 400.0);
        ptrs.push_back(seed % 4 == 1 && k % 3 == 2 ? nullptr : &m[static_cast<size_t>(k)]);
    }
    for (int half = 0; half < 2; ++half) {
        const double* x = run.data() + static_cast<size_t>(half * 32 * width);
        if (cases) {
            moments_add_cases(ptrs.data(), width, x, static_cast<size_t>(width), 32, side_code,
                              means);
        } else {
            for (int k = 0; k < width; ++k)
                if (ptrs[static_cast<size_t>(k)])
                    moments_add_run(ptrs[static_cast<size_t>(k)], x + k, static_cast<size_t>(width),
                                    32, side_code, means);
        }
    }
    return m;
}

class moments_levels : public each_level {};

// At every level of vector instructions the processor has, every record
// the same to the bit as the plain loop's, added side by side or column by
// column, with and without the sums for the means, for widths of 1 to 9.
TEST_P(moments_levels, records_the_same_as_the_plain_loop) {
    for (bool means : {false, true})
        for (bool cases : {false, true})
            for (int width = 1; width <= 9; ++width)
                for (unsigned seed = 1; seed <= 12; ++seed) {
                    const std::vector<moments> here = records(width, seed, cases, means);
                    const std::vector<moments> plain =
                        at_level(isa_plain, [&] { return records(width, seed, false, means); });
                    for (int k = 0; k < width; ++k) {
                        SCOPED_TRACE("means " + std::to_string(means) + " side by side " +
                                     std::to_string(cases) + " width " + std::to_string(width) +
                                     " seed " + std::to_string(seed) + " column " +
                                     std::to_string(k));
                        expect_same(here[static_cast<size_t>(k)], plain[static_cast<size_t>(k)]);
                    }
                }
}

TARN_EVERY_LEVEL(moments_levels);

}  // namespace
