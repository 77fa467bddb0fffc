// TOOLBOX base conversions and the ASCII table driven through their screens.
// Conversions worked out by hand or with Python's int() and format(); the
// written table is compared with a fixture made with Python's % formatting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace {

std::vector<const logged_screen*> screens_with(const run_result& r, const std::string& text) {
    std::vector<const logged_screen*> found;
    for (const auto& s : r.screens)
        if (s.text().find(text) != std::string::npos) found.push_back(&s);
    return found;
}

TEST(toolbox_bases, conversions_on_screen) {
    tempdir dir;
    dir.write("tarn.sys", "1 1\n");
    const std::string keys =
        "e 8 <Enter> 16 <Enter> 1025 <Enter> <Space> n "  // 1025 octal
        "9 <Enter> <Space> "                              // no such octal number
        "1.5 <Enter> <Space> "                            // the point is no digit
        "<F10> 16 <Enter> 10 <Enter> ff <Enter> <Space> y "
        "37 <Enter> <Space> 1 <Enter> <Space> 2.5 <Enter> <Space> "  // improper bases
        "36 <Enter> ? <Space> <Space> 2 <Enter> "                    // help at b2, then b2
        "ZZZZZZZZ <Enter> <Space> n 0 <Enter> <Space> <F10> <F10>";
    run_result r = run_program("toolbox", dir, keys);
    ASSERT_EQ(r.status, 0) << r.err;
    // The window's left border at column 24 is three bytes of UTF-8 in the
    // log, so column 25 starts at byte 26.
    struct rcase {
        const char* heading;  // row 6 of the result window
        const char* value;    // row 7
        const char* result;   // row 9
    };
    const rcase cases[] = {
        {" The input base 8  value of ", "            1025 ", "             215 "},
        {" The input base 16 value of ", "              FF ", "             255 "},
        // 36^8 - 1 has 42 binary digits: the field widens, nothing is cut.
        {" The input base 36 value of ", "                                  ZZZZZZZZ ",
         " 101001000011010111010000001111111111111111 "},
    };
    for (const auto& c : cases) {
        const logged_screen* s = nullptr;
        for (const auto* t : screens_with(r, c.heading))
            if (t->rows[6].find(c.value) != std::string::npos) s = t;
        ASSERT_NE(s, nullptr) << c.heading << c.value;
        EXPECT_EQ(s->rows[5].substr(26, 28), c.heading);
        EXPECT_EQ(s->rows[8].substr(26, std::string(c.result).size()), c.result);
    }
    const logged_screen* zero = r.find(" equals the base 2  value of ");
    ASSERT_NE(zero, nullptr);
    EXPECT_EQ(zero->rows[8].substr(26, 17), "               0 ");  // 0 in base 36 is 0
    // 9 and 1.5 in base 8 are no numbers; 37, 1 and 2.5 are no bases; the
    // help at b2 asks b2 again without the improper base window.
    auto nosuch = screens_with(r, " There is no such number as ");
    ASSERT_EQ(nosuch.size(), 2u);
    EXPECT_EQ(nosuch[0]->rows[10].substr(27, 16), "               9");
    EXPECT_EQ(nosuch[0]->rows[11].substr(27, 17), " in base, b1 =  8");
    EXPECT_EQ(nosuch[1]->rows[10].substr(27, 16), "             1.5");
    EXPECT_EQ(screens_with(r, " You have entered an improper ").size(), 3u);
    // The two help windows, one wait each (the second is drawn over the first).
    EXPECT_EQ(screens_with(r, " This procedure allows you to convert ").size(), 2u);
    EXPECT_EQ(screens_with(r, " You may enter any base from 2 to 36.").size(), 1u);
}

TEST(toolbox_ascii, table_pages) {
    tempdir dir;
    dir.write("tarn.sys", "1 1\n");
    run_result r =
        run_program("toolbox", dir,
                    "f <Down> <Up> <Up> <End> <Down> <Space> <Space> <Space> <Space> <Space> "
                    "<Home> <F10> <F10>");
    ASSERT_EQ(r.status, 0) << r.err;
    auto pages = screens_with(r, "DECIMAL   OCTAL   HEX   CHARACTER");
    // Down, Up (stays at 0 on the first page), End, Down, the page after the
    // last is the first, the following pages, Home.
    const int firsts[] = {0, 1, 0, 0, 240, 241, 0, 16, 32, 48, 64, 0};
    ASSERT_EQ(pages.size(), std::size(firsts));
    for (size_t i = 0; i < pages.size(); ++i) {
        char want[8];
        std::snprintf(want, sizeof want, "%5d", firsts[i]);
        EXPECT_EQ(pages[i]->rows[5].substr(22, 5), want) << "page " << i;
    }
    EXPECT_EQ(pages[0]->rows[20].substr(22, 5), "   15");
    EXPECT_EQ(pages[4]->rows[20].substr(22, 5), "  255");
    EXPECT_EQ(pages[5]->rows[19].substr(22, 5), "  255");  // 241 to 255 on rows 6 to 20
    EXPECT_EQ(pages[5]->rows[20].substr(22, 5), "  255");  // row 21 keeps what it showed
    EXPECT_EQ(pages[10]->rows[6].substr(22, 29), "   65      101     41       A");
    // Code 0 shows no glyph, even where code 1 showed one before.
    EXPECT_EQ(pages[2]->rows[5].substr(22, 29), "    0        0      0        ");
}

TEST(toolbox_ascii, written_table_and_unwritable_file) {
    tempdir dir;
    dir.write("tarn.sys", "1 1\n");
    run_result r = run_program("toolbox", dir,
                               "g \"table.txt\" <Enter> g \"nodir/table.txt\" <Enter> <Space> "
                               "g <F10> <F10>");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read("table.txt"), read_fixture("toolbox_ascii_table.txt"));
    EXPECT_EQ(screens_with(r, " not be created or written.  Nothing ").size(), 1u);
    EXPECT_FALSE(dir.exists("nodir"));
}

}  // namespace
