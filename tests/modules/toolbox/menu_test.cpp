// TOOLBOX's highlight-bar menu and its zoom-open effect.
#include <gtest/gtest.h>

#include <string>

#include "frame/screen.h"
#include "frame/startup.h"
#include "modules/toolbox/toolbox.h"
#include "tests/support/harness.h"

namespace {

void draw_items() {
    clearscreen(0);
    clearlines();
    static const char* const items[] = {"one", "two", "three"};
    for (int i = 0; i < 3; ++i) setline(i + 1, items[i]);
    window(2, 0x1F, 4, 8, 3);
}

TEST(barmenu, moves_the_bar_and_returns_what_the_key_means) {
    struct bar_case {
        const char* keys;
        int result;
    };
    constexpr bar_case cases[] = {
        {"<Enter>", 1},
        {"<Down> <Enter>", 2},
        {"<Up> <Enter>", 3},          // up from the first wraps to the last
        {"<End> <Down> <Enter>", 1},  // down from the last wraps to the first
        {"<End> <Home> <Enter>", 1},
        {"<Esc>", 0},
        {"<F10>", 42},
        {"<F1>", 63},
        {"b", 'b'},
        {"<PgDn>", 256 + 81},
    };
    dispmode = 1;
    for (const auto& c : cases) {
        script(c.keys);
        draw_items();
        EXPECT_EQ(barmenu(0x1F, 0x71, 3, 5, 5, 9), c.result) << c.keys;
    }
}

TEST(barmenu, highlights_the_row_it_stands_on) {
    dispmode = 1;
    script("<Down> x");
    draw_items();
    EXPECT_EQ(barmenu(0x1F, 0x71, 3, 5, 5, 9), 'x');
    EXPECT_EQ(screen_attr(5, 9), 0x1F);  // left again
    EXPECT_EQ(screen_attr(6, 9), 0x71);
    EXPECT_EQ(screen_attr(6, 13), 0x71);
    EXPECT_EQ(screen_attr(6, 14), 0x1F);  // the bar is 5 cells wide
    EXPECT_EQ(screen_row(6, 9, 11), "two");

    // Without colour the bar is normal video on a reverse-video menu.
    dispmode = 0;
    script("x");
    draw_items();
    barmenu(0x1F, 0x71, 3, 5, 5, 9);
    EXPECT_EQ(screen_attr(5, 9), 0x07);
}

TEST(zoomopen, ends_with_the_full_box) {
    dispmode = 1;
    script("");
    clearscreen(0);
    zoomopen(0x0E, 4, 8, 9, 41, ' ', 0.1);
    EXPECT_EQ(screen_row(4, 8, 9), "╔═");
    EXPECT_EQ(screen_row(4, 48, 48), "╗");
    EXPECT_EQ(screen_row(12, 8, 8), "╚");
    EXPECT_EQ(screen_row(12, 48, 49), "╝ ");
    EXPECT_EQ(screen_attr(8, 20), 0x0E);
    // A target of no width has no step: nothing is drawn.
    clearscreen(0);
    zoomopen(0x0E, 4, 8, 9, 0, ' ', 0.1);
    EXPECT_EQ(screen_attr(4, 8), 0x00);
}

}  // namespace
