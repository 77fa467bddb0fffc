// ONEVAR from the title to the report file, headless with key scripts: the
// report line for line, continuation files, missing-data codes, the ways
// out of a run, and the NIST univariate reference sets.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/harness.h"

namespace {

// Keys from the title's means question to a confirmed file FILE.
std::string open_keys(const std::string& file) { return " \"" + file + "\" <Enter> <Space> y"; }

// A whole run: MEANS at the title, FILE, all variables, no more files, a
// key for each of PAGES report screens, F10 at the title.
std::string run_keys(const char* means, const std::string& file, int pages) {
    std::string k = means + open_keys(file) + " y n";
    for (int i = 0; i < pages; ++i) k += " <Space>";
    return k + " <F10>";
}

run_result run(const tempdir& dir, const std::string& keys) {
    dir.write("tarn.sys", "1 1\n");
    return run_program("onevar", dir, keys);
}

// LINE padded with blanks to the 78 columns a report line holds.
std::string line78(const std::string& line) {
    return line + std::string(78 - line.size(), ' ') + "\n";
}

// The report block of one variable from its 14 rows (9 to 22).
std::string block(const std::vector<std::string>& rows) {
    std::string out;
    for (const auto& r : rows) out += line78(r);
    return out + "\n\n";
}

const std::string report_head = "\n\nSUMMARY STATISTICS\n\n";

// The report lines (without line ends) that start with PREFIX.
std::vector<std::string> lines_with(const std::string& report, const std::string& prefix) {
    std::vector<std::string> out;
    std::stringstream in(report);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(prefix, 0) == 0) out.push_back(line);
    return out;
}

// The worked example: 1, 2, 3, 4, means wanted, code -9. Row 14 shows the
// coefficient of variation sd / mean = 1.29099 / 2.5.
TEST(onevar_e2e, worked_example_line_for_line) {
    tempdir dir;
    dir.write("score.raw", "Four scores\n4 1 R -9\nSCORE\n1\n2\n3\n4\n");
    run_result r = run(dir, run_keys("y", "score.raw", 1));
    ASSERT_EQ(r.status, 0) << r.err;
    std::string expect =
        report_head + block({
                          "(1) Variable Name = SCORE          ",
                          "Mean      = 2.50000       Std Dev     = 1.29099       N = 4    ",
                          "SE Mean   = 0.64550       Biased S.D. = 1.11803     ",
                          "Skew      = 0.00000       Kurtosis    = -1.36000    ",
                          "Minimum   = 1.00000       Maximum     = 4.00000     ",
                          "Range     = 3.00000       Coeff of var = 0.51640     ",
                          "Geometric mean = 2.21336  Harmonic mean  = 1.92000",
                          "",
                          "Sum X   = 10.00000    ",
                          "Sum X^2 = 30.00000             Sum x^2 = 5.00000",
                          "Sum X^3 = 100.00000            Sum x^3 = 0.00000",
                          "Sum X^4 = 354.00000            Sum x^4 = 10.25000",
                          "",
                          "Missing value = -9.00000",
                      });
    EXPECT_EQ(dir.read("printer.wrk"), expect);
    // The screen shows the same rows.
    const logged_screen* s = r.find("(1) Variable Name = SCORE");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->rows[13].substr(0, 48), "Range     = 3.00000       Coeff of var = 0.51640");
    // A second run appends.
    r = run(dir, run_keys("y", "score.raw", 1));
    EXPECT_EQ(dir.read("printer.wrk"), expect + expect);
}

struct block_case {
    const char* what;
    const char* content;
    const char* means;
    std::vector<std::string> rows;  // the expected block, rows 9 to 22
};

