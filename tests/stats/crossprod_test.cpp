// Shifted sums and cross-products: listwise and pairwise results worked by
// hand, data far from 0, missing values, constant variables, no cases.
#include "stats/crossprod.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "stats/packed.h"
#include "tests/support/levels.h"

namespace {

constexpr double none = std::numeric_limits<double>::quiet_NaN();

struct results {
    std::vector<double> means, sds, corr;
    std::vector<int64_t> counts;
    int64_t n = 0;
};

// Runs the cases ROWS (of K values each) through an accumulator.
results run(int k, bool pairwise, const std::vector<std::vector<double>>& rows,
            double missing = none) {
    auto a = std::make_unique<crossprod>();
    crossprod_start(a.get(), k, pairwise);
    for (const auto& r : rows) crossprod_add(a.get(), r.data(), missing);
    results out;
    out.means.resize(k);
    out.sds.resize(k);
    out.corr.resize(packed_size(k));
    out.counts.resize(packed_size(k));
    crossprod_results(a.get(), out.means.data(), out.sds.data(), out.corr.data(),
                      out.counts.data());
    out.n = crossprod_n(a.get());
    return out;
}

double r(const results& res, int i, int j, int k) { return res.corr[packed_index(i, j, k)]; }
int64_t n(const results& res, int i, int j, int k) { return res.counts[packed_index(i, j, k)]; }

// x = 1 2 3 4, y = 2 4 5 9: means 2.5 and 5; deviations -1.5 -0.5 0.5 1.5
// and -3 -1 0 4; SSx = 5, SSy = 26, SP = 4.5 + 0.5 + 0 + 6 = 11.
// sd x = sqrt(5/3) = 1.2909944487358056, sd y = sqrt(26/3) =
// 2.943920288775949, r = 11 / sqrt(130) = 0.9647638212377322.
constexpr double sdx = 1.2909944487358056, sdy = 2.943920288775949, rxy = 0.9647638212377322;

}  // namespace

TEST(crossprod, listwise_worked_example_near_zero_and_far_from_it) {
    // The same data moved by 1e6 and 1e15 (still exact in a double): the
    // spread is the same, so are the SDs and r. Unshifted, the sums of
    // squares near 4e30 would keep no digit of SSx = 5.
    for (double offset : {0.0, 1e6, 1e15}) {
        auto res = run(2, false,
                       {{offset + 1, offset + 2},
                        {offset + 2, offset + 4},
                        {offset + 3, offset + 5},
                        {offset + 4, offset + 9}});
        SCOPED_TRACE(offset);
        EXPECT_EQ(res.n, 4);
        EXPECT_DOUBLE_EQ(res.means[0], offset + 2.5);
        EXPECT_DOUBLE_EQ(res.means[1], offset + 5);
        EXPECT_NEAR(res.sds[0], sdx, 1e-14);
        EXPECT_NEAR(res.sds[1], sdy, 1e-14);
        EXPECT_NEAR(r(res, 0, 1, 2), rxy, 1e-14);
        EXPECT_EQ(r(res, 0, 0, 2), 1.0);
        EXPECT_EQ(r(res, 1, 1, 2), 1.0);
        EXPECT_EQ(n(res, 0, 1, 2), 4);
    }
}

TEST(crossprod, listwise_drops_a_case_with_a_missing_value) {
    // The worked example plus two cases with the code -1 in one variable:
    // both are dropped whole, so the results are those of the four cases.
    auto res = run(2, false, {{-1, 7}, {1, 2}, {2, 4}, {3, -1}, {3, 5}, {4, 9}}, -1);
    EXPECT_EQ(res.n, 4);
    EXPECT_DOUBLE_EQ(res.means[0], 2.5);
    EXPECT_DOUBLE_EQ(res.means[1], 5.0);
    EXPECT_NEAR(res.sds[0], sdx, 1e-14);
    EXPECT_NEAR(r(res, 0, 1, 2), rxy, 1e-14);
}

