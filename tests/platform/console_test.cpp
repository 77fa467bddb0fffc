// DOS console output at the cursor and the buffered line input.
#include "platform/console.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/backend.h"
#include "platform/video.h"
#include "tests/support/harness.h"

namespace {

// Row and col count from 1, and a cell is two bytes, the character first, with 80 cells to a row:
// row 5, column 10 starts at 4 * 160 + 9 * 2 = 658.
void put_cell(int row, int col, uint8_t ch, uint8_t attr) {
    uint8_t cell[2] = {ch, attr};
    video_write(seg_colour, (row - 1) * 160 + (col - 1) * 2, cell, 2);
}

TEST(con_putch, keeps_the_cell_attribute_and_follows_control_codes) {
    script("");
    put_cell(5, 10, ' ', 0x00);
    put_cell(5, 11, ' ', 0x4F);
    // The cursor calls count from 0, so 4, 9 is the cell that put_cell and screen_row call 5, 10.
    bios_setcursor(4, 9);
    con_puts("ab");
    EXPECT_EQ(screen_row(5, 10, 11), "ab");
    EXPECT_EQ(screen_attr(5, 10), 0x00);  // black on black stays invisible
    EXPECT_EQ(screen_attr(5, 11), 0x4F);
    con_putch(8);
    con_putch('c');  // backspace moves left without erasing
    EXPECT_EQ(screen_row(5, 10, 11), "ac");
    con_putch(13);
    con_putch('d');
    EXPECT_EQ(screen_row(5, 1, 1), "d");
    // Line feed keeps the column: the d left the cursor in column 2, so the e lands there one row
    // down.
    con_putch(10);
    con_putch('e');
    EXPECT_EQ(screen_row(6, 2, 2), "e");
    long bells = backend_bells();
    con_putch(7);
    EXPECT_EQ(backend_bells(), bells + 1);
    EXPECT_EQ(screen_row(6, 3, 3), " ");
}

TEST(con_putch, wraps_at_column_80_and_scrolls_at_row_25) {
    script("");
    put_cell(1, 1, 'T', 0x07);
    bios_setcursor(24, 78);
    con_puts("xyz");  // x, y at row 25; z wraps past the last row
    EXPECT_EQ(screen_row(24, 79, 80), "xy");
    EXPECT_EQ(screen_row(25, 1, 1), "z");
    EXPECT_EQ(screen_row(1, 1, 1), " ");  // the top row scrolled away
    int r, c;
    bios_getcursor(&r, &c);
    // Counted from 0, this is row 25, column 2, just after the z.
    EXPECT_EQ(r, 24);
    EXPECT_EQ(c, 1);
}

TEST(con_getchar, delivers_an_edited_line_ending_in_newline) {
    script("1 2 x <BS> 3 <Enter> 9 <Enter>");
    bios_setcursor(3, 9);
    std::string got;
    for (int i = 0; i < 4; ++i) got.push_back(static_cast<char>(con_getchar()));
    EXPECT_EQ(got, "123\n");
    EXPECT_EQ(screen_row(4, 10, 13), "123 ");  // echo, with the x erased
    // The newline was the last of the first line; the 9 still waiting in the script does not count
    // as pending.
    EXPECT_FALSE(con_line_pending());
    EXPECT_EQ(con_getchar(), '9');
    // The newline after the 9 is still unread, and the flush drops it.
    EXPECT_TRUE(con_line_pending());
    con_line_flush();
    EXPECT_FALSE(con_line_pending());
}

TEST(con_getch, splits_extended_keys_and_ends_on_ctrl_c) {
    script("<F10> a");
    // An extended key takes two calls, first 0 and then its scan code, 68 for F10.
    EXPECT_EQ(con_getch(), 0);
    EXPECT_EQ(con_getch(), 68);
    EXPECT_EQ(con_getch(), 'a');
    // The exit happens in a child process, so the test run itself goes on.
    EXPECT_EXIT(
        {
            script("<Ctrl-C>");
            con_getch();
        },
        testing::ExitedWithCode(ctrl_c_status), "");
}

}  // namespace