const block_case block_cases[] = {
    {"a constant",
     "Fives\n3 1 R -9\nC\n5 5 5\n",
     "y",
     {"(1) Variable Name = C              ", "",
      "This variable is not a variable.  It's a constant.", "", "", "", "", "", "", "", "", "", "",
      ""}},
    {"no value but missing ones",
     "Empty\n2 2 R -9\nA B\n-9 1 -9 2\n",
     "n",
     {"(1) Variable Name = A              ", "",
      "This variable is not a variable.  It's a constant.", "", "", "", "", "", "", "", "", "", "",
      ""}},
    // -1, 2, 3 by hand: mean 4/3; M2 = 14 - 16/3 = 26/3; sd = sqrt(13/3);
    // deviations -7/3, 2/3, 5/3 give M3 = (-343 + 8 + 125)/27 = -70/9 and
    // M4 = (2401 + 16 + 625)/81 = 338/9; skew = M3 / (M2 sqrt(M2/3)),
    // kurtosis 3 M4 / M2^2 - 3 = -1.5; sd / mean = 1.56125.
    {"refused means",
     "Mixed signs\n3 1 R -9\nX\n-1 2 3\n",
     "y",
     {"(1) Variable Name = X              ",
      "Mean      = 1.33333       Std Dev     = 2.08167       N = 3    ",
      "SE Mean   = 1.20185       Biased S.D. = 1.69967     ",
      "Skew      = -0.52800      Kurtosis    = -1.50000    ",
      "Minimum   = -1.00000      Maximum     = 3.00000     ",
      "Range     = 4.00000       Coeff of var = 1.56125     ",
      "Geometric mean = -9.00000  Harmonic mean  = -9.00000", "", "Sum X   = 4.00000     ",
      "Sum X^2 = 14.00000             Sum x^2 = 8.66667",
      "Sum X^3 = 34.00000             Sum x^3 = -7.77778",
      "Sum X^4 = 98.00000             Sum x^4 = 37.55556", "", "Missing value = -9.00000"}},
    // No code: nothing is missing, 0 counts; "none" stands for the code.
    // 0, 2, 4: mean 2, M2 = 8, sd 2, M4 = 32, kurtosis 3 * 32 / 64 - 3.
    {"no missing-data code",
     "No code\n3 1 R Z\n0 2 4\n",
     "y",
     {"(1) Variable Name = Z              ",
      "Mean      = 2.00000       Std Dev     = 2.00000       N = 3    ",
      "SE Mean   = 1.15470       Biased S.D. = 1.63299     ",
      "Skew      = 0.00000       Kurtosis    = -1.50000    ",
      "Minimum   = 0.00000       Maximum     = 4.00000     ",
      "Range     = 4.00000       Coeff of var = 1.00000     ",
      "Geometric mean = none  Harmonic mean  = none", "", "Sum X   = 6.00000     ",
      "Sum X^2 = 20.00000             Sum x^2 = 8.00000",
      "Sum X^3 = 72.00000             Sum x^3 = 0.00000",
      "Sum X^4 = 272.00000            Sum x^4 = 32.00000", "", "Missing value = none"}},
    // Symmetric data: skew and Sum x^3 are zero, and a rounding error of
    // either sign shows as 0.00000. 0.1 .. 0.5 by hand: mean 0.3; the
    // deviations -0.2, -0.1, 0, 0.1, 0.2 give M2 = 0.1, M4 = 0.0034; sd =
    // sqrt(0.1 / 4) = 0.15811, SE 0.15811 / sqrt(5) = 0.07071, biased
    // sqrt(0.1 / 5) = 0.14142; kurtosis 5 * 0.0034 / 0.01 - 3 = -1.3; sd /
    // mean = 0.52705; Sum X^3 = 0.001 + 0.008 + 0.027 + 0.064 + 0.125.
    {"symmetric data",
     "Symmetric\n5 1 R -9\nX\n0.1 0.2 0.3 0.4 0.5\n",
     "n",
     {"(1) Variable Name = X              ",
      "Mean      = 0.30000       Std Dev     = 0.15811       N = 5    ",
      "SE Mean   = 0.07071       Biased S.D. = 0.14142     ",
      "Skew      = 0.00000       Kurtosis    = -1.30000    ",
      "Minimum   = 0.10000       Maximum     = 0.50000     ",
      "Range     = 0.40000       Coeff of var = 0.52705     ", "", "", "Sum X   = 1.50000     ",
      "Sum X^2 = 0.55000              Sum x^2 = 0.10000",
      "Sum X^3 = 0.22500              Sum x^3 = 0.00000",
      "Sum X^4 = 0.09790              Sum x^4 = 0.00340", "", "Missing value = -9.00000"}},
    // A mean of 0 shows the code after "Coeff of var"; means not wanted
    // leave row 15 blank. -1, 1: M2 = 2, sd = sqrt(2), M4 = 2.
    {"a mean of 0",
     "Zero mean\n2 1 R -99\nW\n-1 1\n",
     "n",
     {"(1) Variable Name = W              ",
      "Mean      = 0.00000       Std Dev     = 1.41421       N = 2    ",
      "SE Mean   = 1.00000       Biased S.D. = 1.00000     ",
      "Skew      = 0.00000       Kurtosis    = -2.00000    ",
      "Minimum   = -1.00000      Maximum     = 1.00000     ",
      "Range     = 2.00000       Coeff of var = -99.00000   ", "", "", "Sum X   = 0.00000     ",
      "Sum X^2 = 2.00000              Sum x^2 = 2.00000",
      "Sum X^3 = 0.00000              Sum x^3 = 0.00000",
      "Sum X^4 = 2.00000              Sum x^4 = 2.00000", "", "Missing value = -99.00000"}},
};

