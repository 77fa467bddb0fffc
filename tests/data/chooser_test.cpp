// The one chooser of raw and summary data files, on the script backend:
// small files in a temporary directory, keys from a script, the screens read
// from the screen log and from video memory.
#include "data/chooser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <string>

#include "frame/startup.h"
#include "tests/support/harness.h"

namespace {

std::string vars_file(int nvars) {
    std::string s = "Wide file\n1 " + std::to_string(nvars) + " R -9\n";
    for (int i = 1; i <= nvars; ++i) s += "V" + std::to_string(i) + " ";
    s += "\n";
    for (int i = 1; i <= nvars; ++i) s += std::to_string(i) + " ";
    return s + "\n";
}

struct open_case {
    const char* what;
    std::string content;
    std::string keys;  // after the file name and Enter
    int rc;
    const char* shown;  // a text the screen log must hold
};

// Every refusal goes back to the name prompt, where F10 leaves.
const open_case open_cases[] = {
    {"a good file", "Four scores\n4 1 R -9\nSCORE\n1 2 3 4\n", "<Space> y", 0,
     " You have read a file with     4 cases  "},
    {"its header is shown", "Four scores\n4 1 R -9\nSCORE\n1 2 3 4\n", "<Space> y", 0,
     "                                 Four scores"},
    {"F1 at the confirmation", "Four\n4 1 R\nS 1 2 3 4\n", "<Space> <F1> <Space> y", 0,
     "ACCESSED FILE"},
    {"n at the confirmation", "Four\n4 1 R\nS 1 2 3 4\n", "<Space> n <F10>", -1,
     "Is that the file you want?"},
    {"F10 at the confirmation", "Four\n4 1 R\nS 1 2 3 4\n", "<Space> <F10>", -1,
     "Is that the file you want?"},
    {"F10 at the diskette prompt", "Four\n4 1 R\nS 1 2 3 4\n", "<F10>", -1,
     "Insert your data storage diskette"},
    {"200 variables", vars_file(200), "<Space> y", 0, " and 200 variables. It is described by  "},
    {"201 variables", vars_file(201), "<Space> y <F10>", -1, " no more than 200 variables. "},
    {"201 variables, help, then another name", vars_file(201),
     "<Space> y <F1> <Space> <Space> <F10>", -1, "TOO MANY VARIABLES"},
    {"type S", "Summary\n10 3 S\n", "<Space> <F10>", -1, " You have read an improper "},
    {"type S and its help", "Summary\n10 3 S\n", "<Space> <F1> <Space> <F10>", -1,
     "IMPROPER INPUT FILE"},
    {"type r in lower case", "Lower\n1 1 r A 5\n", "<Space> y", 0, " and   1 variables."},
    {"an empty file", "", "<Space> <Space> <F10>", -1, "INPUT DATA ERROR"},
    {"no counts line", "Only a header\n", "<Space> <Space> <F10>", -1, "INPUT DATA ERROR"},
    {"two fields", "Short\n4 1\n", "<Space> <Space> <F10>", -1, "INPUT DATA ERROR"},
    {"no variables", "None\n4 0 R\n", "<Space> <Space> <F10>", -1, "INPUT DATA ERROR"},
    {"negative variables", "Minus\n4 -2 R\n", "<Space> <Space> <F10>", -1, "INPUT DATA ERROR"},
    {"a count beyond 16 bits", "Many\n40000 1 R\nX\n", "<Space> y", 0,
     " You have read a file with 40000 cases  "},
};

// Runs the chooser CHOOSE over each of CASES, the file written as NAME.
void check_open(const open_case* cases, size_t n, int (*choose)(char*), const char* name) {
    for (size_t i = 0; i < n; ++i) {
        const open_case& c = cases[i];
        tempdir dir;
        dir.write(name, c.content);
        script_logged(dir, quoted(dir.file(name)) + " <Enter> " + c.keys);
        char chosen[56] = {};
        EXPECT_EQ(choose(chosen), c.rc) << c.what;
        if (c.rc == 0) {
            EXPECT_EQ(std::string(chosen), dir.file(name)) << c.what;
        }
        EXPECT_NE(dir.read("screen.log").find(c.shown), std::string::npos) << c.what;
    }
}

TEST(open_raw_file, checks_and_screens) {
    check_open(open_cases, std::size(open_cases), open_raw_file, "d.raw");
}

// A name that opens but cannot be read (a directory): the "does not exist"
// window with the name below it, and its help.
TEST(open_raw_file, unreadable_name) {
    tempdir dir;
    script_logged(dir, quoted(dir.path()) + " <Enter> <Space> <F1> <Space> <F10>");
    char name[56] = {};
    EXPECT_EQ(open_raw_file(name), -1);
    std::string log = dir.read("screen.log");
    EXPECT_NE(log.find(" The input file shown below does "), std::string::npos);
    EXPECT_NE(log.find("NON-EXISTENT FILE"), std::string::npos);
}

// A header of 80 characters starts at column 1 (not left of it).
TEST(open_raw_file, long_header_in_column_1) {
    tempdir dir;
    std::string header(80, 'x');
    dir.write("d.raw", header + "\n1 1 R A 5\n");
    script_logged(dir, quoted(dir.file("d.raw")) + " <Enter> <Space> y");
    char name[56] = {};
    ASSERT_EQ(open_raw_file(name), 0);
    EXPECT_EQ(screen_row(12), header);
}

// A summary data file as RTABLE writes it, of NVARS variables: counts
// line "10 NVARS S ", names, means, standard deviations, correlations.
std::string summary_file(int nvars) {
    std::string s = "Matrix\r\n\r\n10 " + std::to_string(nvars) + " S \r\n\r\n";
    for (int i = 1; i <= nvars; ++i) s += "V" + std::to_string(i) + " ";
    return s + "\r\n\r\n";
}

const open_case summary_cases[] = {
    {"a good file", summary_file(3), "<Space> y", 0, " and   3 variables. It is described by  "},
    {"its header is shown", summary_file(3), "<Space> y", 0,
     "                                    Matrix"},
    {"type s in lower case", "Lower\n10 2 s\nA B\n", "<Space> y", 0, " and   2 variables."},
    {"a numeric first name", "Years\n10 2 S 1990 1991\n", "<Space> y", 0,
     " You have read a file with    10 cases  "},
    {"F1 at the confirmation", summary_file(2), "<Space> <F1> <Space> y", 0, "ACCESSED FILE"},
    {"n at the confirmation", summary_file(2), "<Space> n <F10>", -1, "Is that the file you want?"},
    {"type R", "Raw\n10 3 R -9\n", "<Space> <F10>", -1, " You have read an improper "},
    {"type R and its help", "Raw\n10 3 R -9\n", "<Space> <F1> <Space> <F10>", -1,
     " 'summary' data file.  Most likely it is a 'raw'"},
    {"51 variables", summary_file(51), "<Space> y", 0, " and  51 variables. It is described by  "},
    {"52 variables", summary_file(52), "<Space> y <F10>", -1, " A summary data file may contain "},
    {"52 variables: the limit", summary_file(52), "<Space> y <F10>", -1,
     " no more than  51 variables. "},
    {"52 variables, help, then another name", summary_file(52),
     "<Space> y <F1> <Space> <Space> <F10>", -1, "TOO MANY VARIABLES"},
    {"two fields", "Short\n10 2\n", "<Space> <Space> <F10>", -1, "INPUT DATA ERROR"},
    {"no counts line", "Only a header\n", "<Space> <Space> <F10>", -1, "INPUT DATA ERROR"},
    {"no variables", "None\n10 0 S\n", "<Space> <Space> <F10>", -1, "INPUT DATA ERROR"},
};

TEST(open_summary_file, checks_and_screens) {
    check_open(summary_cases, std::size(summary_cases), open_summary_file, "d.sum");
}

// Where the two kinds differ on screen: the missing file's name (as it is,
// or " %15s "), the improper-type help, and the status line of the
// confirmation (30h or 4Fh).
TEST(open_data_file, what_differs_between_the_kinds) {
    struct kind_case {
        const filekind* kind;
        const char* missing_name;  // columns 23 to 39 of row 14
        const char* improper;      // the type letter refused, and a line of its help
        const char* help_line;
        int confirm_attr;
    };
    const kind_case cases[] = {
        {&raw_kind, "x.dat            ", "Other\n1 1 S\nA\n",
         " 'raw' data file.  Most likely it is a 'summary'", 0x30},
        {&summary_kind, "           x.dat ", "Other\n1 1 R\nA\n",
         " 'summary' data file.  Most likely it is a 'raw'", 0x4F},
    };
    for (const auto& c : cases) {
        tempdir dir;
        in_dir here(dir);
        // A name that opens but cannot be read as a file: a directory.
        std::filesystem::create_directory(dir.file("x.dat"));
        script_logged(dir, "x.dat <Enter> <Space> <F10>");
        char name[56] = {};
        EXPECT_EQ(open_data_file(name, *c.kind), -1);
        EXPECT_EQ(screen_row(14, 23, 39), c.missing_name);
        std::filesystem::remove(dir.file("x.dat"));

        dir.write("x.dat", c.improper);
        script_logged(dir, "x.dat <Enter> <Space> <F1> <Space> <F10>");
        EXPECT_EQ(open_data_file(name, *c.kind), -1);
        EXPECT_NE(dir.read("screen.log").find(c.help_line), std::string::npos) << c.help_line;

        dir.write("x.dat", "Mine\n1 1 " + std::string(1, c.kind->type) + "\nA\n");
        script_logged(dir, "x.dat <Enter> <Space> y");
        EXPECT_EQ(open_data_file(name, *c.kind), 0);
        EXPECT_EQ(screen_row(16, 21, 59), "       Is that the file you want?      ");
        EXPECT_EQ(screen_attr(24, 40), c.confirm_attr);
    }
}

// The screens when closing a checked file reports an error (which a test
// cannot bring about through the file system): the raw file's text through
// the console at row 10, column 30, and the summary file's at row 15,
// column 25 with the status line in 4Fh; each waits for a key.
TEST(open_data_file, close_failure_screens) {
    script("x");
    dispmode = 1;
    raw_kind.close_failed();
    EXPECT_EQ(screen_row(10, 30, 50), "Infile was not closed");
    script("x");
    summary_kind.close_failed();
    EXPECT_EQ(screen_row(10, 30, 50), std::string(21, ' '));  // the screen was cleared
    EXPECT_EQ(screen_row(15, 25, 54), "The input file was not closed.");
    EXPECT_EQ(screen_attr(15, 25), 0x0E);
    EXPECT_EQ(screen_attr(24, 40), 0x4F);
}

}  // namespace
