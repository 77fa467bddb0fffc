// The report file, screendump and the output file dialog.
#include "frame/report.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "frame/screen.h"
#include "frame/startup.h"
#include "tests/support/harness.h"

namespace {

TEST(screendump, copies_printable_cells_and_drops_frame_characters) {
    tempdir dir;
    script("");
    dispmode = 1;
    clearscreen(0);
    clearlines();
    setline(1, " SUMMARY ~ 1 ");
    window(2, 0x1F, 3, 1, 1);
    putat(0x0E, 6, 1, std::string(78, ' '));
    FILE* f = std::fopen(dir.file("out.txt").c_str(), "w");
    ASSERT_NE(f, nullptr);
    screendump(3, 1, 6, 78, f);
    std::fclose(f);
    std::string expect = std::string(78 - 15, ' ') + "\n";  // border row: 15 frame cells dropped
    // Row 4: the two vertical edges and the tilde are dropped.
    std::string row4 = " SUMMARY  1 " + std::string(78 - 15, ' ') + "\n";
    EXPECT_EQ(dir.read("out.txt"), expect + row4 + expect + std::string(78, ' ') + "\n");
}

TEST(report, appends_to_printer_wrk_in_the_current_directory_or_drive_b) {
    tempdir dir;
    tempdir driveb;
    in_dir here(dir);
    script("<Space>");
    outdrive = 5;
    EXPECT_STREQ(reportname(), "printer.wrk");
    openreport();
    std::fputs("first\n", report);
    closereport();
    openreport();
    std::fputs("second\n", report);
    closereport();
    EXPECT_EQ(dir.read("printer.wrk"), "first\nsecond\n");

    outdrive = 0;
    setenv("TARN_DRIVE_B", driveb.path().c_str(), 1);
    EXPECT_STREQ(reportname(), "b:printer.wrk");
    openreport();  // asks for the output disk: the one key of the script
    std::fputs("on b\n", report);
    closereport();
    unsetenv("TARN_DRIVE_B");
    EXPECT_EQ(driveb.read("printer.wrk"), "on b\n");
}

TEST(report, that_cannot_be_opened_is_fatal_with_status_1) {
    tempdir dir;
    in_dir here(dir);
    EXPECT_EXIT(
        {
            script("<Space>");
            outdrive = 0;
            setenv("TARN_DRIVE_B", (dir.path() + "/no/such/dir").c_str(), 1);
            openreport_quiet();
        },
        testing::ExitedWithCode(1), "");
}

TEST(outputname, warns_before_an_existing_file) {
    tempdir dir;
    dir.write("old.txt", "keep\n");
    in_dir here(dir);
    char name[56];
    struct out_case {
        const char* keys;
        int result;
        const char* name;
    };
    constexpr out_case cases[] = {
        {"new.txt <Enter>", 0, "new.txt"},
        {"* <Enter>", -1, "*"},
        {"PRN <Enter> <Space>", 0, "PRN"},
        {"prn <Enter> <Space>", 0, "prn"},
        {"Prn <Enter>", 0, "Prn"},  // only PRN and prn are the printer
        {"old.txt <Enter> y", 0, "old.txt"},
        {"old.txt <Enter> n new.txt <Enter>", 0, "new.txt"},
        {"old.txt <Enter> <F1> <Space> Y", 0, "old.txt"},
        {"old.txt <Enter> <F10>", -1, "old.txt"},
    };
    for (const auto& c : cases) {
        script(c.keys);
        EXPECT_EQ(outputname(name), c.result) << c.keys;
        EXPECT_STREQ(name, c.name) << c.keys;
    }
    EXPECT_EQ(dir.read("old.txt"), "keep\n");  // the dialog itself writes nothing
}

}  // namespace