TEST(onevar_e2e, report_blocks) {
    for (const auto& c : block_cases) {
        tempdir dir;
        dir.write("d.raw", c.content);
        // Files with two variables have two report screens.
        int pages = std::string(c.content).find(" 2 R") != std::string::npos ? 2 : 1;
        run_result r = run(dir, run_keys(c.means, "d.raw", pages));
        ASSERT_EQ(r.status, 0) << c.what << ": " << r.err;
        std::string report = dir.read("printer.wrk");
        EXPECT_EQ(report.substr(0, report_head.size() + 14 * 79 + 2), report_head + block(c.rows))
            << c.what;
    }
}

// 100 cases with missing values, read as one file and as 60 + 40 cases: the
// reports are the same, and each file's total counts its complete cases.
TEST(onevar_e2e, continuation_files_give_the_same_report) {
    tempdir dir;
    std::string full = "All cases\n0 2 R -9\nA B\n", part1 = "First part\n0 2 R -9\nA B\n",
                part2 = "Second part\n0 2 R -9\nA B\n";
    for (int i = 0; i < 100; ++i) {
        int a = i * 37 % 101, b = i * 53 % 97;
        std::string rec = (i % 17 == 3 ? std::string("-9") : std::to_string(a) + ".5") + " " +
                          (i % 11 == 5 ? std::string("-9") : std::to_string(b)) + "\n";
        full += rec;
        (i < 60 ? part1 : part2) += rec;
    }
    part2 += "77\n";  // an incomplete last case, dropped
    dir.write("full.raw", full);
    dir.write("part1.raw", part1);
    dir.write("part2.raw", part2);
    run_result one = run(dir, "n" + open_keys("full.raw") + " y <Space> n <Space> <Space> <F10>");
    ASSERT_EQ(one.status, 0) << one.err;
    EXPECT_NE(one.find(" 100 cases."), nullptr);
    std::string report1 = dir.read("printer.wrk");
    std::remove(dir.file("printer.wrk").c_str());
    run_result two = run(dir, "n" + open_keys("part1.raw") + " y <Space> y <Space>" +
                                  open_keys("part2.raw") + " <Space> n <Space> <Space> <F10>");
    ASSERT_EQ(two.status, 0) << two.err;
    const logged_screen* s60 = two.find(" 60 cases.");
    const logged_screen* s40 = two.find(" 40 cases.");
    ASSERT_NE(s60, nullptr);
    ASSERT_NE(s40, nullptr);
    EXPECT_NE(s40->rows[6].find(" 40 cases."), std::string::npos);
    EXPECT_NE(s60->text().find("This file contains a total"), std::string::npos);
    std::string report2 = dir.read("printer.wrk");
    EXPECT_EQ(report2, report1);
    EXPECT_EQ(lines_with(report1, "Mean ").size(), 2u);
}

