// Numbers as text: a value that rounds to zero at the printed precision has
// no minus sign; everything else reads as printf gives it.
#include "frame/numtext.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

namespace {

struct zerocase {
    const char* format;
    double value;
    const char* expect;
};

// -0.000001 at five decimals: 0.000001 is below half of 0.00001, so it
// rounds to zero; -0.00001 is the smallest that keeps a digit.
TEST(numtext, zero_at_the_printed_precision_has_no_sign) {
    const zerocase cases[] = {
        {"%.5f", -0.000001, "0.00000"},
        {"%.5f", -0.0, "0.00000"},
        {"%-12.5f", -0.0, "0.00000     "},
        {"%12.5f", -0.000004, "     0.00000"},
        {"%012.5f", -0.000004, "000000.00000"},
        {"%+.2f", -0.001, "+0.00"},
        {"%.0f", -0.4, "0"},
        {"%5.0f", -0.4, "    0"},
        {"%.8f", -1e-11, "0.00000000"},  // the calculator's fixed form
        {"%.8e", -0.0, "0.00000000e+00"},
        {"%.3g", -0.0, "0"},
        {"%a", -0.0, "0x0p+0"},
        {"%.5f", -0.00001, "-0.00001"},
        {"%.5f", -0.000006, "-0.00001"},  // rounds away from zero
        {"%.8e", -1e-300, "-1.00000000e-300"},
        {"%.0e", -1e-320, "-1e-320"},
        {"%.3g", -1e-7, "-1e-07"},
        {"%a", -1.0, "-0x1p+0"},
        {"%-12.5f", -2.5, "-2.50000    "},
        {"%f", -INFINITY, "-inf"},
        {"%f", -NAN, "-nan"},
    };
    for (const zerocase& c : cases) EXPECT_EQ(numtext(c.format, c.value), c.expect) << c.format;
}

TEST(numtext, text_and_other_conversions_as_printf_writes_them) {
    // A name that looks like a signed zero is text and stays as it is.
    EXPECT_EQ(numtext("%s = %.1f", "x-0.0", -0.01), "x-0.0 = 0.0");
    EXPECT_EQ(numtext("%d %.1f %ld %lld %u %x", -3, -0.04, -5L, -6LL, 7u, 255u),
              "-3 0.0 -5 -6 7 ff");
    EXPECT_EQ(numtext("%*.*f|%-*.5f|", 8, 2, -0.001, 9, -0.0), "    0.00|0.00000  |");
    EXPECT_EQ(numtext("%.*f", -1, -0.0000001), "0.000000");  // negative precision: none
    EXPECT_EQ(numtext("100%% %c%-3s|", 'a', "b"), "100% ab  |");
    EXPECT_EQ(numtext("%.2Lf %.2Lf", -0.001L, -1.5L), "0.00 -1.50");
    EXPECT_EQ(numtext("%zu %5.3s", static_cast<size_t>(12), "abcdef"), "12   abc");
}

TEST(numtext, any_length_and_the_buffer_and_file_forms) {
    // 1e300 in %.5f: 301 digits before the point, 5 after.
    std::string big = numtext("Sum = %-.5f", 1e300);
    EXPECT_EQ(big.size(), 6u + 301u + 1u + 5u);
    EXPECT_EQ(big.substr(0, 7), "Sum = 1");

    char buf[8];
    EXPECT_EQ(numbuf(buf, sizeof buf, "N = %5.0f", -0.2), 9);
    EXPECT_STREQ(buf, "N =    ");  // cut at 7 characters like snprintf
    EXPECT_EQ(numbuf(buf, sizeof buf, "%.1f", -0.01), 3);
    EXPECT_STREQ(buf, "0.0");

    FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    ASSERT_NE(numprint(f, "Skew = %-12.5f|\n", -0.0000001), EOF);
    std::rewind(f);
    char line[64] = {};
    ASSERT_NE(std::fgets(line, sizeof line, f), nullptr);
    EXPECT_STREQ(line, "Skew = 0.00000     |\n");
    std::fclose(f);
}

}  // namespace
