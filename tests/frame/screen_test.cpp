// Windows, attribute mapping and the other screen primitives, read back from
// video memory.
#include "frame/screen.h"

#include <gtest/gtest.h>

#include <string>

#include "frame/startup.h"
#include "platform/video.h"
#include "tests/support/harness.h"

namespace {

TEST(window, is_placed_as_asked_and_centred_when_it_does_not_fit) {
    script("");
    dispmode = 1;
    std::string fifty(50, 'x');
    clearscreen(0);
    clearlines();
    setline(1, "abc");
    setline(2, fifty.c_str());
    setline(3, "z");
    window(2, 0x1F, 4, 80, 3);
    // 80 - 50 = 30, halved: from column 15, rows 4 to 8.
    EXPECT_EQ(
        screen_row(4, 15, 66), "╔" + std::string() + [] {
            std::string s;
            for (int i = 0; i < 50; ++i) s += "═";
            return s;
        }() + "╗");
    EXPECT_EQ(screen_row(5, 15, 20), "║abc  ");
    EXPECT_EQ(screen_row(7, 15, 17), "║z ");
    EXPECT_EQ(screen_row(8, 15, 15), "╚");
    EXPECT_EQ(screen_row(8, 66, 66), "╝");
    EXPECT_EQ(screen_attr(7, 40), 0x1F);  // padding takes the window's attribute
    EXPECT_EQ(screen_attr(9, 15), 0x00);  // nothing outside is touched
    EXPECT_EQ(screen_attr(4, 14), 0x00);

    // 18 lines from row 4 would pass row 22: moved to (23 - 18) / 2 = 2.
    clearscreen(0);
    clearlines();
    for (int i = 1; i <= 18; ++i) setline(i, "line");
    window(2, 0x1F, 4, 10, 18);
    EXPECT_EQ(screen_row(2, 10, 15), "╔════╗");
    EXPECT_EQ(screen_row(21, 10, 15), "╚════╝");
}

TEST(window, of_empty_lines_is_two_columns_wide_and_long_texts_are_cut) {
    script("");
    dispmode = 1;
    clearscreen(0);
    clearlines();
    window(2, 0x4F, 3, 5, 2);
    EXPECT_EQ(screen_row(3, 5, 7), "╔╗ ");
    EXPECT_EQ(screen_row(4, 5, 7), "║║ ");
    EXPECT_EQ(screen_row(6, 5, 7), "╚╝ ");

    // A text of 100 characters is cut to 78 so that the window fits the row.
    std::string hundred(100, 'y');
    clearscreen(0);
    clearlines();
    setline(1, hundred.c_str());
    window(2, 0x1F, 2, 80, 1);
    EXPECT_EQ(screen_row(3, 1, 1), "║");
    EXPECT_EQ(screen_row(3, 80, 80), "║");
    EXPECT_EQ(video_char(4, 1), 0xC8);
}

TEST(mapattr, reduces_attributes_for_each_display_mode) {
    struct map_case {
        int mode;
        uint8_t in, out;
    };
    constexpr map_case cases[] = {
        {0, 0x4F, 0x70}, {0, 0x0E, 0x07}, {0, 0x00, 0x00}, {0, 0xCF, 0x70}, {2, 0x4F, 0x70},
        {2, 0x0E, 0x0F}, {2, 0x00, 0x00}, {1, 0x4F, 0x4F}, {1, 0x0E, 0x0E}, {1, 0x00, 0x00},
    };
    script("");
    for (const auto& c : cases) {
        dispmode = static_cast<int16_t>(c.mode);
        putat(c.in, 1, 1, "x");
        EXPECT_EQ(screen_attr(1, 1), c.out) << "mode " << c.mode << " attr " << int(c.in);
        uint16_t seg = 0;
        uint8_t a = c.in;
        mapattr(&seg, &a);
        EXPECT_EQ(seg, c.mode == 0 ? 0xB000 : 0xB800);
    }
}

TEST(clearscreen, blanks_in_the_reduced_attribute) {
    struct clear_case {
        int mode;
        int in;
        uint8_t out;
    };
    constexpr clear_case cases[] = {
        {0, 0x0E, 0x07}, {2, 0x4F, 0x07}, {0, 0, 0}, {1, 0x0E, 0x0E}, {1, 0, 0}};
    script("");
    for (const auto& c : cases) {
        dispmode = static_cast<int16_t>(c.mode);
        putat(0x1F, 25, 80, "q");
        clearscreen(c.in);
        EXPECT_EQ(video_char(25, 80), ' ');
        EXPECT_EQ(screen_attr(25, 80), c.out) << "mode " << c.mode;
        EXPECT_EQ(screen_attr(1, 1), c.out);
    }
}

TEST(putat, wraps_past_column_80_and_never_writes_outside_the_screen) {
    script("");
    dispmode = 1;
    clearscreen(0);
    putat(0x0E, 3, 78, "abcde");
    EXPECT_EQ(screen_row(3, 78, 80), "abc");
    EXPECT_EQ(screen_row(4, 1, 2), "de");
    putat(0x0E, 25, 79, "xyz");  // runs off the end of video memory
    EXPECT_EQ(screen_row(25, 79, 80), "xy");
    putat(0x0E, 0, 1, "no");  // row 0 lies before video memory
    EXPECT_EQ(screen_row(1, 1, 2), "  ");
}

TEST(frame, draws_a_filled_double_line_box) {
    script("");
    dispmode = 1;
    clearscreen(0);
    frame(0x0B, 5, 8, 4, 6, '.');
    EXPECT_EQ(screen_row(5, 8, 13), "╔════╗");
    EXPECT_EQ(screen_row(6, 8, 13), "║....║");
    EXPECT_EQ(screen_row(7, 8, 13), "║....║");
    EXPECT_EQ(screen_row(8, 8, 13), "╚════╝");
    EXPECT_EQ(screen_attr(6, 9), 0x0B);
    frame(0x0B, 10, 70, 3, 20, ' ');  // too wide: cut at the screen edge
    EXPECT_EQ(screen_row(10, 80, 80), "╗");
    EXPECT_EQ(video_char(11, 1), ' ');
}

TEST(CLSB, paints_in_colour_and_refuses_a_colour_out_of_range) {
    script("x");
    dispmode = 1;
    CLSB(4);
    EXPECT_EQ(video_char(13, 40), 0xDB);
    EXPECT_EQ(screen_attr(13, 40), 0x04);
    EXPECT_EQ(bios_border(), 4);
    dispmode = 0;
    CLSB(4);
    EXPECT_EQ(video_char(13, 40), ' ');
    EXPECT_EQ(bios_border(), 0);
    CLSB(16);  // waits for the one key of the script
    EXPECT_EQ(screen_row(10, 8, 35), "In CLSB(cc), cc must be 0-15");
    EXPECT_EQ(video_char(13, 40), ' ');
}

// The highlight bar: the cells take the attribute as given, in every
// display mode, and keep their characters; the cells beside them stay.
TEST(paintattr, highlight_bar) {
    for (int mode : {0, 1, 2}) {
        script("");
        dispmode = static_cast<int16_t>(mode);
        clearscreen(0x07);
        putat(0x07, 10, 20, "Calculator");
        const uint8_t before = screen_attr(10, 19), after = screen_attr(10, 25);
        paintattr(0x70, 10, 20, 5);
        EXPECT_EQ(screen_row(10, 20, 29), "Calculator") << mode;
        EXPECT_EQ(screen_attr(10, 19), before) << mode;
        for (int c = 20; c < 25; ++c) EXPECT_EQ(screen_attr(10, c), 0x70) << mode << " " << c;
        EXPECT_EQ(screen_attr(10, 25), after) << mode;
    }
}

}  // namespace
