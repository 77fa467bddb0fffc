// The random normal variables file as text: the 16-bit count reading, the
// three header records and the case lines, checked against an independent
// model of the generator.
#include "modules/toolbox/normdev_data.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "stats/rand48.h"
#include "tests/support/harness.h"
#include "tests/support/rand48_model.h"

namespace {

TEST(normdev, counts_read_as_16_bit_atoi) {
    struct atoi_case {
        const char* text;
        int value;
    };
    // Reading skips leading blanks and stops at the first character that is no digit, and text
    // with no leading number gives 0. Values past 32767 wrap by 65536: 40000 - 65536 = -25536, and
    // 65537 - 65536 = 1.
    const atoi_case cases[] = {
        {"3", 3},          {"  12abc", 12},   {"+7", 7},    {"-5", -5},
        {"", 0},           {"*", 0},          {"x12", 0},   {"32767", 32767},
        {"32768", -32768}, {"40000", -25536}, {"65537", 1}, {"\t 10 20", 10},
    };
    for (const auto& c : cases) EXPECT_EQ(atoi16(c.text), c.value) << '"' << c.text << '"';
}

TEST(normdev, header_records) {
    // The code after R is rounded to five decimals, so 0.123456 below becomes 0.12346. Each name
    // keeps a trailing space, even the last.
    EXPECT_EQ(normdev_head("my header", 10, 3, -9),
              "my header\n\n10 3 R -9.00000\n\nVAR0 VAR1 VAR2 \n\n");
    EXPECT_EQ(normdev_head("", 1, 1, 0.123456), "\n\n1 1 R 0.12346\n\nVAR0 \n\n");
    std::string wide = normdev_head("h", 5, 12, 99);
    EXPECT_NE(wide.find("VAR9 VAR10 VAR11 \n\n"), std::string::npos);
    // A code of 2^200 (61 digits) is written out in full; the counts line
    // keeps its empty line and the names stay on a line of their own.
    EXPECT_EQ(
        normdev_head("h", 2, 1, 1606938044258990275541962092341162602522202993782792835301376.0),
        "h\n\n2 1 R 1606938044258990275541962092341162602522202993782792835301376.00000"
        "\n\nVAR0 \n\n");
}

TEST(normdev, standard_deviation_0_writes_the_mean) {
    rng_seed(1);
    std::string text;
    // A deviation of 0 cancels the random part, so the seed has no effect on the text. Each value
    // is padded to four columns and followed by one space; -1234 below needs five columns and is
    // not cut.
    for (int i = 0; i < 3; ++i) normdev_case(&text, 2, 0, 0);
    EXPECT_EQ(text, "   0    0 \n   0    0 \n   0    0 \n");
    text.clear();
    normdev_case(&text, 3, 12.6, 0);
    normdev_case(&text, 1, -1234.4, 0);
    EXPECT_EQ(text, "  13   13   13 \n-1234 \n");
}

TEST(normdev, values_are_sums_of_twelve_generator_values) {
    struct gen_case {
        uint32_t seed;
        double mean, sd;
    };
    const gen_case cases[] = {{1, 50, 10}, {987654, 0, 1000}, {42, -20, 3.5}};
    for (const auto& c : cases) {
        // The model starts from the same seed and must draw in the same order: twelve numbers per
        // value, value by value along each line.
        lcg g(c.seed);
        std::string want;
        for (int i = 0; i < 4; ++i) {
            for (int j = 0; j < 3; ++j) {
                double sum = 0;
                for (int n = 0; n < 12; ++n) sum += g.next();
                char buf[64];
                // Twelve uniform draws from 0 to 1 have mean 6 and variance 12 * 1/12 = 1, so sum
                // - 6 is roughly standard normal before scaling.
                std::snprintf(buf, sizeof buf, "%4.0f ", (sum - 6) * c.sd + c.mean);
                want += buf;
            }
            want += '\n';
        }
        // Seeded once for all four lines, since the model's sequence also runs on from line to
        // line.
        rng_seed(c.seed);
        std::string got;
        for (int i = 0; i < 4; ++i) normdev_case(&got, 3, c.mean, c.sd);
        EXPECT_EQ(got, want) << "seed " << c.seed;
    }
}

TEST(normdev, negative_deviation_mirrors_about_the_mean) {
    std::string up, down;
    rng_seed(77);
    normdev_case(&up, 50, 0, 100);
    // The same seed again repeats the draws, so only the sign of the deviation differs.
    rng_seed(77);
    normdev_case(&down, 50, 0, -100);
    auto a = values_in<double>(up), b = values_in<double>(down);
    ASSERT_EQ(a.size(), 50u);
    ASSERT_EQ(b.size(), 50u);
    // A value rounded to -0 still compares equal to 0.
    for (size_t i = 0; i < a.size(); ++i) EXPECT_EQ(a[i], -b[i]) << i;
}

}  // namespace
