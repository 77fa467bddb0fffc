// TOOLBOX's main menu as a user meets it: letters, the highlight bar, help,
// the display modes, and the report file held open from start to end.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/harness.h"

namespace {

TEST(toolbox_menu, letters_and_the_bar_start_the_same_utility) {
    for (const char* keys : {"B", "b", "<Down> <Enter>"}) {
        tempdir dir;
        dir.write("tarn.sys", "1 1\n");
        run_result r = run_program("toolbox", dir, std::string(keys) + " <F10> <F10>");
        EXPECT_EQ(r.status, 0) << keys;
        ASSERT_GE(r.screens.size(), 3u) << keys;
        const auto& menu = r.screens[r.screens.size() - 3];
        EXPECT_NE(menu.text().find(" ENCRYPTION "), std::string::npos) << keys;
        EXPECT_NE(menu.rows[23].find("Press Letter Beside Choice"), std::string::npos);
        EXPECT_TRUE(dir.exists("printer.wrk"));  // opened at start, appended to by nobody
        EXPECT_EQ(dir.read("printer.wrk"), "");
    }
}

TEST(toolbox_menu, help_draws_the_description_over_the_menu) {
    tempdir dir;
    dir.write("tarn.sys", "1 1\n");
    run_result r = run_program("toolbox", dir, "<F1> <Space> <Space> x <F10>");
    EXPECT_EQ(r.status, 0);
    // The first screen after F1 is the description, with the menu still there.
    ASSERT_GE(r.screens.size(), 3u);
    const logged_screen& help = r.screens[1];
    EXPECT_NE(help.text().find("your  TARN  Learn  disk."), std::string::npos);
    EXPECT_NE(help.rows[3].find("Toolbox"), std::string::npos);
    const logged_screen* assist = r.find("M E N U    A S S I S T A N C E");
    ASSERT_NE(assist, nullptr);
}

TEST(toolbox_menu, colours_follow_the_display_mode) {
    struct mode_case {
        const char* sys;
        int window, bar, status;
    };
    // Colour: the menu 1Fh, the bar 71h, the status line 30h. Monochrome:
    // the bar becomes normal video (0Eh -> 07h) on a reverse menu (17h -> 70h).
    constexpr mode_case cases[] = {
        {"1 1\n", 0x1F, 0x71, 0x30}, {"0 1\n", 0x70, 0x07, 0x70}, {"2 1\n", 0x70, 0x0F, 0x70}};
    for (const auto& c : cases) {
        tempdir dir;
        dir.write("tarn.sys", c.sys);
        run_result r = run_program("toolbox", dir, "<F10>", {"TARN_SCREENLOG_ATTRS=1"});
        ASSERT_GE(r.screens.size(), 2u);
        const auto& s = r.screens[0];
        EXPECT_EQ(s.attr(4, 8), c.window) << c.sys;
        EXPECT_EQ(s.attr(5, 9), c.bar) << c.sys;
        EXPECT_EQ(s.attr(6, 9), c.window) << c.sys;
        EXPECT_EQ(s.attr(24, 2), c.status) << c.sys;
    }
}

TEST(toolbox_menu, report_file_on_drive_b_asks_for_the_output_disk) {
    tempdir dir;
    tempdir b;
    dir.write("tarn.sys", "1 0\n");
    run_result r = run_program("toolbox", dir, "<Space> <F10>", {"TARN_DRIVE_B=" + b.path()});
    EXPECT_EQ(r.status, 0);
    ASSERT_FALSE(r.screens.empty());
    EXPECT_NE(r.screens[0].text().find(" Insert your TARN OUTPUT DISK in Drive B "),
              std::string::npos);
    EXPECT_TRUE(b.exists("printer.wrk"));
    EXPECT_FALSE(dir.exists("printer.wrk"));

    // A drive B that does not exist: the fatal error screen and status 1.
    r = run_program("toolbox", dir, "<Space> <Space>", {"TARN_DRIVE_B=" + b.path() + "/missing"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.find("Can't open the PRINTER.WRK file"), nullptr);
}

}  // namespace
