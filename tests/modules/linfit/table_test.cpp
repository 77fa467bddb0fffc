// The result-table layout and numbers that keep to their columns.
#include "modules/linfit/table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <string>

#include "frame/report.h"
#include "frame/screen.h"
#include "frame/startup.h"
#include "tests/support/harness.h"

namespace {

struct field_case {
    double value;
    int width, decimals;
    const char* text;
};

const field_case field_cases[] = {
    {3.14159, 8, 3, "   3.142"},
    {-2.5, 12, 5, "    -2.50000"},
    // Rounds to zero: no minus sign.
    {-0.000001, 8, 5, " 0.00000"},
    // Fills its 12 columns exactly with two decimals fewer.
    {123456789.123456, 12, 5, "123456789.12"},
    // Too wide without decimals: exponent form in the width.
    {1e20, 12, 5, " 1.00000e+20"},
    {-1.5e300, 12, 5, "-1.5000e+300"},
    {std::numeric_limits<double>::quiet_NaN(), 12, 5, "   undefined"},
    {std::numeric_limits<double>::infinity(), 11, 5, "  undefined"},
};

TEST(numfield, keeps_to_the_column) {
    for (const auto& c : field_cases) {
        std::string s = numfield(c.value, c.width, c.decimals);
        EXPECT_EQ(s, c.text) << c.value;
        EXPECT_EQ(static_cast<int>(s.size()), c.width) << c.value;
    }
}

std::string line78(const std::string& s) { return s + std::string(78 - s.size(), ' ') + "\n"; }

// 15 rows in pages of 13: two pages, the second of two rows; each page is
// copied row 10 on, the header once before them, "\n\n" after the last.
TEST(resulttable, pages_of_thirteen_rows) {
    tempdir dir;
    script("<Space> <Space>");
    dispmode = 1;
    report = std::fopen(dir.file("report.txt").c_str(), "w");
    ASSERT_NE(report, nullptr);
    const char* const head[4] = {"  TITLE", "", "  col a   col b", "  -----   -----"};
    {
        resulttable t(head);
        for (int i = 1; i <= 15; ++i) {
            char text[32];
            std::snprintf(text, sizeof text, "  row %2d", i);
            t.add(text);
            if (i == 14) {
                // The second page: row 11 holds row 15's predecessor, the
                // rows below are blank.
                EXPECT_EQ(screen_row(10, 1, 8), "  row 14");
                EXPECT_EQ(screen_row(11, 1, 8), "        ");
            }
        }
        t.finish();
    }
    std::fclose(report);
    report = nullptr;
    // The header window is 17 columns wide (15 of text): its edges are not
    // copied, so a header row holds 78 - 2 characters and the lower border
    // row the 61 blanks beyond the window.
    auto head76 = [](const std::string& s) { return s + std::string(76 - s.size(), ' ') + "\n"; };
    std::string expect = head76("  TITLE") + head76("") + head76("  col a   col b") +
                         head76("  -----   -----") + std::string(61, ' ') + "\n";
    for (int i = 1; i <= 15; ++i) {
        char text[32];
        std::snprintf(text, sizeof text, "  row %2d", i);
        expect += line78(text);
    }
    EXPECT_EQ(dir.read("report.txt"), expect + "\n\n");
}

// The redundancy layout: columns 19 to 60, 42 characters a line.
TEST(resulttable, the_narrow_layout_copies_columns_19_to_60) {
    tempdir dir;
    script("<Space>");
    dispmode = 1;
    report = std::fopen(dir.file("report.txt").c_str(), "w");
    ASSERT_NE(report, nullptr);
    const char* const head[4] = {" A", " B", " C", " D"};
    {
        resulttable t(head, redundancy_layout);
        t.add("      some text");
        EXPECT_EQ(screen_row(10, 19, 33), "      some text");
        t.finish();
    }
    std::fclose(report);
    report = nullptr;
    // The header window covers columns 19 to 22; its edges are dropped.
    auto l40 = [](const std::string& s) { return s + std::string(40 - s.size(), ' ') + "\n"; };
    EXPECT_EQ(dir.read("report.txt"), l40(" A") + l40(" B") + l40(" C") + l40(" D") +
                                          std::string(38, ' ') + "\n" + "      some text" +
                                          std::string(42 - 15, ' ') + "\n\n\n");
}

}  // namespace

namespace {

// A double-double prints the digits of its exact value, hi + lo, rounded
// once (an exact tie to even), not those of the nearest double; a low
// part of 0 prints as the double does. Expected texts from exact rational
// arithmetic (python3 fractions).
TEST(numfield, double_double_to_every_printed_digit) {
    struct ddcase {
        dd value;
        int width, decimals;
        const char* text;
    };
    const ddcase cases[] = {
        {{0.5, 0x1p-60}, 6, 0, "     1"},  // above the tie the double 0.5 sits on
        {{2.5, -0x1p-55}, 6, 0, "     2"},
        {{-2.5, 0x1p-55}, 6, 0, "    -2"},
        {{835542680000.0, -1e-8}, 20, 6, " 835542680000.000000"},
        {{835542680000.0, -1e-6}, 20, 6, " 835542679999.999999"},
        {{1.0, 0x1p-60}, 25, 18, "     1.000000000000000001"},
        {{-1e-9, -1e-30}, 12, 5, "     0.00000"},  // no sign on a zero
        {{5436385.540797853, 3.1e-10}, 15, 6, " 5436385.540798"},
        {{123456789012.5, 0x1p-20}, 12, 5, "123456789013"},  // decimals give way to the column
        {{0.5, 0.0}, 6, 0, "     0"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(numfield(c.value, c.width, c.decimals), c.text) << c.value.hi << " " << c.value.lo;
    }
    EXPECT_EQ(numfield(dd{0.1}, 12, 5), numfield(0.1, 12, 5));
}

}  // namespace