// A named pipe whose writer writes its data once, as `cat x.raw > p &`
// does, is read once: its report is the regular file's, for data within
// what a pipe holds and for more, and as a continuation file. (The pipe
// used to be opened again for the names and the pass, which then read
// nothing, or the rest of the stream as a file of its own.)
TEST(onevar_e2e, a_pipe_written_once_gives_the_files_report) {
    std::string small = "Piped\n0 2 R -9\nA B\n", large = small, part1 = small,
                part2 = "Second part\n0 2 R -9\nA B\n";
    for (int i = 0; i < 30000; ++i) {
        std::string rec = (i % 17 == 3 ? std::string("-9") : std::to_string(i * 37 % 101) + ".5") +
                          " " + std::to_string(i * 53 % 97) + "\n";
        if (i < 50) small += rec;
        large += rec;
        (i < 20000 ? part1 : part2) += rec;
    }
    const std::string keys = " y <Space> n <Space> <Space> <F10>";
    for (const std::string* data : {&small, &large}) {
        tempdir dir;
        dir.write("d.raw", *data);
        run_result file = run(dir, "n" + open_keys("d.raw") + keys);
        ASSERT_EQ(file.status, 0) << file.err;
        const std::string expected = dir.read("printer.wrk");
        std::remove(dir.file("printer.wrk").c_str());
        run_result piped;
        {
            fifo_writer w(dir, "p.raw", *data);
            piped = run(dir, "n" + open_keys("p.raw") + keys);
        }
        ASSERT_EQ(piped.status, 0) << piped.err;
        EXPECT_NE(piped.find(data == &small ? " 50 cases." : " 30000 cases."), nullptr);
        EXPECT_EQ(dir.read("printer.wrk"), expected);
        if (data != &large) continue;
        std::remove(dir.file("printer.wrk").c_str());
        run_result parts;
        {
            fifo_writer w1(dir, "p1.raw", part1), w2(dir, "p2.raw", part2);
            parts = run(dir, "n" + open_keys("p1.raw") + " y <Space> y <Space>" +
                                 open_keys("p2.raw") + " <Space> n <Space> <Space> <F10>");
        }
        ASSERT_EQ(parts.status, 0) << parts.err;
        EXPECT_NE(parts.find(" 10000 cases."), nullptr);
        EXPECT_EQ(dir.read("printer.wrk"), expected);
    }
}

// The same cases laid out in different ways give the same report.
TEST(onevar_e2e, layouts_read_the_same) {
    const std::string layouts[] = {
        "Cases per line\n4 2 R -9\nA B\n1 10\n2 -9\n3 30\n4 45\n",
        "Values per line, CR LF\r\n4 2 R "
        "-9\r\nA\r\nB\r\n1\r\n10\r\n2\r\n-9\r\n3\r\n30\r\n4\r\n45\r\n",
        "Blank lines first\n\n\n   \n4 2 R -9 A B 1 10 2 -9 3 30 4 45",
        "Tabs and a cut case\n4 2 R -9\tA\tB\n1\t10 2 -9\n3 30\n\n4 45 5\n",
    };
    std::string first;
    for (const auto& content : layouts) {
        tempdir dir;
        dir.write("d.raw", content);
        run_result r = run(dir, run_keys("y", "d.raw", 2));
        ASSERT_EQ(r.status, 0) << content << r.err;
        std::string report = dir.read("printer.wrk");
        if (first.empty()) first = report;
        EXPECT_EQ(report, first) << content;
    }
    // A: 1, 2, 3, 4; B: 10, 30, 45 (one value missing).
    EXPECT_NE(first.find("Mean      = 2.50000"), std::string::npos);
    EXPECT_NE(first.find("Sum X   = 85.00000"), std::string::npos);
}

