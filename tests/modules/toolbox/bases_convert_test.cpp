// Conversions between bases on plain values. Expected results worked out by
// hand (1025 octal = 1*512 + 2*8 + 5 = 533 = 2*256 + 1*16 + 5 = 215 hex) or
// with Python's int(text, base) and bin()/format().
#include "modules/toolbox/bases_convert.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct conv_case {
    const char* text;
    int b1, b2;
    const char* shown;   // the value text after conversion (capitals)
    const char* result;  // nullptr: no such number in b1
};

constexpr conv_case conv_cases[] = {
    {"1025", 8, 16, "1025", "215"},
    {"ff", 16, 10, "FF", "255"},
    {"0", 2, 36, "0", "0"},
    {"0", 36, 2, "0", "0"},
    {"", 10, 2, "", "0"},  // the empty text is 0
    {"ZZZZZZZZ", 36, 10, "ZZZZZZZZ", "2821109907455"},
    // 36^8 - 1 in base 2 has 42 digits: the whole result, never cut at 15.
    {"zzzzzzzz", 36, 2, "ZZZZZZZZ", "101001000011010111010000001111111111111111"},
    {"32768", 10, 2, "32768", "1000000000000000"},  // 16 digits
    {"11111111", 2, 10, "11111111", "255"},
    {"255", 10, 36, "255", "73"},  // 7 * 36 + 3
    {"Zz", 36, 36, "ZZ", "ZZ"},
    {"99999999", 10, 16, "99999999", "5F5E0FF"},
    {"9", 8, 10, "9", nullptr},       // 9 is no octal digit
    {"1.5", 10, 10, "1.5", nullptr},  // the point is no digit
    {"-1", 10, 10, "-1", nullptr},
    {"1 2", 10, 10, "1 2", nullptr},
    {"G", 16, 10, "G", nullptr},
    {"12", 2, 10, "12", nullptr},
};

TEST(bases, conversions) {
    for (const auto& c : conv_cases) {
        char text[9];
        std::strcpy(text, c.text);
        double v = -1;
        int rc = frombase(text, c.b1, &v);
        EXPECT_STREQ(text, c.shown) << c.text;
        if (!c.result) {
            EXPECT_EQ(rc, -1) << c.text;
            continue;
        }
        ASSERT_EQ(rc, 0) << c.text;
        EXPECT_EQ(tobase(v, c.b2), c.result) << c.text << " base " << c.b1 << " to " << c.b2;
    }
}

TEST(bases, every_base_round_trips) {
    // 36^8 - 1 and a few others written in every base and read back.
    const double values[] = {1, 35, 36, 1295, 65535, 2821109907455.0};
    for (int b = 2; b <= 36; ++b)
        for (double v : values) {
            std::string digits = tobase(v, b);
            if (digits.size() > 8) continue;  // a value text holds 8 symbols
            char text[9];
            std::strcpy(text, digits.c_str());
            double back = -1;
            ASSERT_EQ(frombase(text, b, &back), 0) << digits;
            EXPECT_EQ(back, v) << "base " << b;
        }
}

TEST(bases, proper_bases) {
    struct bcase {
        double b;
        bool ok;
    };
    const bcase cases[] = {{1, false}, {2, true},    {10, true},    {36, true},  {37, false},
                           {0, false}, {2.5, false}, {35.9, false}, {16.0, true}};
    for (const auto& c : cases) EXPECT_EQ(properbase(c.b), c.ok) << c.b;
}

}  // namespace
