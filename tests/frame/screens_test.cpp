// The shared screens: waiting screens, the fatal error screen, the
// diskette prompts and the input file name dialog.
#include "frame/screens.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "frame/keys.h"
#include "frame/screen.h"
#include "frame/startup.h"
#include "platform/backend.h"
#include "platform/video.h"
#include "tests/support/harness.h"

namespace {

// The box is 18 columns wide, from 31 to 48, which leaves 30 columns free on its left and 32 on
// its right.
TEST(pleasewait, moves_a_box_asked_for_at_column_80_to_column_31) {
    script("");
    dispmode = 1;
    clearscreen(0);
    pleasewait(8, 80);
    EXPECT_EQ(screen_row(8, 31, 48), "╔════════════════╗");
    EXPECT_EQ(screen_row(10, 34, 45), "PLEASE  WAIT");
    // The border's attribute is the text's 0x4F with the top bit, 0x80, added, so the two are
    // checked apart.
    EXPECT_EQ(screen_attr(8, 31), 0xCF);
    EXPECT_EQ(screen_attr(10, 34), 0x4F);
    EXPECT_EQ(screen_row(24, 68, 78), "Please Wait");
}

TEST(onemoment, centres_its_message) {
    script("");
    dispmode = 1;
    onemoment("Your data records are being read.");
    // Each line is centred by itself with the fraction dropped: 21 characters start at (80 - 21) /
    // 2 = 29, and 33 characters at (80 - 33) / 2 = 23.
    EXPECT_EQ(screen_row(10, 29, 49), "One Moment Please ...");
    EXPECT_EQ(screen_row(12, 23, 55), "Your data records are being read.");
}

TEST(fatal, ends_the_program_with_the_status_given) {
    // The block runs in a child process, so the exit does not end the test program. The one key
    // lets the wait in fatal() pass.
    EXPECT_EXIT(
        {
            script("<Space>");
            dispmode = 1;
            fatal("Can't open the PRINTER.WRK file", 1);
        },
        testing::ExitedWithCode(1), "");
    EXPECT_EXIT(
        {
            script("<Space>");
            fatal("x", 7);
        },
        testing::ExitedWithCode(7), "");
}

TEST(fatal, shows_the_message_on_a_red_screen_before_the_key) {
    // The script ends at the wait, so the screen is the one fatal shows.
    EXPECT_EXIT(
        {
            script("");
            dispmode = 1;
            atexit([] {
                // This runs while the child is exiting, with video memory still readable. Status 9
                // reports that every check held; otherwise the handler returns and the exit under
                // way keeps its own status.
                if (screen_row(10, 8, 34) == "A FATAL ERROR HAS OCCURRED!" &&
                    screen_row(12, 8, 13) == "broken" && screen_attr(1, 1) == 0x04 &&
                    video_char(1, 1) == 0xDB)
                    _exit(9);
            });
            fatal("broken", 1);
        },
        testing::ExitedWithCode(9), "key script ended");
}

TEST(insertdata, help_then_continue_or_leave) {
    struct insert_case {
        const char* keys;
        int result;
    };
    // F10 and the star leave; the other keys continue, even a plain letter. After F1, Space closes
    // the help and Enter answers the prompt, which is still waiting.
    constexpr insert_case cases[] = {
        {"<Enter>", 0}, {"<Space>", 0}, {"q", 0},
        {"<F10>", -1},  {"*", -1},      {"<F1> <Space> <Enter>", 0},
    };
    for (const auto& c : cases) {
        script(c.keys);
        EXPECT_EQ(insertdata(25, 80), c.result) << c.keys;
    }
}

TEST(outputdisk, asks_only_when_reports_go_to_drive_b) {
    script("");  // no key: a wait would end the test program
    outdrive = 1;
    clearscreen(0);
    outputdisk();
    EXPECT_EQ(screen_row(11), std::string(80, ' '));
    script("<Space>");
    // With outdrive at 0 reportname() gives a name on drive B, so the prompt appears and takes the
    // one key.
    outdrive = 0;
    dispmode = 1;
    outputdisk();
    EXPECT_NE(screen_row(12).find(" Insert your TARN OUTPUT DISK in Drive B "), std::string::npos);
}

TEST(inputname, asks_again_for_a_missing_file_and_leaves_on_star) {
    tempdir dir;
    dir.write("data.raw", "header\n");
    in_dir here(dir);
    char name[56];

    // The first Enter ends the name, the second answers the diskette prompt.
    script("data.raw <Enter> <Enter>");
    EXPECT_EQ(inputname(name), 0);
    EXPECT_STREQ(name, "data.raw");

    // A missing file: the box, a key, then the prompt again.
    script("nosuch <Enter> <Enter> <Space> data.raw <Enter> <Enter>");
    EXPECT_EQ(inputname(name), 0);
    EXPECT_STREQ(name, "data.raw");

    // A star in first place is enough, whatever follows it. One Enter suffices because the
    // diskette prompt is not reached.
    script("*abc <Enter>");
    EXPECT_EQ(inputname(name), -1);
    script("<F10>");
    EXPECT_EQ(inputname(name), -1);
    script("data.raw <Enter> <F10>");  // leaving at the diskette prompt
    EXPECT_EQ(inputname(name), -1);
}

TEST(inputname, shows_the_not_found_box) {
    tempdir dir;
    in_dir here(dir);
    dispmode = 1;
    char name[56];
    // The script ends at the wait of the box.
    EXPECT_EXIT(
        {
            script("nosuch <Enter> <Enter>");
            atexit([] {
                bool ok = false;
                // The text may be on any of these rows, so the test does not fix where the box
                // stands.
                for (int r = 1; r <= 22; ++r)
                    if (screen_row(r).find(" Your INPUT file could ") != std::string::npos)
                        ok = true;
                if (ok) _exit(9);
            });
            inputname(name);
        },
        testing::ExitedWithCode(9), "key script ended");
}

}  // namespace