// Each file's own code: -9 is missing in the first file and 99 in the
// second, so the values used are 99, 1, -9 and 3.
TEST(onevar_e2e, missing_codes_per_file) {
    tempdir dir;
    dir.write("a.raw", "Code -9\n3 1 R -9\nX\n-9 99 1\n");
    dir.write("b.raw", "Code 99\n3 1 R 99\nX\n-9 99 3\n");
    run_result r = run(
        dir, "n" + open_keys("a.raw") + " y y <Space>" + open_keys("b.raw") + " n <Space> <F10>");
    ASSERT_EQ(r.status, 0) << r.err;
    std::string report = dir.read("printer.wrk");
    EXPECT_NE(report.find("N = 4    "), std::string::npos) << report;
    EXPECT_NE(report.find("Sum X   = 94.00000"), std::string::npos) << report;
    EXPECT_NE(report.find("Minimum   = -9.00000      Maximum     = 99.00000"), std::string::npos);
    EXPECT_NE(report.find("Missing value = 99.00000"), std::string::npos);
}

// Choosing variables one by one: the first and the third of three.
TEST(onevar_e2e, chosen_variables) {
    tempdir dir;
    dir.write("abc.raw", "Three\n2 3 R -9\nALPHA BETA GAMMA\n1 2 3\n4 5 7\n");
    run_result r = run(dir, "n" + open_keys("abc.raw") + " n y n y n <Space> <Space> <F10>");
    ASSERT_EQ(r.status, 0) << r.err;
    std::string report = dir.read("printer.wrk");
    EXPECT_EQ(lines_with(report, "(").size(), 2u);
    EXPECT_NE(report.find("(1) Variable Name = ALPHA"), std::string::npos);
    EXPECT_NE(report.find("(3) Variable Name = GAMMA"), std::string::npos);
    EXPECT_NE(report.find("Mean      = 5.00000"), std::string::npos);  // (3 + 7) / 2
    const logged_screen* s = r.find("Would you like to retain GAMMA?");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->rows[13].substr(0, 32), "Variables presently retained = 1");
}

struct ending_case {
    const char* what;
    std::string keys;   // from the title until the run ends
    const char* shown;  // a text shown on the way
};

// Every way out of a run goes back to the title without a report.
TEST(onevar_e2e, runs_that_end_without_a_report) {
    const std::string open = open_keys("d.raw");
    const ending_case cases[] = {
        {"F10 at the file name", "n <F10>", "Enter the name of your INPUT file"},
        {"F10 at the diskette prompt", "n \"d.raw\" <Enter> <F10>", "Insert your data"},
        {"F10 at the confirmation", "n \"d.raw\" <Enter> <Space> <F10>", "Is that the file"},
        {"F10 at the retention question", "n" + open + " <F10>", "all of your variables?"},
        {"F1, then F10 at the retention question", "y" + open + " <F1> <Space> <F10>",
         " If you press y or Y, all of the variables in"},
        {"F10 at a variable", "n" + open + " n y <F10>", "Would you like to retain B?"},
        {"F10 in the continuation dialog", "n" + open + " y <F10>",
         "End of file has been reached."},
        {"F10 at the next file's name", "n" + open + " y y <Space> <F10>",
         "information about the continuation"},
        {"F10 at the next file's confirmation",
         "n" + open + " y y <Space>" + " \"d.raw\" <Enter> <Space> <F10>", "Is that the file"},
        {"no variable retained", "n" + open + " n n n <Space>", "No variable has been retained"},
        {"a bad value", "n \"bad.raw\" <Enter> <Space> y y <Space>", "INPUT DATA ERROR"},
        {"too few names", "n \"short.raw\" <Enter> <Space> y <Space>", "VARIABLE NAMES ERROR"},
        // 000...05 with 2 MiB of zeros: longer than the reader's block, it
        // used to be cut and read as 0.
        {"a value longer than the block", "n \"long.raw\" <Enter> <Space> y y <Space>",
         "INPUT DATA ERROR"},
        // An endless input without line ends: it used to hang the program.
        {"/dev/zero", "n \"/dev/zero\" <Enter> <Space> <Space> <F10>", "INPUT DATA ERROR"},
    };
    for (const auto& c : cases) {
        tempdir dir;
        dir.write("d.raw", "Two\n2 2 R -9\nA B\n1 2 3 4\n");
        dir.write("bad.raw", "Bad\n2 2 R -9\nA B\n1 2 3 four\n");
        dir.write("short.raw", "Short\n2 3 R -9\nA B\n");
        if (c.keys.find("long.raw") != std::string::npos)
            dir.write("long.raw", "Long\n1 1 R -9\nA\n" + std::string(2 << 20, '0') + "5\n");
        run_result r = run(dir, c.keys + " <F10>");
        EXPECT_EQ(r.status, 0) << c.what << ": " << r.err;
        EXPECT_FALSE(dir.exists("printer.wrk")) << c.what;
        EXPECT_NE(r.find(c.shown), nullptr) << c.what;
        ASSERT_GE(r.screens.size(), 2u) << c.what;
        EXPECT_NE(r.screens[r.screens.size() - 2].text().find("Do you want geometric"),
                  std::string::npos)
            << c.what;
    }
}

