// Percentile positions, the choice of round class widths and their limits,
// and bar lengths, from tables.
#include "modules/freqdist/classes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

TEST(freqdist_classes, percentile_positions) {
    struct row {
        int64_t n;
        double p;
        int64_t lo;
        double frac;
    } rows[] = {
        {1, 0.5, 0, 0.0},   {2, 0.5, 0, 0.5},     {4, 0.5, 1, 0.5},    {5, 0.5, 2, 0.0},
        {5, 0.25, 1, 0.0},  {2, 0.95, 0, 0.95},   {40, 0.05, 1, 0.95}, {40, 0.95, 37, 0.05},
        {21, 0.05, 1, 0.0}, {101, 0.10, 10, 0.0},
    };
    for (const row& r : rows) {
        pctpos at = pct_position(r.n, r.p);
        EXPECT_EQ(at.lo, r.lo) << r.n << " " << r.p;
        EXPECT_NEAR(at.frac, r.frac, 1e-12) << r.n << " " << r.p;
    }
    EXPECT_EQ(pct_between(1.0, 2.0, 0.5), 1.5);
    EXPECT_EQ(pct_between(3.0, 3.0, 0.3), 3.0);
    // Both signs near the top of the range: no overflow.
    EXPECT_EQ(pct_between(-1e308, 1e308, 0.5), 0.0);
}

TEST(freqdist_classes, round_widths_nearest_fifteen_classes) {
    struct row {
        double min, max;
        double width;
        double first;  // the lower limit of the first class
        int count;
        int decimals;
    } rows[] = {
        {21, 64, 5, 20, 9, 0},            // 2 gives 22 classes, 5 gives 9: 9 is nearer 15
        {0, 100, 10, 0, 10, 0},           // 10 and 20 are as near: the fewer
        {0.013, 0.987, 0.1, 0, 10, 1},    // 0.05 gives 20, 0.1 gives 10
        {-3.2, 2.9, 0.5, -3.5, 13, 1},    // negative limits
        {1000, 250000, 20000, 0, 13, 0},  // 10000 gives 25
        {26.6, 49.3, 2, 26, 12, 0},
        {0.00012, 0.00089, 0.00005, 0.0001, 16, 5},
        {0.000012, 0.000089, 0.000005, 0.00001, 16, 5},  // at most five decimals
        {-1e308, 1e308, 2e307, -1e308, 10, 0},           // a range beyond a double
    };
    for (const row& r : rows) {
        classes c = choose_classes(r.min, r.max);
        EXPECT_DOUBLE_EQ(c.width, r.width) << r.min << " " << r.max;
        EXPECT_DOUBLE_EQ(class_limit(c, 0), r.first) << r.min << " " << r.max;
        EXPECT_EQ(c.count, r.count) << r.min << " " << r.max;
        EXPECT_EQ(c.decimals, r.decimals) << r.min << " " << r.max;
        EXPECT_LE(class_limit(c, 0), r.min);
        EXPECT_GE(class_limit(c, c.count), r.max);
        EXPECT_GE(c.count, 8);
        EXPECT_LE(c.count, 25);
    }
}

TEST(freqdist_classes, a_class_holds_its_lower_limit_the_last_both) {
    classes c = choose_classes(0, 100);
    ASSERT_EQ(c.count, 10);
    struct row {
        double x;
        int cls;
    } rows[] = {{0, 0}, {9.999, 0}, {10, 1}, {55, 5}, {90, 9}, {99.99, 9}, {100, 9}};
    for (const row& r : rows) EXPECT_EQ(class_of(c, r.x), r.cls) << r.x;
    // Decimal limits are the doubles the same numbers read as from a file.
    classes d = choose_classes(0.013, 0.987);
    for (int j = 1; j < d.count; ++j) {
        const double limit = j / 10.0;
        EXPECT_EQ(class_limit(d, j), limit);
        EXPECT_EQ(class_of(d, limit), j);
        EXPECT_EQ(class_of(d, std::nextafter(limit, 0.0)), j - 1);
    }
}

// Values down among the subnormal doubles: the inverse of the width is
// infinite, and every value still falls in the class its limits give.
TEST(freqdist_classes, classes_of_subnormal_width) {
    const double tiny = std::numeric_limits<double>::denorm_min();
    classes c = choose_classes(0.0, 40 * tiny);
    ASSERT_GE(c.count, 1);
    for (int i = 0; i <= 40; ++i) {
        const double x = i * tiny;
        const int j = class_of(c, x);
        ASSERT_GE(j, 0) << i;
        ASSERT_LT(j, c.count) << i;
        EXPECT_LE(c.limits[static_cast<size_t>(j)], x) << i;
        if (j < c.count - 1) {
            EXPECT_LT(x, c.limits[static_cast<size_t>(j) + 1]) << i;
        }
    }
}

TEST(freqdist_classes, bars_scale_to_the_largest_class) {
    struct row {
        int64_t count, max;
        int cells, halves;
    } rows[] = {
        {10, 10, 37, 74}, {5, 10, 37, 37}, {1, 1000, 37, 1}, {0, 10, 37, 0}, {4, 6, 30, 40}};
    for (const row& r : rows) EXPECT_EQ(bar_halves(r.count, r.max, r.cells), r.halves);
}

}  // namespace