TEST(crossprod, constant_variable) {
    // z = 5 throughout: SD 0; its correlations are 0 listwise, the diagonal
    // included, and 0 pairwise except the diagonal, which is 1.
    std::vector<std::vector<double>> rows = {{1, 5}, {2, 5}, {3, 5}, {4, 5}};
    auto lw = run(2, false, rows);
    auto pw = run(2, true, rows);
    for (const auto* res : {&lw, &pw}) {
        EXPECT_EQ(res->sds[1], 0.0);
        EXPECT_EQ(res->means[1], 5.0);
        EXPECT_EQ(r(*res, 0, 1, 2), 0.0);
        EXPECT_EQ(r(*res, 0, 0, 2), 1.0);
    }
    EXPECT_EQ(r(lw, 1, 1, 2), 0.0);
    EXPECT_EQ(r(pw, 1, 1, 2), 1.0);
}

TEST(crossprod, pairwise_worked_example) {
    // Missing code -1.     x   y   z
    //   case 1             1   2  10
    //   case 2             2   -  20
    //   case 3             3   5   -
    //   case 4             4   9  40
    //   case 5             -   4  30
    // x: 1 2 3 4, mean 2.5, SS 5; y: 2 5 9 4, mean 5, SS 9+0+16+1 = 26;
    // z: 10 20 40 30, mean 25, SS 225+25+225+25 = 500, sd sqrt(500/3).
    // (x,y) in cases 1 3 4: x 1 3 4, y 2 5 9; means 8/3, 16/3; deviations
    //   -5/3 1/3 4/3 and -10/3 -1/3 11/3; SP = (50-1+44)/9 = 31/3, SSx =
    //   42/9, SSy = 222/9; r = 31 / sqrt(42*222/9) = 31/sqrt(1036).
    // (x,z) in cases 1 2 4: z = 10x, r = 1.
    // (y,z) in cases 1 4 5: y 2 9 4, z 10 40 30; deviations -3 4 -1 and
    //   -50/3 40/3 10/3; SP = (150+160-10)/3 = 100, SSy = 26, SSz = 4200/9;
    //   r = 100 / sqrt(26*1400/3).
    auto res = run(3, true, {{1, 2, 10}, {2, -1, 20}, {3, 5, -1}, {4, 9, 40}, {-1, 4, 30}}, -1);
    EXPECT_EQ(res.n, 5);  // every record counts
    EXPECT_DOUBLE_EQ(res.means[0], 2.5);
    EXPECT_DOUBLE_EQ(res.means[1], 5.0);
    EXPECT_DOUBLE_EQ(res.means[2], 25.0);
    EXPECT_NEAR(res.sds[0], sdx, 1e-14);
    EXPECT_NEAR(res.sds[1], sdy, 1e-14);
    EXPECT_NEAR(res.sds[2], 12.909944487358056, 1e-13);
    EXPECT_NEAR(r(res, 0, 1, 3), 0.96312313730186, 1e-14);
    EXPECT_NEAR(r(res, 0, 2, 3), 1.0, 1e-15);
    EXPECT_LE(r(res, 0, 2, 3), 1.0);
    EXPECT_NEAR(r(res, 1, 2, 3), 0.9078412990032035, 1e-14);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(r(res, i, i, 3), 1.0);
        EXPECT_EQ(n(res, i, i, 3), 4);
        for (int j = i + 1; j < 3; ++j) EXPECT_EQ(n(res, i, j, 3), 3);
    }
}

TEST(crossprod, pairwise_without_missing_values_is_listwise_to_the_bit) {
    // 300 cases of 6 variables far from 0 from a small generator; nothing
    // is missing, so both modes must give the same doubles.
    std::vector<std::vector<double>> rows;
    uint32_t s = 12345;
    for (int c = 0; c < 300; ++c) {
        std::vector<double> row;
        for (int i = 0; i < 6; ++i) {
            s = s * 1103515245u + 12345u;
            row.push_back(1000.0 * i + (s >> 8) % 1000 / 7.0 + (i > 2 ? row[0] : 0.0));
        }
        rows.push_back(row);
    }
    auto lw = run(6, false, rows, -999);
    auto pw = run(6, true, rows, -999);
    EXPECT_EQ(lw.n, 300);
    EXPECT_EQ(pw.n, 300);
    EXPECT_EQ(lw.means, pw.means);
    EXPECT_EQ(lw.sds, pw.sds);
    EXPECT_EQ(lw.corr, pw.corr);
    EXPECT_EQ(lw.counts, pw.counts);
}

