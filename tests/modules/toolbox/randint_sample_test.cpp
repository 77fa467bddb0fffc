// Random integer samples: the seed rule, the refused counts, the drawing
// against an independent model of the generator, and the text written to a
// disk file and to the printer.
#include "modules/toolbox/randint_sample.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "stats/rand48.h"
#include "tests/support/rand48_model.h"

namespace {

// The sample as the drawing rule defines it, from the model generator.
std::vector<int32_t> model_sample(uint32_t seed, int k, int32_t s, int32_t e, bool replace) {
    lcg g(seed);
    std::vector<int32_t> v;
    while (static_cast<int>(v.size()) < k) {
        int32_t x = static_cast<int32_t>(g.next() * (e - s) + s);
        if (replace || std::find(v.begin(), v.end(), x) == v.end()) v.push_back(x);
    }
    std::sort(v.begin(), v.end());
    return v;
}

std::vector<int32_t> draw(uint32_t seed, int k, int32_t s, int32_t e, bool replace) {
    std::vector<int32_t> v(static_cast<size_t>(k));
    rng_seed(seed);
    drawsample(v.data(), k, s, e, replace);
    return v;
}

TEST(randint, seed_is_the_whole_number_in_32_bits) {
    struct seed_case {
        double typed;
        uint32_t seed;
    };
    const seed_case cases[] = {
        {0, 0},
        {7, 7},
        {2147483647.0, 2147483647u},
        {2147483648.0, 2147483648u},  // from 2^31 on the bits are kept
        {4294967295.0, 4294967295u},
        {4294967296.0, 2147483647u},  // 2^32 and more act as 2^31 - 1
        {1e19, 2147483647u},
    };
    for (const auto& c : cases) EXPECT_EQ(seedvalue(c.typed), c.seed) << c.typed;
}

TEST(randint, counts_above_2000_or_the_range_are_refused) {
    struct check_case {
        double k;
        int32_t s, e;
        int result;
    };
    const check_case cases[] = {
        {2001, 1, 99999, 1},                  // more than 2000
        {2000, 1, 99999, 0}, {10, 1, 10, 2},  // 1 to 10 offers the nine values 1 to 9
        {9, 1, 10, 0},       {0, 1, 2, 0},     {1, 1, 2, 0},
        {2, 1, 2, 2},        {2001, 1, 10, 1},  // the limit of 2000 is told first
        {1e19, 1, 99999, 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(samplecheck(c.k, c.s, c.e), c.result) << c.k << " from " << c.s << " to " << c.e;
}

TEST(randint, drawing_follows_the_generator) {
    struct draw_case {
        uint32_t seed;
        int k;
        int32_t s, e;
        bool replace;
    };
    const draw_case cases[] = {
        {1, 5, 1, 100, true},
        {1, 5, 1, 100, false},
        {12345, 40, 1, 50, false},
        {12345, 40, 1, 5, true},
        {4294967295u, 25, 500, 99999, true},
        {0, 2000, 1, 99999, false},
        {99, 9, 1, 10, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(draw(c.seed, c.k, c.s, c.e, c.replace),
                  model_sample(c.seed, c.k, c.s, c.e, c.replace))
            << "seed " << c.seed << " k " << c.k;
}

TEST(randint, edge_samples) {
    const std::vector<int32_t> one_to_nine = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    for (uint32_t seed : {0u, 1u, 7u, 31337u, 4000000000u}) {
        // The whole range without replacement gives every value once.
        EXPECT_EQ(draw(seed, 9, 1, 10, false), one_to_nine) << seed;
        // From 1 to 2 only 1 can be drawn.
        EXPECT_EQ(draw(seed, 1, 1, 2, true), std::vector<int32_t>{1}) << seed;
        // The same seed gives the same sample.
        EXPECT_EQ(draw(seed, 300, 10, 20000, true), draw(seed, 300, 10, 20000, true)) << seed;
    }
    // With replacement a small range repeats values, side by side once sorted.
    auto v = draw(5, 30, 1, 4, true);
    EXPECT_TRUE(std::is_sorted(v.begin(), v.end()));
    EXPECT_EQ(v.front(), 1);
    EXPECT_EQ(v.back(), 3);
    EXPECT_TRUE(draw(3, 0, 1, 10, false).empty());
}

TEST(randint, disk_text_has_ten_values_to_a_line) {
    const int32_t few[] = {1, 22, 99999};
    EXPECT_EQ(sampletext(few, 3), "     1     22  99999 ");
    EXPECT_EQ(sampletext(few, 0), "");

    std::vector<int32_t> v(25);
    for (int i = 0; i < 25; ++i) v[static_cast<size_t>(i)] = i + 1;
    std::string text = sampletext(v.data(), 25);
    // Two full lines of 70 characters and a newline, then five values and
    // no final newline: 2 * 71 + 35 characters.
    EXPECT_EQ(text.size(), 177u);
    EXPECT_EQ(text.substr(0, 71),
              "     1      2      3      4      5      6      7      8      9     10 \n");
    EXPECT_EQ(text.substr(142), "    21     22     23     24     25 ");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2);

    // Twenty values end with the newline of the second line.
    EXPECT_EQ(sampletext(v.data(), 20).back(), '\n');
}

TEST(randint, printed_pages_hold_50_lines) {
    const std::string top = "\n\n\n     ";
    EXPECT_EQ(printpages(nullptr, 0), std::vector<std::string>{top + "\f"});

    std::vector<int32_t> v(510, 7);
    std::string line;
    for (int i = 0; i < 10; ++i) line += "     7 ";
    line += "\n     ";
    std::string full;
    for (int i = 0; i < 50; ++i) full += line;

    // 500 values fill the first page exactly; the printer then asks for a
    // new page, which gets only its top lines before the closing form feed.
    auto pages = printpages(v.data(), 500);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0], top + full + "\f");
    EXPECT_EQ(pages[1], top + "\f");

    pages = printpages(v.data(), 510);
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[1], top + line + "\f");

    pages = printpages(v.data(), 3);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0], top + "     7      7      7 \f");
}

}  // namespace
