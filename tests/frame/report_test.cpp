// The report file, screendump and the output file dialog.
#include "frame/report.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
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

// Through the report file: letters and symbols of the code page are kept
// and stored as UTF-8, frames and blocks dropped, ASCII as it was.
TEST(screendump, keeps_letters_and_symbols_as_utf8_in_the_report) {
    tempdir dir;
    in_dir here(dir);
    script("");
    dispmode = 1;
    outdrive = 5;
    clearscreen(0);
    clearlines();
    setline(1, " Temp\x82rature \xE6m 25\xF8 \xE0\xE1 \xB0\xDB ");
    window(2, 0x1F, 3, 1, 1);
    openreport_quiet();
    screendump(4, 1, 4, 28, report);
    std::fprintf(report, "Name = %s|\n",
                 "Gr\x94\xE1"
                 "e");
    closereport();
    EXPECT_EQ(dir.read("printer.wrk"),
              " Temp\xC3\xA9rature \xC2\xB5m 25\xC2\xB0 \xCE\xB1\xC3\x9F  \n"
              "Name = Gr\xC3\xB6\xC3\x9F"
              "e|\n");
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

// The overwrite dialog's answers, and its CAUTION help, whose first line
// and query line the caller gives: the longest text line sets the width.
TEST(overwrite_ok, answers_and_the_caution_help) {
    static const char* const warning[4] = {
        "  WARNING WARNING WARNING WARNING", " You already have an existing file ",
        " with the name shown below.", " Do you wish to write over it?"};
    struct dialog_case {
        const char* keys;
        int result;
    };
    const dialog_case cases[] = {{"y", 1}, {"Y", 1},      {"n", 0},
                                 {"x", 0}, {"<F10>", -1}, {"<F1> <Space> y", 1}};
    for (const auto& c : cases) {
        script(c.keys);
        EXPECT_EQ(overwrite_ok(warning, "old.txt", "T", " Q"), c.result) << c.keys;
    }
    // F1 shows the help with the caller's title, then the warning again.
    tempdir dir;
    script_logged(dir, "<F1> <Space> n");
    EXPECT_EQ(overwrite_ok(warning, "old.txt", "     CAUTION", " Q"), 0);
    auto log = dir.read("screen.log");
    auto help = log.find("     CAUTION");
    ASSERT_NE(help, std::string::npos);
    EXPECT_NE(log.find(" There will be no further warning.", help), std::string::npos);
    EXPECT_NE(log.find("  WARNING WARNING WARNING WARNING", help), std::string::npos);
}

// The two forms of the help: the same 63 columns (the longer of title and
// query line sets them), the title and the query line as given, padded.
TEST(caution_help, title_and_query_as_given) {
    struct form_case {
        const char* title;  // 49 or 63 characters
        const char* query;  // 63 or 62
    };
    const form_case cases[] = {
        {"               CAUTION: POSSIBLE FILE DESTRUCTION",
         " 'n' or 'N' to the query. If you answer by pressing 'y' or 'Y' "},
        {"               CAUTION: POSSIBLE FILE DESTRUCTION              ",
         " 'n' or 'N' to the query. If you answer by pressing 'y' or 'Y'"},
    };
    auto padded = [](const char* text) {
        std::string s = text;
        return s + std::string(63 - s.size(), ' ');
    };
    for (const auto& c : cases) {
        script("<Space>");
        dispmode = 1;
        caution_help(c.title, c.query);
        // The window at row 3, column 8, 63 wide: its corner at column 72;
        // line i at row 3 + i.
        EXPECT_EQ(screen_row(3, 72, 72), "╗");
        EXPECT_EQ(screen_row(4, 9, 71), padded(c.title));
        EXPECT_EQ(screen_row(9, 9, 71), padded(c.query));
        EXPECT_EQ(screen_row(12, 9, 71), padded(" There will be no further warning."));
        EXPECT_EQ(screen_attr(4, 9), 0x0B);
    }
}

}  // namespace
