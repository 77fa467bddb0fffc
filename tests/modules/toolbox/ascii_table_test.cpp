// Rows of the ASCII table and the written table. The expected file was
// made with Python's % formatting (the same conversions as printf).
#include "modules/toolbox/ascii_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "tests/support/harness.h"

namespace {

TEST(ascii, screen_rows) {
    struct rcase {
        int code;
        std::string row;
    };
    const rcase cases[] = {
        {65, "   65      101     41       A"},
        {0, "    0        0      0       "},    // no character for code 0
        {9, "    9       11      9       \t"},  // the glyph comes from the cell
        {255, "  255      377     ff       \xff"},
    };
    for (const auto& c : cases) EXPECT_EQ(ascii_screenrow(c.code), c.row) << c.code;
}

TEST(ascii, file_rows) {
    struct rcase {
        int code;
        std::string row;
    };
    const rcase cases[] = {
        {65, "        65      101     41      A"},    {32, "        32       40     20       "},
        {126, "       126      176     7e      ~"},   {9, "         9       11      9      NPC"},
        {127, "       127      177     7f      NPC"}, {200, "       200      310     c8      NPC"},
    };
    for (const auto& c : cases) EXPECT_EQ(ascii_filerow(c.code), c.row) << c.code;
}

TEST(ascii, written_table_byte_for_byte) {
    FILE* f = std::tmpfile();
    ASSERT_EQ(ascii_write(f), 0);
    std::rewind(f);
    std::string got;
    for (int c; (c = std::fgetc(f)) != EOF;) got.push_back(static_cast<char>(c));
    std::fclose(f);
    EXPECT_EQ(got, read_fixture("toolbox_ascii_table.txt"));
    // 256 code rows, and the note without a final newline.
    EXPECT_EQ(std::count(got.begin(), got.end(), '\n'), 2 + 1 + 256 + 2);
    EXPECT_EQ(got.substr(got.size() - 35), "     NPC = Non-printable character.");
}

TEST(ascii, write_failure_is_reported) {
    FILE* full = std::fopen("/dev/full", "w");
    if (!full) GTEST_SKIP() << "no /dev/full";
    std::setvbuf(full, nullptr, _IONBF, 0);
    EXPECT_EQ(ascii_write(full), -1);
    std::fclose(full);
}

}  // namespace