TEST(crossprod, degenerate_data_give_zeros_never_nan) {
    struct {
        const char* what;
        bool pairwise;
        std::vector<std::vector<double>> rows;
    } cases[] = {
        {"no case at all, listwise", false, {}},
        {"no complete case, listwise", false, {{1, -1}, {-1, 2}}},
        {"one complete case, listwise", false, {{1, 2}}},
        {"no case at all, pairwise", true, {}},
        // x and y never present together; x present once.
        {"a pair never present together, pairwise", true, {{1, -1}, {-1, 2}, {-1, 3}}},
        {"a pair present together once, pairwise", true, {{1, 2}, {-1, 3}, {-1, 4}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto res = run(2, c.pairwise, c.rows, -1);
        for (double v : res.means) EXPECT_TRUE(std::isfinite(v));
        for (double v : res.sds) EXPECT_TRUE(std::isfinite(v));
        EXPECT_EQ(res.sds[0], 0.0);  // x has no SD that can be computed
        for (int i = 0; i < 2; ++i) EXPECT_EQ(r(res, i, i, 2), c.pairwise ? 1.0 : 0.0);
        EXPECT_EQ(r(res, 0, 1, 2), 0.0);
    }
    // An SD beyond the range of a double is 0, never infinite; the
    // correlations, which the scaled sums give, are still there. x = 1.7e308
    // -1.7e308 1.7e308: mean 1.7e308 / 3, deviations 1.7e308 (2 -4 2) / 3, SS
    // 1.7e308^2 24 / 9, SD 1.7e308 sqrt(4 / 3) = 1.96e308; y = 1 2 4: mean
    // 7/3, deviations (-4 -1 5) / 3, SS 42 / 9, SD sqrt(42 / 18); SP
    // proportional to -4 + 2 + 5 = 3 against SSx 6 and SSy 42, so r = 3 /
    // sqrt(252) = 0.1889822365046136. Before, the deviations of 1 and 1e160
    // after a first 0 overflowed the squares: the SD of 0 1 1e160 -1e160 is
    // sqrt(2e320 / 3) = 8.164965809277261e159.
    for (bool pairwise : {false, true}) {
        SCOPED_TRACE(pairwise);
        auto big = run(2, pairwise, {{1.7e308, 1}, {-1.7e308, 2}, {1.7e308, 4}});
        EXPECT_NEAR(big.means[0] / (1.7e308 / 3), 1.0, 1e-15);
        EXPECT_EQ(big.sds[0], 0.0);
        EXPECT_NEAR(big.sds[1], std::sqrt(42.0 / 18), 1e-15);
        EXPECT_NEAR(r(big, 0, 1, 2), 0.1889822365046136, 1e-15);
        auto wide = run(1, pairwise, {{0}, {1}, {1e160}, {-1e160}});
        EXPECT_NEAR(wide.sds[0] / 8.164965809277261e159, 1.0, 1e-15);
    }
    // x of the pairwise case present once is that value, y its mean of 2 3.
    auto once = run(2, true, {{1, -1}, {-1, 2}, {-1, 3}}, -1);
    EXPECT_EQ(once.means[0], 1.0);
    EXPECT_EQ(once.means[1], 2.5);
    EXPECT_NEAR(once.sds[1], std::sqrt(0.5), 1e-15);
    EXPECT_EQ(n(once, 0, 1, 2), 0);
}

// Values near 1e200 and near 1e-200: their squares overflow or underflow a
// double, the scaled deviations do not. x = 1e200 2e200 3e200 and y = 3e-200
// 2e-200 1e-200: means 2e200 and 2e-200, deviations -1 0 1 and 1 0 -1 (times
// 1e200 or 1e-200), SS 2, so SD sqrt(2/2) = 1e200 and 1e-200, r = -2/2 = -1.
TEST(crossprod, values_near_1e200_and_1e_minus_200) {
    for (bool pairwise : {false, true}) {
        SCOPED_TRACE(pairwise);
        auto res = run(2, pairwise, {{1e200, 3e-200}, {2e200, 2e-200}, {3e200, 1e-200}});
        EXPECT_NEAR(res.means[0] / 2e200, 1.0, 1e-15);
        EXPECT_NEAR(res.means[1] / 2e-200, 1.0, 1e-15);
        EXPECT_NEAR(res.sds[0] / 1e200, 1.0, 1e-15);
        EXPECT_NEAR(res.sds[1] / 1e-200, 1.0, 1e-15);
        EXPECT_NEAR(r(res, 0, 1, 2), -1.0, 1e-15);
        EXPECT_EQ(r(res, 0, 0, 2), 1.0);
        EXPECT_EQ(r(res, 1, 1, 2), 1.0);
    }
}

// A first value far from the size of the deviations after it: x = 0 1 2 3
// times U, its first value replaced by F, against y = 1 2 2.5 5. With x's
// first value as good as 0 beside the rest: x deviations -1.5 -0.5 0.5 1.5
// (times U), SS 5, SD sqrt(5/3) U; y mean 2.625, deviations -1.625 -0.625
// -0.125 2.375, SS 8.6875; SP 2.4375 + 0.3125 - 0.0625 + 3.5625 = 6.25, so
// r = 6.25 / sqrt(5 * 8.6875) = 0.9483040522636020.
TEST(crossprod, first_value_far_from_the_deviations_after_it) {
    struct {
        const char* what;
        double first, unit;
    } cases[] = {
        {"first 1e-300, then values near 1", 1e-300, 1.0},
        {"first 0, then values near 1e-200", 0.0, 1e-200},
        {"first 1e-250, then values near 1e100", 1e-250, 1e100},
    };
    for (const auto& c : cases) {
        for (bool pairwise : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (pairwise ? ", pairwise" : ", listwise"));
            auto res = run(2, pairwise,
                           {{c.first, 1}, {1 * c.unit, 2}, {2 * c.unit, 2.5}, {3 * c.unit, 5}});
            EXPECT_NEAR(res.means[0] / c.unit, 1.5, 1e-15);
            EXPECT_NEAR(res.sds[0] / c.unit, sdx, 1e-15);
            EXPECT_NEAR(res.sds[1], std::sqrt(8.6875 / 3), 1e-15);
            EXPECT_NEAR(r(res, 0, 1, 2), 0.9483040522636020, 1e-15);
            EXPECT_EQ(r(res, 0, 0, 2), 1.0);
        }
    }
}

// Values far apart read in parts of 1 to all the cases, each part summed
// on its own and merged in order, as the pass in pieces does.
//  - x = 1.5 -1 0.5 -1 times 1e308, whose differences from the first value
//    overflow a double, and y = 1 2 3 4: x mean 0, deviations 1.5 -1 0.5
//    -1, SS 4.5, SD sqrt(1.5) 1e308 = 1.2247448713915890e308; y mean 2.5,
//    deviations -1.5 -0.5 0.5 1.5, SS 5; SP -2.25 + 0.5 + 0.25 - 1.5 = -3,
//    r = -3 / sqrt(22.5) = -0.6324555320336759.
//  - x = 1e-310 0 1 2, whose first deviation gives the largest scale, and
//    y = 4 3 2 1: x mean 0.75 (1e-310 is as good as 0), deviations -0.75
//    -0.75 0.25 1.25, SS 2.75, SD sqrt(2.75 / 3) = 0.9574271077563381; y
//    mean 2.5, SS 5; SP -1.125 - 0.375 - 0.125 - 1.875 = -3.5, r = -3.5 /
//    sqrt(13.75) = -0.9438798074485389.
TEST(crossprod, far_apart_values_in_parts_of_any_size) {
    struct {
        const char* what;
        std::vector<std::vector<double>> rows;
        double mean, sd, meany, r;
    } cases[] = {
        {"x near 1e308",
         {{1.5e308, 1}, {-1e308, 2}, {0.5e308, 3}, {-1e308, 4}},
         0.0,
         1.2247448713915890e308,
         2.5,
         -0.6324555320336759},
        {"x from 1e-310",
         {{1e-310, 4}, {0, 3}, {1, 2}, {2, 1}},
         0.75,
         0.9574271077563381,
         2.5,
         -0.9438798074485389},
    };
    for (const auto& c : cases) {
        for (bool pairwise : {false, true}) {
            for (size_t part = 1; part <= c.rows.size(); ++part) {
                SCOPED_TRACE(std::string(c.what) + (pairwise ? " pairwise" : " listwise") +
                             ", parts of " + std::to_string(part));
                auto total = std::make_unique<crossprod>();
                crossprod_start(total.get(), 2, pairwise);
                for (size_t at = 0; at < c.rows.size(); at += part) {
                    auto b = std::make_unique<crossprod>();
                    crossprod_start(b.get(), 2, pairwise);
                    for (size_t i = at; i < at + part && i < c.rows.size(); ++i)
                        crossprod_add(b.get(), c.rows[i].data(), none);
                    crossprod_merge(total.get(), b.get());
                }
                double means[2], sds[2], corr[3];
                crossprod_results(total.get(), means, sds, corr);
                EXPECT_NEAR(means[0], c.mean, 1e-15 * std::max(1.0, c.sd));
                EXPECT_NEAR(sds[0] / c.sd, 1.0, 1e-15);
                EXPECT_NEAR(means[1], c.meany, 1e-15);
                EXPECT_NEAR(corr[packed_index(0, 1, 2)], c.r, 1e-15);
            }
        }
    }
}

TEST(crossprod, counts_go_beyond_sixteen_bits) {
    // 40000 cases of 0 1 0 1 ...: a 16-bit count would have wrapped at 32767.
    auto a = std::make_unique<crossprod>();
    crossprod_start(a.get(), 1, true);
    for (int c = 0; c < 40000; ++c) {
        double x = c % 2;
        crossprod_add(a.get(), &x, -1);
    }
    double mean, sd, corr;
    int64_t count;
    crossprod_results(a.get(), &mean, &sd, &corr, &count);
    EXPECT_EQ(crossprod_n(a.get()), 40000);
    EXPECT_EQ(count, 40000);
    EXPECT_EQ(mean, 0.5);
    // SS = 40000 / 4 = 10000, sd = sqrt(10000 / 39999).
    EXPECT_NEAR(sd, std::sqrt(10000.0 / 39999.0), 1e-15);
}

// Each sum of a complete case's products is the product rounded, then
// added, in case order, whatever the width of the vectors that do it: the
// triangle and the sums must be, to the bit, what the plain formula gives
// from the accumulator's own shifts and scales (set by the first two cases
// here and not moved after: the values stay near their first ones), for
// every number of variables from 1 to 21 (rows of every length, with and
// without a part of eight). A missing code in a case drops it whole.
TEST(crossprod, complete_cases_as_the_plain_formula_to_the_bit) {
    for (int k = 1; k <= 21; ++k) {
        auto a = std::make_unique<crossprod>();
        crossprod_start(a.get(), k, false);
        std::vector<std::vector<double>> rows;
        unsigned h = 12345u + static_cast<unsigned>(k);
        for (int c = 0; c < 40; ++c) {
            std::vector<double> x(static_cast<size_t>(k));
            for (int i = 0; i < k; ++i) {
                h = h * 1103515245u + 12345u;
                x[static_cast<size_t>(i)] = 1000.0 * (i + 1) + static_cast<double>(h >> 8) / 1e5;
            }
            if (c == 17) x[static_cast<size_t>(k / 2)] = -999;  // dropped
            rows.push_back(x);
            crossprod_add(a.get(), x.data(), -999);
        }
        std::vector<double> sum(static_cast<size_t>(k), 0.0),
            cp(static_cast<size_t>(k * (k + 1) / 2), 0.0);
        for (int c = 0; c < 40; ++c) {
            if (c == 17) continue;
            std::vector<double> d(static_cast<size_t>(k));
            for (int i = 0; i < k; ++i)
                d[static_cast<size_t>(i)] =
                    (rows[static_cast<size_t>(c)][static_cast<size_t>(i)] - a->shift[i]) *
                    a->scale[i];
            for (int i = 0; i < k; ++i) {
                sum[static_cast<size_t>(i)] += d[static_cast<size_t>(i)];
                for (int j = i; j < k; ++j)
                    cp[static_cast<size_t>(packed_index(i, j, k))] +=
                        d[static_cast<size_t>(i)] * d[static_cast<size_t>(j)];
            }
        }
        SCOPED_TRACE("variables " + std::to_string(k));
        EXPECT_EQ(a->complete, 39);
        EXPECT_EQ(std::memcmp(a->sum, sum.data(), sizeof(double) * sum.size()), 0);
        EXPECT_EQ(std::memcmp(a->cp, cp.data(), sizeof(double) * cp.size()), 0);
    }
}

namespace {

// The accumulator of CASES cases of K variables from SEED, listwise or
// PAIRWISE, in two halves merged: values near 0 and far from it, a missing
// code now and then, a variable constant for a while, deviations that move
// a scale (1e-200 then 1e150), values of both signs near the top of the
// range.
std::unique_ptr<crossprod> accumulate(int k, bool pairwise, unsigned seed, int cases) {
    const double code = -99;
    std::mt19937_64 rng(seed);
    auto value = [&](int c, int j) {
        switch (rng() % 40) {
            case 0:
            case 1:
                return code;
            case 2:
                return c > cases / 2 ? 1e150 : 1e-200;
            case 3:
                return j % 2 ? 1.5e307 : -1.5e307;
            case 4:
                return 1e9 + static_cast<double>(rng() % 1000) / 8;
            default:
                return j == 1 && c < cases / 3 ? 7.0
                                               : static_cast<double>(rng() % 20001) / 100 - 100;
        }
    };
    auto a = std::make_unique<crossprod>();
    auto b = std::make_unique<crossprod>();
    crossprod_start(a.get(), k, pairwise);
    crossprod_start(b.get(), k, pairwise);
    std::vector<double> x(static_cast<size_t>(k));
    for (int c = 0; c < cases; ++c) {
        for (int j = 0; j < k; ++j) x[static_cast<size_t>(j)] = value(c, j);
        crossprod_add(c < cases / 2 ? a.get() : b.get(), x.data(), code);
    }
    crossprod_merge(a.get(), b.get());
    return a;
}

void expect_same(const crossprod& a, const crossprod& b) {
    EXPECT_EQ(a.cases, b.cases);
    EXPECT_EQ(a.complete, b.complete);
    EXPECT_EQ(a.unshifted, b.unshifted);
    EXPECT_EQ(a.unscaled, b.unscaled);
    for (int i = 0; i < a.nvars; ++i) {
        EXPECT_EQ(a.shifted[i], b.shifted[i]) << i;
        EXPECT_EQ(a.scaled[i], b.scaled[i]) << i;
        EXPECT_TRUE(same_bits(a.shift[i], b.shift[i])) << i;
        EXPECT_TRUE(same_bits(a.scale[i], b.scale[i])) << i;
        EXPECT_TRUE(same_bits(a.sum[i], b.sum[i])) << i;
    }
    for (int p = 0; p < packed_size(a.nvars); ++p) {
        EXPECT_TRUE(same_bits(a.cp[p], b.cp[p])) << "pair " << p;
        EXPECT_EQ(a.pn[p], b.pn[p]) << "pair " << p;
        EXPECT_TRUE(same_bits(a.pa[p], b.pa[p])) << "pair " << p;
        EXPECT_TRUE(same_bits(a.pb[p], b.pb[p])) << "pair " << p;
        EXPECT_TRUE(same_bits(a.paa[p], b.paa[p])) << "pair " << p;
        EXPECT_TRUE(same_bits(a.pbb[p], b.pbb[p])) << "pair " << p;
        EXPECT_TRUE(same_bits(a.pcp[p], b.pcp[p])) << "pair " << p;
    }
}

class crossprod_levels : public each_level {};

// At every level of vector instructions the processor has, every sum the
// same to the bit as the plain loops', listwise and pairwise, for 1 to 20
// variables (the loops of eight and what is left of them) and 51.
TEST_P(crossprod_levels, sums_the_same_as_the_plain_loops) {
    for (bool pairwise : {false, true})
        for (int k : {1, 2, 7, 8, 9, 15, 16, 17, 20, 51})
            for (unsigned seed = 1; seed <= 6; ++seed) {
                SCOPED_TRACE("pairwise " + std::to_string(pairwise) + " variables " +
                             std::to_string(k) + " seed " + std::to_string(seed));
                const auto here = accumulate(k, pairwise, seed, 300);
                const auto plain =
                    at_level(isa_plain, [&] { return accumulate(k, pairwise, seed, 300); });
                expect_same(*here, *plain);
            }
}

TARN_EVERY_LEVEL(crossprod_levels);

}  // namespace
