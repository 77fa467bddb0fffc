// Double-double arithmetic against exact arithmetic (tests/support/exact.h):
// the error-free sum and product give the exact result in two parts; the
// operations on pairs come within a few units of 2^-106 of the exact value.
#include "stats/dd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <random>

#include "tests/support/exact.h"

namespace {

exact of(dd x) { return exact_sum(x.hi, x.lo); }

// Doubles of every sign over a wide range of exponents, a fixed sequence.
struct draws {
    std::mt19937_64 gen{19901990};
    double next(int lo = -60, int hi = 60) {
        std::uniform_real_distribution<double> m(0.5, 1.0);
        std::uniform_int_distribution<int> e(lo, hi);
        const double v = std::ldexp(m(gen), e(gen));
        return gen() & 1 ? -v : v;
    }
    // A double-double whose low part is at most half an ulp of its high one.
    dd pair(int lo = -60, int hi = 60) {
        const double h = next(lo, hi);
        return quick_sum(h, std::ldexp(next(-1, 0), std::ilogb(h) - 54));
    }
};

// The low part of a normalised pair is within half an ulp of the high part.
bool normalised(dd x) { return std::fabs(x.lo) <= 0.5 * std::ldexp(1.0, std::ilogb(x.hi) - 52); }

TEST(dd, two_sum_and_two_prod_are_exact) {
    draws d;
    for (int i = 0; i < 20000; ++i) {
        const double a = d.next(), b = i % 3 ? d.next() : -a * (1 + 0x1p-40);
        const dd s = two_sum(a, b);
        ASSERT_EQ(s.hi, a + b);
        ASSERT_TRUE(within(of(s), exact::of(a) + exact::of(b), 4000)) << a << " " << b;
        const dd p = two_prod(a, b);
        ASSERT_EQ(p.hi, a * b);
        ASSERT_TRUE(within(of(p), exact::of(a) * exact::of(b), 4000)) << a << " " << b;
        ASSERT_TRUE(normalised(p)) << a << " " << b;
    }
    // Near the top of the split's range, and products of 53-bit odd integers.
    const double big = std::ldexp(0x1.fffffffffffffp0, 994);
    const dd p = two_prod(big, 0x1.0000000000001p-1000);
    EXPECT_TRUE(within(of(p), exact::of(big) * exact::of(0x1.0000000000001p-1000), 4000));
    const double m = 9007199254740991.0;  // 2^53 - 1
    EXPECT_TRUE(within(of(two_prod(m, m)), exact::of(m) * exact::of(m), 4000));
}

// Sums and differences within 2^-104 of the larger operand (the bound of
// this addition, which needs no branch), products, quotients and square
// roots within 2^-103 of the exact value.
TEST(dd, operations_within_a_few_units_of_2_to_the_minus_106) {
    draws d;
    for (int i = 0; i < 20000; ++i) {
        const dd x = d.pair(), y = d.pair();
        const exact ex = of(x), ey = of(y);
        const exact big = abs_le(ex, ey) ? ey : ex;
        const exact sum = ex + ey;
        exact err = of(x + y) - sum;
        err.exp += 104;
        ASSERT_TRUE(abs_le(err, big)) << x.hi << " " << y.hi;
        err = of(x - y) - (ex - ey);
        err.exp += 104;
        ASSERT_TRUE(abs_le(err, big)) << x.hi << " " << y.hi;
        ASSERT_TRUE(within(of(x * y), ex * ey, 103)) << x.hi << " " << y.hi;
        // x / y = q exactly when q y = x: the residual of q against x.
        const dd q = x / y;
        ASSERT_TRUE(within(of(q) * ey, ex, 103)) << x.hi << " " << y.hi;
        const dd ax = fabs(x), r = sqrt(ax);
        ASSERT_TRUE(within(of(r) * of(r), of(ax), 103)) << x.hi;
        ASSERT_TRUE(normalised(r));
        ASSERT_EQ(x < y, (ex - ey).neg);
    }
    // Cancellation: the difference of two sums that agree in their high parts
    // is their low parts' difference, exactly.
    const dd a{1.0, 0x1p-60}, b{1.0, -0x1p-70};
    EXPECT_TRUE(within(of(a - b), exact::of(0x1p-60) + exact::of(0x1p-70), 200));
    EXPECT_EQ(val(sqrt(dd{4.0, 0.0})), 2.0);
    EXPECT_EQ(sqrt(dd{0.0, 0.0}).hi, 0.0);
    EXPECT_TRUE((dd{1.0, 0x1p-80} > dd{1.0, 0.0}));
    EXPECT_TRUE((dd{1.0, -0x1p-80} < dd{1.0, 0.0}));
}

}  // namespace
