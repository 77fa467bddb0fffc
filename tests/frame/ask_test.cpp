// The question window and the file name prompt, read back from video
// memory.
#include "frame/ask.h"

#include <gtest/gtest.h>

#include <string>

#include "frame/screen.h"
#include "frame/startup.h"
#include "tests/support/harness.h"

namespace {

// Two lines, the longest of 10 characters: the window is 12 wide and 4
// high. Centred both ways (top 25 and left 80 do not fit): top (23 - 2) / 2
// = 10, left (80 - 10) / 2 = 35, so the first line stands at row 11 from
// column 36.
TEST(askwindow, centred_by_default_and_waits_for_a_key) {
    script("x");
    dispmode = 1;
    const char* const lines[] = {" Question ", " Yes?"};
    EXPECT_EQ(askwindow(lines), 'x');  // both lines of the array
    EXPECT_EQ(screen_row(10, 35, 46), "╔══════════╗");
    EXPECT_EQ(screen_row(11, 35, 46), "║ Question ║");
    EXPECT_EQ(screen_row(12, 35, 46), "║ Yes?     ║");
    EXPECT_EQ(screen_row(13, 35, 46), "╚══════════╝");
    EXPECT_EQ(screen_attr(11, 36), 0x4F);
    EXPECT_EQ(screen_attr(1, 1), 0x00);    // the screen cleared in 00h
    EXPECT_EQ(screen_attr(24, 40), 0x30);  // the status line
    EXPECT_NE(screen_row(24).find("Press Space Bar"), std::string::npos);
}

// What the fields change: place, attributes, hints and the answer keys.
TEST(askwindow, fields_as_given) {
    struct ask_case {
        const char* keys;
        askbox box;
        int result;
    };
    const char* const lines[] = {nullptr, " Line two "};
    const ask_case cases[] = {
        {"<F1>", {.lines = lines, .n = 2, .hints = 1}, '?'},
        {"<F10>", {.lines = lines, .n = 2}, '*'},
        {"", {.lines = lines, .n = 2, .wait = 0}, 32},  // no key is read
    };
    for (const auto& c : cases) {
        script(c.keys);
        dispmode = 1;
        EXPECT_EQ(askwindow(c.box), c.result) << c.keys;
    }
    script("");
    askwindow({.lines = lines,
               .n = 2,
               .attr = 0x1F,
               .top = 4,
               .left = 8,
               .clear = 0x0E,
               .status = 0x4F,
               .wait = 0});
    EXPECT_EQ(screen_row(5, 8, 19), "║          ║");  // line 1 left empty
    EXPECT_EQ(screen_row(6, 8, 19), "║ Line two ║");
    EXPECT_EQ(screen_attr(6, 9), 0x1F);
    EXPECT_EQ(screen_attr(20, 1), 0x0E);
    EXPECT_EQ(screen_attr(24, 1), 0x4F);
}

// The prompt's window, its notes, and the name typed at ROW, LEFT.
TEST(nameprompt, window_notes_and_entry) {
    script("abc <Enter>");
    dispmode = 1;
    const promptnote notes[] = {{0x0A, 16, 8, "Press * <cr> to exit."}};
    char name[56];
    EXPECT_EQ(nameprompt(name, " Enter the name of your INPUT file ",
                         "       (Include  drive-path)", 8, 0, 13, notes, 1),
              0);
    EXPECT_STREQ(name, "abc");
    EXPECT_EQ(screen_row(6, 9, 43), " Enter the name of your INPUT file ");
    EXPECT_EQ(screen_row(8, 9, 36), "       (Include  drive-path)");
    EXPECT_EQ(screen_attr(6, 9), 0x4F);
    EXPECT_EQ(screen_row(16, 8, 28), "Press * <cr> to exit.");
    EXPECT_EQ(screen_attr(16, 8), 0x0A);
    EXPECT_EQ(screen_row(13, 8, 10), "abc");  // typed on the cleared screen in 0Eh
    EXPECT_EQ(screen_attr(13, 8), 0x0E);

    script("<F10>");
    EXPECT_EQ(nameprompt(name, "t", "n", 21, 2, 12, nullptr, 0), -1);
    EXPECT_STREQ(name, "*");
}

}  // namespace
