// Percentiles found by narrowing over passes against a sort of the same
// values: odd and even counts, ties, few distinct values, values of every
// magnitude, a million values with heavy ties, and bounds so small that
// many passes are needed. The tallies of each pass are filled in several
// parts and merged, as the threads of a data pass fill them.
#include "modules/freqdist/order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "modules/freqdist/classes.h"
#include "stats/rand48.h"

namespace {

std::vector<double> sorted_percentiles(std::vector<double> x) {
    std::sort(x.begin(), x.end());
    std::vector<double> out(pct_count);
    pct_values(
        static_cast<int64_t>(x.size()), [&](int64_t r) { return x[static_cast<size_t>(r)]; },
        out.data());
    return out;
}

struct found {
    std::vector<double> pct;
    int passes = 0;
    size_t peak_kept = 0;  // the most values one pass kept
};

// The percentiles of X as FREQDIST finds them: the first pass, then passes
// with at most BINS bins and KEEP kept values, each pass's values split
// between PARTS tallies.
found narrowed(const std::vector<double>& x, size_t bins, size_t keep, int parts = 3) {
    firstsums f;
    for (double v : x) f.add(v);
    found out;
    out.pct.resize(pct_count);
    if (f.few()) {
        f.sort();
        pct_values(
            f.n, [&](int64_t r) { return f.rank(r); }, out.pct.data());
        return out;
    }
    orderfinder o(bins, keep);
    const int var = o.add_variable(f.n, f.min, f.max, pct_ranks(f.n), nullptr);
    while (o.plan()) {
        std::vector<ordertally> t;
        for (int p = 0; p < parts; ++p) t.push_back(o.tally());
        for (size_t i = 0; i < x.size(); ++i) o.add(t[i % t.size()], var, x[i]);
        size_t kept = 0;
        for (auto& part : t)
            for (auto& k : part.kept) kept += k.size();
        out.peak_kept = std::max(out.peak_kept, kept);
        for (size_t p = 1; p < t.size(); ++p) orderfinder::merge(t[0], t[p]);
        EXPECT_TRUE(o.finish(t[0]));
        if (o.passes() > 200) break;
    }
    out.passes = o.passes();
    pct_values(
        f.n, [&](int64_t r) { return o.order(var, r); }, out.pct.data());
    return out;
}

// Returns the passes taken.
int expect_same(const std::vector<double>& x, size_t bins, size_t keep) {
    found f = narrowed(x, bins, keep);
    std::vector<double> want = sorted_percentiles(x);
    for (int i = 0; i < pct_count; ++i)
        EXPECT_EQ(f.pct[i], want[static_cast<size_t>(i)])
            << "percentile " << i << " of " << x.size() << " values";
    EXPECT_LE(f.peak_kept, keep);
    return f.passes;
}

double uniform() { return rng_next(); }

TEST(freqdist_order, small_counts_odd_even_and_ties) {
    std::vector<std::vector<double>> sets = {
        {3, 1, 2}, {4, 1, 3, 2}, {7}, {5, 5, 5, 5}, {2, 2, 1, 1, 3, 3, 3, 9, 9, 9, 9},
    };
    // Many distinct values, so that the passes are used, with ties among them.
    std::vector<double> many;
    for (int i = 0; i < 41; ++i) many.push_back(i % 7 == 0 ? 3.5 : i * 0.25);
    sets.push_back(many);
    many.push_back(100);  // an even count
    sets.push_back(many);
    for (const auto& s : sets) {
        expect_same(s, 32768, size_t{1} << 20);
        expect_same(s, 8, 4);  // bounds that force several passes
    }
}

TEST(freqdist_order, values_of_every_magnitude_and_adjacent_doubles) {
    std::vector<double> x = {-1e308, 1e308, 0.0, -0.0, 5e-324, -5e-324, 1e-300, -1e-300, 1.0, -1.0};
    double a = 1.0;
    for (int i = 0; i < 40; ++i) x.push_back(a = std::nextafter(a, 2.0));
    for (int i = 0; i < 40; ++i) x.push_back(i * 1e-310);
    for (int i = 0; i < 40; ++i) x.push_back(std::ldexp(1.0, i * 50 - 1000));
    EXPECT_GT(expect_same(x, 8, 4), 5);  // each pass narrows by a few bins only
    expect_same(x, 64, 16);
}

TEST(freqdist_order, a_million_values_with_heavy_ties) {
    rng_seed(1990);
    std::vector<double> x;
    for (int i = 0; i < 1000000; ++i) {
        const double u = uniform();
        // Most values on a few points, the median among them; the rest
        // spread with two decimals.
        if (u < 0.6)
            x.push_back(u < 0.3 ? 7.25 : u < 0.5 ? 7.5 : -2.0);
        else
            x.push_back(std::floor(uniform() * 100000.0) / 100.0);
    }
    EXPECT_EQ(expect_same(x, 4096, 10000), 2);  // the tied values known from bins of one value
    found f = narrowed(x, 32768, size_t{1} << 20);
    EXPECT_LE(f.passes, 2);  // the classes, then the values kept
}

TEST(freqdist_order, spread_values_need_few_passes) {
    rng_seed(7);
    std::vector<double> x;
    for (int i = 0; i < 300000; ++i) {
        double s = 0;
        for (int k = 0; k < 12; ++k) s += uniform();
        x.push_back(std::round((400.0 + 55.0 * (s - 6.0)) * 100.0) / 100.0);
    }
    found f = narrowed(x, 32768, size_t{1} << 20);
    EXPECT_LE(f.passes, 2);
    expect_same(x, 32768, size_t{1} << 20);
    EXPECT_GT(expect_same(x, 256, 2000), 2);
}

// The first pass's bins by order key: each wanted rank lies in the range
// its seed gives, with the values below it counted; values over more powers
// of two than the blocks allow are spread.
TEST(freqdist_order, key_bins_hold_the_wanted_ranks) {
    rng_seed(11);
    std::vector<double> x;
    for (int i = 0; i < 50000; ++i) {
        const double u = uniform();
        x.push_back(u < 0.1 ? -std::floor(uniform() * 1000) / 8
                            : std::floor(uniform() * 1e6) / 1e3);
    }
    keyhist a(64), b(64);
    for (size_t i = 0; i < x.size(); ++i) (i % 2 ? a : b).add(x[i]);
    std::vector<std::vector<uint64_t>> total;
    bool spread = false;
    a.add_to(&total, &spread);
    b.add_to(&total, &spread);
    ASSERT_FALSE(spread);
    std::vector<double> sorted = x;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int64_t> ranks = {1, 2500, 24999, 25000, 47500, 49998};
    std::vector<orderseed> seeds = keyhist::seeds(total, ranks, sorted.front(), sorted.back());
    for (int64_t r : ranks) {
        const double v = sorted[static_cast<size_t>(r)];
        bool found = false;
        for (const orderseed& s : seeds) {
            if (r < s.below || r >= s.below + s.count) continue;
            found = true;
            EXPECT_LE(s.lo, v);
            EXPECT_GE(s.hi, v);
            // The values below the seed's range are those it counts below.
            EXPECT_EQ(std::lower_bound(sorted.begin(), sorted.end(), s.lo) - sorted.begin(),
                      s.below);
            EXPECT_EQ(std::upper_bound(sorted.begin(), sorted.end(), s.hi) - sorted.begin(),
                      s.below + s.count);
        }
        EXPECT_TRUE(found) << r;
    }
    // The same percentiles through the seeds as through a sort.
    orderfinder o;
    std::vector<int64_t> wanted;
    for (int64_t r : pct_ranks(static_cast<int64_t>(x.size())))
        if (r > 0 && r < static_cast<int64_t>(x.size()) - 1) wanted.push_back(r);
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    const int var =
        o.add_variable(static_cast<int64_t>(x.size()), sorted.front(), sorted.back(), wanted,
                       nullptr, keyhist::seeds(total, wanted, sorted.front(), sorted.back()));
    while (o.plan()) {
        ordertally t = o.tally();
        for (double v : x) o.add(t, var, v);
        ASSERT_TRUE(o.finish(t));
    }
    EXPECT_EQ(o.passes(), 1);
    std::vector<double> got(pct_count), want = sorted_percentiles(x);
    pct_values(
        static_cast<int64_t>(x.size()), [&](int64_t r) { return o.order(var, r); }, got.data());
    for (int i = 0; i < pct_count; ++i)
        EXPECT_EQ(got[static_cast<size_t>(i)], want[static_cast<size_t>(i)]);
    // Values over many powers of two are spread.
    keyhist c(4);
    for (int e = 0; e < 10; ++e) c.add(std::ldexp(1.5, e * 3));
    EXPECT_TRUE(c.spread());
}

TEST(freqdist_order, a_pass_short_of_values_is_refused) {
    std::vector<double> x;
    for (int i = 0; i < 100; ++i) x.push_back(i);
    orderfinder o(16, 4);
    const int var = o.add_variable(100, 0, 99, pct_ranks(100), nullptr);
    ASSERT_TRUE(o.plan());
    ordertally t = o.tally();
    for (int i = 0; i < 99; ++i) o.add(t, var, x[static_cast<size_t>(i)]);  // the last is missing
    EXPECT_FALSE(o.finish(t));
}

TEST(freqdist_order, first_pass_distinct_values_and_merge) {
    firstsums a, b;
    for (double v : {3.0, 1.0, 3.0, 2.0}) a.add(v);
    for (double v : {2.0, 5.0}) b.add(v);
    a.merge(b);
    a.sort();
    ASSERT_TRUE(a.few());
    EXPECT_EQ(a.n, 6);
    EXPECT_EQ(a.min, 1.0);
    EXPECT_EQ(a.max, 5.0);
    ASSERT_EQ(a.ndistinct, 4);
    const double values[] = {1, 2, 3, 5};
    const int64_t counts[] = {1, 2, 2, 1};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(a.value[i], values[i]);
        EXPECT_EQ(a.count[i], counts[i]);
    }
    EXPECT_EQ(a.rank(0), 1.0);
    EXPECT_EQ(a.rank(2), 2.0);
    EXPECT_EQ(a.rank(5), 5.0);
    // Twenty distinct values are few; twenty-one, from either side, are not.
    firstsums c, d;
    for (int i = 0; i < distinct_max; ++i) c.add(i);
    EXPECT_TRUE(c.few());
    d.add(1000);
    c.merge(d);
    EXPECT_FALSE(c.few());
    EXPECT_EQ(c.n, distinct_max + 1);
}

TEST(freqdist_order, class_counts_of_a_table) {
    std::vector<double> x;
    for (int i = 0; i <= 100; ++i) x.push_back(i);
    classes c = choose_classes(0, 100);
    orderfinder o;
    const int var = o.add_variable(101, 0, 100, pct_ranks(101), &c);
    ASSERT_TRUE(o.plan());
    ordertally t = o.tally();
    for (double v : x) o.add(t, var, v);
    ASSERT_TRUE(o.finish(t));
    const std::vector<int64_t>& counts = o.class_counts(var);
    ASSERT_EQ(counts.size(), 10u);
    for (int j = 0; j < 9; ++j) EXPECT_EQ(counts[static_cast<size_t>(j)], 10);
    EXPECT_EQ(counts[9], 11);  // 90 to 100, both included
}

}  // namespace
