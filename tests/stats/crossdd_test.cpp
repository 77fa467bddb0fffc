// The double-double sums and cross-products against exact arithmetic
// (tests/support/exact.h): data far from 0 beside their spread, a
// near-perfect linear relation, cases cut into pieces and merged, missing
// values, variables without variance, values near the top of the range.
#include "stats/crossdd.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "stats/packed.h"
#include "tests/support/exact.h"
#include "tests/support/levels.h"

namespace {

constexpr double none = std::numeric_limits<double>::quiet_NaN();
using rows = std::vector<std::vector<double>>;

exact of(dd x) { return exact_sum(x.hi, x.lo); }

// The accumulator over CASES, cut after every CUT cases into pieces that
// are merged in order (CUT 0: one piece).
std::unique_ptr<crossdd> run(int k, const rows& cases, size_t cut = 0, double missing = none) {
    auto total = std::make_unique<crossdd>();
    auto piece = std::make_unique<crossdd>();
    crossdd_start(total.get(), k);
    crossdd_start(piece.get(), k);
    for (size_t c = 0; c < cases.size(); ++c) {
        crossdd_add(cut ? piece.get() : total.get(), cases[c].data(), missing);
        if (cut && (c + 1) % cut == 0) {
            crossdd_merge(total.get(), piece.get());
            crossdd_start(piece.get(), k);
        }
    }
    if (cut) crossdd_merge(total.get(), piece.get());
    return total;
}

struct exact_sums {
    std::vector<exact> sum;                // of the values
    std::vector<std::vector<exact>> ss;    // of squared deviations from the means, times n
    exact n;
};

// n sum x_i and n^2 times the corrected cross-products, exactly:
// n sum x_i x_j - sum x_i sum x_j.
exact_sums exactly(int k, const rows& cases, double missing = none) {
    exact_sums e;
    e.sum.assign(k, exact{});
    std::vector<std::vector<exact>> xx(k, std::vector<exact>(k));
    int count = 0;
    for (const auto& c : cases) {
        bool ok = true;
        for (double v : c) ok &= v != missing;
        if (!ok) continue;
        ++count;
        for (int i = 0; i < k; ++i) {
            e.sum[i] = e.sum[i] + exact::of(c[i]);
            for (int j = i; j < k; ++j) xx[i][j] = xx[i][j] + exact::of(c[i]) * exact::of(c[j]);
        }
    }
    e.n = exact::of(count);
    e.ss.assign(k, std::vector<exact>(k));
    for (int i = 0; i < k; ++i)
        for (int j = i; j < k; ++j) e.ss[i][j] = e.n * xx[i][j] - e.sum[i] * e.sum[j];
    return e;
}

// Means, standard deviations and correlations within a relative 2^-BITS of
// the exact values: n mean = sum, (n - 1) n sd^2 = n ss, and
// r^2 ss_i ss_j = sp^2 with the sign of sp.
void expect_exact(int k, const rows& cases, const crossdd& a, int bits, double missing = none) {
    const exact_sums e = exactly(k, cases, missing);
    std::vector<dd> means(k), sds(k), corr(packed_size(k));
    crossdd_results(&a, means.data(), sds.data(), corr.data());
    const exact n1 = e.n - exact::of(1.0);
    for (int i = 0; i < k; ++i) {
        EXPECT_TRUE(within(of(means[i]) * e.n, e.sum[i], bits)) << "mean " << i;
        EXPECT_TRUE(within(of(sds[i]) * of(sds[i]) * n1 * e.n, e.ss[i][i], bits)) << "sd " << i;
        for (int j = i + 1; j < k; ++j) {
            const dd r = corr[packed_index(i, j, k)];
            EXPECT_TRUE(within(of(r) * of(r) * e.ss[i][i] * e.ss[j][j], e.ss[i][j] * e.ss[i][j],
                               bits))
                << "r " << i << " " << j;
            EXPECT_EQ(r.hi < 0.0, e.ss[i][j].neg) << i << " " << j;
        }
    }
}

// y = 3 x + 7 + a small wiggle: r(x, y) is 1 - 1e-15 or so, and 1 - r^2
// must keep its digits; the values grow far beyond their first, so that
// their deviations from it are not doubles. z far from 0 beside its spread.
rows nearly_linear(int count) {
    rows c;
    for (int i = 0; i < count; ++i) {
        const double x = 0.11019 + 0.37 * i;
        const double wiggle = ((i * 7919) % 13 - 6) * 1e-7;
        c.push_back({3.0 * x + 7.0 + wiggle, x, 1e9 + (i % 5) * 0.001});
    }
    return c;
}

TEST(crossdd, sums_to_about_32_digits) {
    const rows c = nearly_linear(500);
    auto a = run(3, c);
    EXPECT_EQ(crossdd_n(a.get()), 500);
    expect_exact(3, c, *a, 96);
}

// Pieces of 1, 7 and 64 cases merged in order give the sums of one pass to
// the same 32 digits, and the shifts of the first piece.
TEST(crossdd, pieces_merged_in_order) {
    const rows c = nearly_linear(300);
    auto whole = run(3, c);
    for (size_t cut : {1u, 7u, 64u}) {
        SCOPED_TRACE(cut);
        auto merged = run(3, c, cut);
        EXPECT_EQ(crossdd_n(merged.get()), 300);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(merged->shift[i], whole->shift[i]);
        expect_exact(3, c, *merged, 96);
    }
}

// A case with the code is counted and left out; a variable without
// variance has a standard deviation and correlations of 0, a diagonal of 0.
TEST(crossdd, missing_values_and_constant_variables) {
    const rows c = {{1, 5, 2}, {2, 5, -9}, {4, 5, 3}, {-9, 5, 1}, {8, 5, 7}};
    auto a = run(3, c, 0, -9);
    EXPECT_EQ(a->cases, 5);
    EXPECT_EQ(crossdd_n(a.get()), 3);
    std::vector<dd> means(3), sds(3), corr(6);
    crossdd_results(a.get(), means.data(), sds.data(), corr.data());
    EXPECT_EQ(val(means[1]), 5.0);
    EXPECT_EQ(val(sds[1]), 0.0);
    EXPECT_EQ(val(corr[packed_index(0, 1, 3)]), 0.0);
    EXPECT_EQ(val(corr[packed_index(1, 1, 3)]), 0.0);
    EXPECT_EQ(val(corr[packed_index(0, 0, 3)]), 1.0);
    const rows kept = {{1, 5, 2}, {4, 5, 3}, {8, 5, 7}};
    const exact_sums e = exactly(3, kept);
    EXPECT_TRUE(within(of(means[0]) * e.n, e.sum[0], 100));
    EXPECT_TRUE(within(of(corr[packed_index(0, 2, 3)]) * of(corr[packed_index(0, 2, 3)]) *
                           e.ss[0][0] * e.ss[2][2],
                       e.ss[0][2] * e.ss[0][2], 96));
}

// Values near 1e300 of both signs: differences that overflow a double, a
// later deviation far beyond the first that moves the scale down; the
// results stay finite and exact.
TEST(crossdd, values_near_the_top_of_the_range) {
    const rows c = {{1e300, 1.0}, {-1e300, 2.0}, {1e300, 4.0}, {1e-300, 3.5}, {0.5e300, 1.5}};
    for (size_t cut : {0u, 2u}) {
        auto a = run(2, c, cut);
        expect_exact(2, c, *a, 96);
    }
    const rows d = {{1.0, 1.0}, {1.0 + 0x1p-40, 2.0}, {0x1p500, 3.0}, {2.0, 5.0}};
    auto b = run(2, d, 0);
    expect_exact(2, d, *b, 96);
}

}  // namespace

namespace {

// At every level of vector instructions the sums are those of the plain
// loop to the bit: 13 variables (rows of every length, with and without a
// rest after the fours), values of every size and sign whose deviations are
// rarely doubles, pieces merged.
class crossdd_levels : public each_level {};

TEST_P(crossdd_levels, sums_the_same_as_the_plain_loop) {
    rows c;
    uint64_t x = 12345;
    for (int n = 0; n < 400; ++n) {
        std::vector<double> v;
        for (int i = 0; i < 13; ++i) {
            x = x * 6364136223846793005u + 1442695040888963407u;
            const double m = static_cast<double>(x >> 11) * 0x1p-53;
            v.push_back((x & 1 ? -m : m) * std::ldexp(1.0, static_cast<int>(x >> 58) - 30 + i));
        }
        c.push_back(v);
    }
    for (size_t cut : {0u, 37u}) {
        auto plain = at_level(isa_plain, [&] { return run(13, c, cut); });
        auto here = run(13, c, cut);
        EXPECT_EQ(std::memcmp(plain.get(), here.get(), sizeof(crossdd)), 0) << cut;
        expect_exact(13, c, *here, 90);
    }
}

TARN_EVERY_LEVEL(crossdd_levels);

}  // namespace