// A sum too wide for the 78 columns goes to the report whole, every digit of
// it, even where two such numbers make a row of hundreds of characters.
TEST(onevar_e2e, wide_numbers_reach_the_report_whole) {
    struct wide_case {
        const char* values;
        const char* row;  // the Sum X^4 row
    };
    const wide_case cases[] = {
        {"123456789.5 987654321.25 555555555.75",
         R"(Sum X\^4 = \d+\.\d{5} +Sum x\^4 = \d+\.\d{5})"},
        // 1e64 and 3e64: S4 = 82e256 (258 digits); the deviations 0 and
        // 2e64 from the first give M4 = (16 - 32 + 24 - 6)e256 = 2e256.
        {"1e64 3e64", R"(Sum X\^4 = 8\d{257}\.\d{5} Sum x\^4 = 2\d{256}\.\d{5})"},
    };
    for (const auto& c : cases) {
        tempdir dir;
        dir.write("big.raw", std::string("Large values\n3 1 R -9\nBIG\n") + c.values + "\n");
        run_result r = run(dir, run_keys("n", "big.raw", 1));
        ASSERT_EQ(r.status, 0) << r.err;
        std::vector<std::string> s4 = lines_with(dir.read("printer.wrk"), "Sum X^4 = ");
        ASSERT_EQ(s4.size(), 1u) << c.values;
        EXPECT_GT(s4[0].size(), 78u) << c.values;
        EXPECT_TRUE(std::regex_match(s4[0], std::regex(c.row))) << s4[0];
    }
}

// The value after TAG in the report (up to the next blank).
std::string value_after(const std::string& report, const std::string& tag) {
    size_t at = report.find(tag);
    if (at == std::string::npos) return "";
    at += tag.size();
    return report.substr(at, report.find(' ', at) - at);
}

// Large values with a small spread: 10000000.2, then 500 pairs 10000000.1,
// 10000000.3. By hand: mean 10000000.2; the deviations 0 and 500 pairs of
// -0.1, 0.1 give M2 = 10 and M4 = 0.1, so sd = sqrt(10 / 1000) = 0.1, SE
// 0.1 / sqrt(1001) = 0.0031607, biased sqrt(10 / 1001) = 0.0999500 and
// kurtosis 1001 * 0.1 / 100 - 3 = -1.999; Sum X = 1001 * 10000000.2.
TEST(onevar_e2e, large_values_with_a_small_spread) {
    tempdir dir;
    std::string content = "Large values, small spread\n1001 1 R -9\nBIG\n10000000.2\n";
    for (int i = 0; i < 500; ++i) content += "10000000.1 10000000.3\n";
    dir.write("big.raw", content);
    run_result r = run(dir, run_keys("n", "big.raw", 1));
    ASSERT_EQ(r.status, 0) << r.err;
    std::string report = dir.read("printer.wrk");
    const std::pair<const char*, const char*> fields[] = {
        {"Mean      = ", "10000000.20000"},
        {"Std Dev     = ", "0.10000"},
        {"N = ", "1001"},
        {"SE Mean   = ", "0.00316"},
        {"Biased S.D. = ", "0.09995"},
        {"Kurtosis    = ", "-1.99900"},
        {"Range     = ", "0.20000"},
        {"Sum X   = ", "10010000200.20000"},
    };
    for (const auto& [tag, want] : fields) EXPECT_EQ(value_after(report, tag), want) << tag;
}

