// The sums of the geometric and harmonic means: four variables at a time
// (means_add_cases, at every level of vector instructions this processor
// has) as each variable alone, a value at a time (means_add_run), to the
// bit.
#include "stats/means.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "stats/moments.h"
#include "tests/support/levels.h"

namespace {

// The runs hold what moves a value off the common path: the missing-data
// code and NaN (skipped), values below the normal range (their mantissas
// from v 2^64), values near both ends of the range, and 0, -0 or a
// negative value that refuses a column part-way; columns skipped (null);
// records refused before the run; more than 128 values a column, so that
// the product of mantissas is folded into the exponents on the way; every
// width from 1 to 9 (groups of four and the rest), with and without a code.
class means_levels : public each_level {};

TEST_P(means_levels, cases_side_by_side_as_columns_alone) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    auto value = [&](unsigned seed, int c, int k, double code) {
        unsigned h = (seed * 2654435761u) ^ (static_cast<unsigned>(c) * 40503u) ^
                     (static_cast<unsigned>(k) * 2246822519u);
        h ^= h >> 13;
        h *= 0x5bd1e995u;
        h ^= h >> 15;
        // Refusals late in the run, and only in some columns.
        const bool late = c > 150 && (k + static_cast<int>(seed)) % 4 == 0;
        // Values below the normal range, and the least normal one, make the
        // sum of reciprocals infinite and its error term NaN from then on:
        // in odd seeds only, so that the even ones compare that term too.
        const bool tiny = seed % 2 == 1;
        switch (h % 41) {
            case 0:
                return code == code ? code : 7.0;
            case 1:
                return nan;
            case 2:
                return tiny ? 3e-310 : 0.75;  // below the normal range
            case 3:
                return tiny ? 4.9e-324 : 1.25;
            case 4:
                return 1.5e308;
            case 5:
                return tiny ? 2.2250738585072014e-308 : 3.5;
            case 6:
                return late ? 0.0 : 1e-3;
            case 7:
                return late ? -0.0 : 1e3;
            case 8:
                return late ? -2.5 : 2.5;
            default:
                return (h % 2000000 + 1) / 1000.0;
        }
    };
    for (double code : {-999.0, 7.0, nan}) {
        for (int width = 1; width <= 9; ++width) {
            for (unsigned seed = 1; seed <= 8; ++seed) {
                const int count = 200;
                std::vector<double> run(static_cast<size_t>(count * width));
                for (int c = 0; c < count; ++c)
                    for (int k = 0; k < width; ++k)
                        run[static_cast<size_t>(c * width + k)] = value(seed, c, k, code);
                std::vector<moments> side(static_cast<size_t>(width)), alone(side);
                std::vector<moments*> ptrs;
                for (int k = 0; k < width; ++k) {
                    if (seed % 5 == 0 && k == 1) side[1].logrefused = side[1].recrefused = true;
                    ptrs.push_back(seed % 3 == 1 && k % 3 == 2 ? nullptr
                                                               : &side[static_cast<size_t>(k)]);
                }
                alone = side;
                // Runs one after the other, of 64, 64 and 72 cases.
                for (auto [from, n] : {std::pair{0, 64}, std::pair{64, 64}, std::pair{128, 72}}) {
                    const double* x = run.data() + static_cast<size_t>(from * width);
                    means_add_cases(ptrs.data(), width, x, static_cast<size_t>(width), n, code);
                    for (int k = 0; k < width; ++k)
                        if (ptrs[static_cast<size_t>(k)])
                            means_add_run(&alone[static_cast<size_t>(k)], x + k,
                                          static_cast<size_t>(width), n, code);
                }
                for (int k = 0; k < width; ++k) {
                    SCOPED_TRACE("code " + std::to_string(code) + " width " +
                                 std::to_string(width) + " seed " + std::to_string(seed) +
                                 " column " + std::to_string(k));
                    const moments& a = side[static_cast<size_t>(k)];
                    const moments& b = alone[static_cast<size_t>(k)];
                    EXPECT_EQ(std::memcmp(&a.logsum.p, &b.logsum.p, sizeof(double)), 0);
                    EXPECT_EQ(a.logsum.e, b.logsum.e);
                    EXPECT_EQ(a.logsum.n, b.logsum.n);
                    EXPECT_EQ(std::memcmp(&a.recsum, &b.recsum, sizeof a.recsum), 0);
                    EXPECT_EQ(a.logrefused, b.logrefused);
                    EXPECT_EQ(a.recrefused, b.recrefused);
                    if (!ptrs[static_cast<size_t>(k)]) {
                        EXPECT_EQ(a.logsum.n, 0);
                    }
                }
            }
        }
    }
}

TARN_EVERY_LEVEL(means_levels);

// The value-by-value sums themselves: the geometric mean of 2^-1060 (below
// the normal range), 2^1000 and 8, 300 times over (the product folded on
// the way), is 2^((-1060 + 1000 + 3) / 3) = 2^-19, and the harmonic mean
// of 1, 2 and 4 is 3 / 1.75; a 0 refuses both.
TEST(means, products_and_reciprocals) {
    moments m;
    std::vector<double> x;
    for (int i = 0; i < 300; ++i) x.insert(x.end(), {std::ldexp(1.0, -1060), 0x1p1000, 8.0});
    means_add_run(&m, x.data(), 1, static_cast<int>(x.size()), -999.0);
    EXPECT_FALSE(m.logrefused);
    EXPECT_EQ(m.logsum.n, 900);
    EXPECT_DOUBLE_EQ(std::exp(m.logsum.value() / 900), std::ldexp(1.0, -19));
    moments h;
    const double y[] = {1, -999, 2, 4};
    means_add_run(&h, y, 1, 4, -999.0);
    EXPECT_DOUBLE_EQ(3 / h.recsum.value(), 3 / 1.75);
    const double z[] = {0.0};
    means_add_run(&h, z, 1, 1, -999.0);
    EXPECT_TRUE(h.logrefused && h.recrefused);
}

}  // namespace