// Values whose powers leave the range of a double. These used to print
// "Skew = nan", "Kurtosis = -nan", "Sum X^3 = inf", and "It's a constant."
// for 1e155 .. and 1e-170 .., which vary. By hand (see the moments test):
// 1, 2, 4 at any scale have skewness 10 / (7 sqrt 14) = 0.38180 and
// kurtosis -1.5; 1, 2, 3 have 0 and -1.5. A sum beyond the range is the
// word "overflow" in its field.
TEST(onevar_e2e, powers_beyond_the_range_of_a_double) {
    struct range_case {
        const char* values;
        std::vector<std::pair<const char*, const char*>> fields;
    };
    const range_case cases[] = {
        {"1e110 2e110 4e110",
         {{"Skew      = ", "0.38180"},
          {"Kurtosis    = ", "-1.50000"},
          {"Sum X^3 = ", "overflow"},
          {"Sum x^3 = ", "overflow"},
          {"Sum X^4 = ", "overflow"},
          {"Sum x^4 = ", "overflow"}}},
        {"1e155 2e155 3e155",
         {{"Skew      = ", "0.00000"},
          {"Kurtosis    = ", "-1.50000"},
          {"Sum X^2 = ", "overflow"},
          {"Sum x^2 = ", "overflow"}}},
        {"1e-170 2e-170 3e-170",
         {{"Std Dev     = ", "0.00000"},
          {"Skew      = ", "0.00000"},
          {"Kurtosis    = ", "-1.50000"},
          {"Sum x^2 = ", "0.00000"}}},
    };
    for (const auto& c : cases) {
        tempdir dir;
        dir.write("ovf.raw", std::string("Overflow\n3 1 R -9\nOVF\n") + c.values + "\n");
        run_result r = run(dir, run_keys("n", "ovf.raw", 1));
        ASSERT_EQ(r.status, 0) << r.err;
        std::string report = dir.read("printer.wrk");
        EXPECT_EQ(report.find("constant"), std::string::npos) << c.values;
        EXPECT_EQ(report.find("nan"), std::string::npos) << c.values;
        EXPECT_EQ(report.find("inf"), std::string::npos) << c.values;
        for (const auto& [tag, want] : c.fields)
            EXPECT_EQ(value_after(report, tag), want) << c.values << ": " << tag;
    }
}

// The certified value KEY ("mean" or "sd") of a NIST set, to 5 decimals.
std::string certified(const std::string& json, const std::string& key) {
    std::smatch m;
    std::regex re("\"" + key + "\": \\{\\s*\"text\": \"([^\"]+)\"");
    if (!std::regex_search(json, m, re)) return "?";
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.5f", std::stod(m[1]));
    return buf;
}

// The NIST StRD univariate sets: mean and standard deviation to every
// printed digit of the certified values. NumAcc3 and NumAcc4 are large
// values with a small spread.
TEST(onevar_e2e, nist_univariate_sets) {
    const char* sets[] = {"NumAcc1", "NumAcc2", "NumAcc3",  "NumAcc4", "Lew",
                          "Lottery", "Mavro",   "Michelso", "PiDigits"};
    for (const char* name : sets) {
        tempdir dir;
        std::ifstream in(nist_file(std::string(name) + ".raw"), std::ios::binary);
        std::stringstream raw;
        raw << in.rdbuf();
        ASSERT_FALSE(raw.str().empty()) << name;
        dir.write("set.raw", raw.str());
        std::ifstream jin(nist_file(std::string(name) + ".json"));
        std::stringstream json;
        json << jin.rdbuf();
        run_result r = run(dir, run_keys("n", "set.raw", 1));
        ASSERT_EQ(r.status, 0) << name << ": " << r.err;
        std::string report = dir.read("printer.wrk");
        EXPECT_EQ(value_after(report, "Mean      = "), certified(json.str(), "mean")) << name;
        EXPECT_EQ(value_after(report, "Std Dev     = "), certified(json.str(), "sd")) << name;
    }
}

}  // namespace
