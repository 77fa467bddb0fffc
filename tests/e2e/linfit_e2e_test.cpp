// LINFIT from the input menu to the report file, headless with key scripts:
// the raw data sections and the first tables byte by byte for a worked
// example, summary input, continuation files, the NIST regression sets, the
// singular-matrix screens, data that allow no regression, table pages, and
// the work files removed after every run.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace {

run_result run(const tempdir& dir, const std::string& keys) {
    dir.write("tarn.sys", "1 1\n");
    return run_program("linfit", dir, keys);
}

// Menu A, FILE, the data diskette, yes to the file, no deletion, no
// reordering.
std::string raw_open(const std::string& file) {
    return "a " + quoted(file) + " <Enter> <Space> y n n";
}

// After the input: no grouping into ordered sets, then a key for every page
// and screen that follows (spare keys only redraw the input menu), and F10
// there.
const std::string analysis_keys = [] {
    std::string k = " n";
    for (int i = 0; i < 14; ++i) k += " <Space>";
    return k + " <F10>";
}();

// A raw data run of FILE with no continuation file.
std::string raw_run(const std::string& file) { return raw_open(file) + " n" + analysis_keys; }

std::string line78(const std::string& s) { return s + std::string(78 - s.size(), ' ') + "\n"; }

// The body rows of the coefficient table in REPORT: from the intercept row
// to the first blank line, without line ends.
std::vector<std::string> coefficient_rows(const std::string& report) {
    std::vector<std::string> out;
    size_t at = report.find("SIMULTANEOUS MULTIPLE REGRESSION RESULTS");
    if (at == std::string::npos) return out;
    at = report.find("      Intercept", at);
    if (at == std::string::npos) return out;
    std::stringstream in(report.substr(at));
    for (std::string line; std::getline(in, line);) {
        if (line.find_first_not_of(' ') == std::string::npos) break;
        out.push_back(line);
    }
    return out;
}

// The worked example, by hand. The case with X2 = -9 (the missing-data
// code) is dropped; the five others give means 3, 3, 3 and deviations
// Y -2 0 -1 2 1, X1 -2 -1 0 1 2, X2 -1 -2 1 0 2: each sum of squares 10, sd
// sqrt(10/4) = 1.58114; products Y.X1 = 8, Y.X2 = 3, X1.X2 = 8, so r01 =
// 0.8, r02 = 0.3, r12 = 0.8. Redundancy of X2: 100 r12^2 = 64.
// beta1 = (0.8 - 0.8 * 0.3) / 0.36 = 14/9, beta2 = (0.3 - 0.64) / 0.36 =
// -8.5/9; with equal sds b = beta; b0 = 3 - 3 (14 - 8.5)/9 = 1.16667.
// R2 = (14/9) 0.8 - (8.5/9) 0.3 = 8.65/9; s = (1 - R2) / 2 = 0.35/18; c =
// 1/0.36 = 25/9; t1 = (14/9) / sqrt(c s) = 6.69328, t2 = -4.06378. p from
// f_probability(t^2, 1, 2): 0.017994 and 0.053079 (the approximation is
// checked on its own; the exact tails are 0.0216 and 0.0556).
const std::string example_sections =
    "\n\nMULTIPLE REGRESSION\n\n"
    "SUMMARY STATISTICS\n\n"
    " Variable Name    Sample Size         Mean         Standard Deviation\n"
    "---------------   -----------     ------------     ------------------\n\n"
    "              Y             5          3.00000                1.58114\n"
    "             X1             5          3.00000                1.58114\n"
    "             X2             5          3.00000                1.58114\n"
    "\n\n"
    "\n\nCORRELATION MATRIX"
    "\n\nCorrelations Between Var( 0) = Y and:\n\n"
    "Var( 0) =               Y =    1.00000  N =     5\n"
    "Var( 1) =              X1 =    0.80000  N =     5\n"
    "Var( 2) =              X2 =    0.30000  N =     5\n"
    "\n\nCorrelations Between Var( 1) = X1 and:\n\n"
    "Var( 1) =              X1 =    1.00000  N =     5\n"
    "Var( 2) =              X2 =    0.80000  N =     5\n"
    "\n\nCorrelations Between Var( 2) = X2 and:\n\n"
    "Var( 2) =              X2 =    1.00000  N =     5\n"
    "\n\n";

// The header window of a table starting at column 1 is as wide as its
// longest line plus its edges, which are not copied.
std::string header_row(const std::string& s, size_t w) {
    return s + std::string(w - s.size(), ' ') + std::string(78 > w + 2 ? 78 - w - 2 : 0, ' ') +
           "\n";
}

const std::string example_tables = [] {
    std::string t;
    // Redundancy: window columns 19 to 60 (40 of text), copied 19 to 60.
    auto r40 = [](const std::string& s) { return s + std::string(40 - s.size(), ' ') + "\n"; };
    t += r40("               REDUNDANCY") + r40("                        PERCENT") +
         r40("        VARIABLE        REDUNDANCY") +
         r40("     ---------------   ------------     ") +
         "\n";  // the lower border fills the copied columns: nothing of it remains
    auto r42 = [](const std::string& s) { return s + std::string(42 - s.size(), ' ') + "\n"; };
    t += r42("                   X1       0.000000") + r42("                   X2      64.000000");
    t += "\n\n";
    const size_t w = 77;  // the longest header line: the window spans columns 1 to 79
    t += header_row("                   SIMULTANEOUS MULTIPLE REGRESSION RESULTS", w) +
         header_row("", w) + header_row("                   Raw Score b-     Standardized", w) +
         header_row("  Variable Name    Coefficients         Beta         t-ratio        p <=     ",
                    w) +
         "\n";  // the lower border spans columns 1 to 79: nothing of it is copied
    t += line78("      Intercept          1.16667");
    t += line78("             X1          1.55556        1.55556       6.69328        0.0180");
    t += line78("             X2         -0.94444       -0.94444      -4.06378        0.0531");
    t += "\n\n";
    return t;
}();

TEST(linfit_e2e, worked_example_from_raw_data) {
    tempdir dir;
    dir.write("ex.raw", read_fixture("linfit_example.raw"));
    run_result r = run(dir, raw_run("ex.raw"));
    ASSERT_EQ(r.status, 0) << r.err;
    std::string report = dir.read("printer.wrk");
    EXPECT_EQ(report.substr(0, example_sections.size()), example_sections);
    ASSERT_GE(report.size(), example_sections.size() + example_tables.size());
    EXPECT_EQ(report.substr(example_sections.size(), example_tables.size()), example_tables);
    EXPECT_TRUE(no_work_left(dir));
}

// A fourth variable that holds the missing-data code in the first case and
// is not retained changes nothing: the report is the worked example's.
TEST(linfit_e2e, missing_code_in_a_dropped_variable_keeps_the_case) {
    tempdir dir;
    dir.write("ex.raw",
              "Worked example and a dropped Z\n6 4 R -9\nY X1 X2 Z\n"
              "1 1 2 -9\n3 2 1 0\n2 3 4 0\n7 7 -9 0\n5 4 3 0\n4 5 5 0\n");
    run_result r =
        run(dir, "a " + quoted("ex.raw") + " <Enter> <Space> y y y y y n n n" + analysis_keys);
    ASSERT_EQ(r.status, 0) << r.err;
    std::string report = dir.read("printer.wrk");
    EXPECT_EQ(report.substr(0, example_sections.size() + example_tables.size()),
              example_sections + example_tables);
}

// The same data as a summary data file: no MULTIPLE REGRESSION section, the
// first section is the redundancy table, and the tables read the same.
TEST(linfit_e2e, summary_input_writes_no_raw_data_sections) {
    tempdir dir;
    dir.write("ex.sum", read_fixture("linfit_example.sum"));
    run_result r = run(dir, "b " + quoted("ex.sum") + " <Enter> <Space> y n n" + analysis_keys);
    ASSERT_EQ(r.status, 0) << r.err;
    std::string report = dir.read("printer.wrk");
    EXPECT_EQ(report.find("MULTIPLE REGRESSION\n"), std::string::npos);
    EXPECT_EQ(report.substr(0, example_tables.size()), example_tables);
    EXPECT_TRUE(no_work_left(dir));
}

// Raw and summary input from a named pipe whose writer writes the data once
// (as `cat x > p &` does): the report is the regular file's.
TEST(linfit_e2e, a_pipe_written_once_gives_the_files_report) {
    const struct {
        const char* fixture;
        const char* menu;
    } cases[] = {{"linfit_example.raw", "a "}, {"linfit_example.sum", "b "}};
    for (const auto& c : cases) {
        tempdir dir;
        const std::string data = read_fixture(c.fixture);
        dir.write("d", data);
        const std::string rest = " <Enter> <Space> y n n" + std::string(c.menu[0] == 'a' ? " n" : "") +
                                 analysis_keys;
        run_result file = run(dir, c.menu + quoted("d") + rest);
        ASSERT_EQ(file.status, 0) << c.fixture << file.err;
        const std::string expected = dir.read("printer.wrk");
        ASSERT_NE(expected, "") << c.fixture;
        std::remove(dir.file("printer.wrk").c_str());
        run_result piped;
        {
            fifo_writer w(dir, "p", data);
            piped = run(dir, c.menu + quoted("p") + rest);
        }
        ASSERT_EQ(piped.status, 0) << c.fixture << piped.err;
        EXPECT_EQ(dir.read("printer.wrk"), expected) << c.fixture;
    }
}

// F10 at the grouping question abandons the analysis: nothing of it is
// reported, the residuals are not offered, and no work file remains.
TEST(linfit_e2e, abandoned_analysis_leaves_no_work_files) {
    tempdir dir;
    dir.write("ex.raw", read_fixture("linfit_example.raw"));
    run_result r = run(dir, raw_open("ex.raw") + " n <F10> <F10>");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read("printer.wrk"), example_sections);
    EXPECT_EQ(r.find("residuals?"), nullptr);
    EXPECT_TRUE(no_work_left(dir));
}

// Longley split into two files of 10 and 6 cases gives the report of the
// whole file.
TEST(linfit_e2e, continuation_file_adds_to_the_same_sums) {
    std::string all = read_fixture("nist/Longley.raw");
    std::stringstream in(all);
    std::string header, counts, names, line;
    std::getline(in, header);
    std::getline(in, counts);
    std::getline(in, names);
    std::string first = header + "\n10 7 R -999999999\n" + names + "\n";
    std::string second = header + "\n6 7 R\n" + names + "\n";
    for (int i = 0; std::getline(in, line); ++i) (i < 10 ? first : second) += line + "\n";

    tempdir whole, split;
    whole.write("l.raw", all);
    ASSERT_EQ(run(whole, raw_run("l.raw")).status, 0);
    split.write("a.raw", first);
    split.write("b.raw", second);
    run_result r = run(split, raw_open("a.raw") + " y <Space> " + quoted("b.raw") +
                                  " <Enter> <Space> y n" + analysis_keys);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(split.read("printer.wrk"), whole.read("printer.wrk"));
}

// Certified coefficients of the NIST StRD linear regression sets, and
// their standard deviations (0 for the exact fits).
struct nist_case {
    const char* name;
    std::vector<double> b, sd;
    int df;
};

const nist_case nist_cases[] = {
    {"Norris",
     {-0.262323073774029, 1.00211681802045},
     {0.232818234301152, 0.429796848199937E-03},
     34},
    {"Pontius",
     {0.673565789473684E-03, 0.732059160401003E-06, -0.316081871345029E-14},
     {0.107938612033077E-03, 0.157817399981659E-09, 0.486652849992036E-16},
     37},
    {"Longley",
     {-3482258.63459582, 15.0618722713733, -0.358191792925910E-01, -2.02022980381683,
      -1.03322686717359, -0.511041056535807E-01, 1829.15146461355},
     {890420.383607373, 84.9149257747669, 0.334910077722432E-01, 0.488399681651699,
      0.214274163161675, 0.226073200069370, 455.478499142212},
     9},
    {"Wampler1", {1, 1, 1, 1, 1, 1}, {0, 0, 0, 0, 0, 0}, 15},
    {"Wampler2", {1, 0.1, 0.01, 0.001, 0.0001, 0.00001}, {0, 0, 0, 0, 0, 0}, 15},
    {"Wampler3",
     {1, 1, 1, 1, 1, 1},
     {2152.32624678170, 2363.55173469681, 779.343524331583, 101.475507550350, 5.64566512170752,
      0.112324854679312},
     15},
    {"Wampler4",
     {1, 1, 1, 1, 1, 1},
     {215232.624678170, 236355.173469681, 77934.3524331583, 10147.5507550350, 564.566512170752,
      11.2324854679312},
     15},
    {"Wampler5",
     {1, 1, 1, 1, 1, 1},
     {21523262.4678170, 23635517.3469681, 7793435.24331583, 1014755.07550350, 56456.6512170752,
      1123.24854679312},
     15},
};

std::string fixed(double v, int decimals) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, v);
    std::string s = text;
    if (s.find_first_of("123456789") == std::string::npos && s[0] == '-') s.erase(0, 1);
    return s;
}

// The coefficient column (and, where NIST gives a standard error, the
// t-ratio b / sd) match the certified values to every printed digit.
TEST(linfit_e2e, nist_regression_sets_to_every_printed_digit) {
    for (const auto& c : nist_cases) {
        tempdir dir;
        dir.write("d.raw", read_fixture(std::string("nist/") + c.name + ".raw"));
        run_result r = run(dir, raw_run("d.raw"));
        ASSERT_EQ(r.status, 0) << c.name << r.err;
        std::vector<std::string> rows = coefficient_rows(dir.read("printer.wrk"));
        ASSERT_EQ(rows.size(), c.b.size()) << c.name;
        for (size_t i = 0; i < c.b.size(); ++i) {
            std::istringstream row(rows[i]);
            std::string name, b, beta, t;
            row >> name >> b >> beta >> t;
            EXPECT_EQ(b, fixed(c.b[i], 5)) << c.name << " b" << i;
            if (i == 0) continue;
            if (c.sd[i] > 0) {
                EXPECT_EQ(t, fixed(c.b[i] / c.sd[i], 5)) << c.name << " t" << i;
            } else {
                EXPECT_EQ(t, "perfect") << c.name << " t" << i;
            }
        }
    }
}

// Filip's tenth-degree polynomial leaves no usable pivot: the singular
// screens, then the module ends; nothing of the analysis is reported.
TEST(linfit_e2e, filip_is_refused_as_singular) {
    tempdir dir;
    dir.write("d.raw", read_fixture("nist/Filip.raw"));
    run_result r = run(dir, raw_open("d.raw") + " n n <Space> <Space>");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.find("SINGULAR MATRIX"), nullptr);
    EXPECT_NE(r.find("is a perfect linear"), nullptr);
    EXPECT_EQ(dir.read("printer.wrk").find("REDUNDANCY"), std::string::npos);
    EXPECT_TRUE(no_work_left(dir));
}

// X2 = 2 X1: the second independent variable is named; F1 at the fatal
// window shows the explanation again, then the window again; any other key
// ends the module with the work files removed.
TEST(linfit_e2e, duplicate_variable_singular_screens) {
    tempdir dir;
    dir.write("d.raw", read_fixture("linfit_duplicate.raw"));
    run_result r = run(dir, raw_open("d.raw") + " n n <Space> <F1> <Space> <Space>");
    EXPECT_EQ(r.status, 0) << r.err;
    int explanations = 0, fatal_windows = 0;
    for (const auto& s : r.screens) {
        if (s.text().find(" This is a fatal error and the program will") != std::string::npos)
            ++explanations;
        if (s.rows[10].find(" Variable  2 is a perfect linear   ") != std::string::npos)
            ++fatal_windows;
    }
    EXPECT_EQ(explanations, 2);
    EXPECT_GE(fatal_windows, 2);
    EXPECT_TRUE(no_work_left(dir));
}

// A constant first independent variable has no variables before it to be a
// function of: the fatal window says that it has no variance instead.
TEST(linfit_e2e, constant_first_variable_has_no_variance) {
    tempdir dir;
    dir.write("d.raw", "Constant X1\n4 3 R\nY X1 X2\n1 5 2\n3 5 1\n2 5 4\n5 5 3\n");
    run_result r = run(dir, raw_open("d.raw") + " n n <Space> <Space>");
    EXPECT_EQ(r.status, 0) << r.err;
    const logged_screen* s = r.find(" Variable  1 has no variance: its  ");
    ASSERT_NE(s, nullptr);
    EXPECT_NE(s->rows[11].find(" value is the same in every case.  "), std::string::npos);
    EXPECT_EQ(r.find("is a perfect linear"), nullptr);
    EXPECT_EQ(r.find("preceeding"), nullptr);
    EXPECT_TRUE(no_work_left(dir));
}

// Data that allow no regression: a window, and the input menu again
// (where F10 ends the module); nothing is reported or left behind.
TEST(linfit_e2e, too_few_cases_or_variables_go_back_to_the_menu) {
    struct refusal {
        const char* data;
        const char* keys;  // from the file's confirmation on
        const char* text;
    };
    const refusal cases[] = {
        // 2 complete cases for 3 variables: no error degrees of freedom.
        {"Two\n2 3 R\nY A B\n1 2 3\n2 5 4\n", " n n n <Space> <F10>",
         " Your data hold 2 complete cases."},
        // 3 cases, 3 variables: N = nv still leaves none.
        {"Three\n3 3 R\nY A B\n1 2 3\n2 5 4\n3 1 1\n", " n n n <Space> <F10>",
         " Your data hold 3 complete cases."},
        // Every case missing.
        {"None\n2 2 R 0\nY A\n0 1\n1 0\n", " n n n <Space> <F10>",
         " Your data hold 0 complete cases."},
        // One variable retained: nothing to regress on.
        {"One\n3 2 R\nY A\n1 2 3 4 5 6\n", " y y n <Space> <F10>",
         " and at least one independent variable:"},
    };
    for (const auto& c : cases) {
        tempdir dir;
        dir.write("d.raw", c.data);
        run_result r = run(dir, "a " + quoted("d.raw") + " <Enter> <Space> y" + c.keys);
        EXPECT_EQ(r.status, 0) << c.text << r.err;
        EXPECT_NE(r.find(c.text), nullptr) << c.text;
        ASSERT_GE(r.screens.size(), 2u);
        EXPECT_NE(r.screens[r.screens.size() - 2].text().find(" B  Summary Data Input"),
                  std::string::npos)
            << c.text;
        EXPECT_FALSE(dir.exists("printer.wrk") &&
                     dir.read("printer.wrk").find("REDUNDANCY") != std::string::npos)
            << c.text;
        EXPECT_TRUE(no_work_left(dir)) << c.text;
    }
}

// P independent variables of 40 cases: value k of variable j is a
// scrambled function of both, so that no variable is a linear function of
// the others.
std::string wide_data(int p) {
    std::string s = "Wide\n40 " + std::to_string(p + 1) + " R\nY";
    for (int j = 1; j <= p; ++j) s += " V" + std::to_string(j);
    s += "\n";
    for (int k = 0; k < 40; ++k) {
        for (int j = 0; j <= p; ++j)
            s += std::to_string((k * k * (j + 3) + 7 * j * k + j) % 23) + " ";
        s += "\n";
    }
    return s;
}

// p = 12 fills the first coefficient page (intercept and 12 variables) and
// the redundancy table's one page; p = 13 puts one row on a second page of
// each.
TEST(linfit_e2e, twelve_and_thirteen_variables_for_paging) {
    for (int p : {12, 13}) {
        tempdir dir;
        dir.write("w.raw", wide_data(p));
        run_result r = run(dir, raw_run("w.raw"));
        ASSERT_EQ(r.status, 0) << p << r.err;
        int red_pages = 0, coef_pages = 0;
        for (const auto& s : r.screens) {
            if (s.title.find("END") != std::string::npos) continue;
            if (s.rows[23].find("Press Space Bar") == std::string::npos) continue;
            if (s.text().find("REDUNDANCY") != std::string::npos) {
                ++red_pages;
                // The first page's twelfth row, and the second page's one.
                if (red_pages == 1) {
                    EXPECT_EQ(s.rows[20].substr(18, 21), std::string(18, ' ') + "V12");
                }
                if (red_pages == 2) {
                    EXPECT_EQ(s.rows[9].substr(18, 21), std::string(18, ' ') + "V13");
                    EXPECT_EQ(s.rows[10].find_first_not_of(' '), std::string::npos);
                }
            }
            if (s.text().find("SIMULTANEOUS MULTIPLE REGRESSION RESULTS") != std::string::npos) {
                ++coef_pages;
                if (coef_pages == 1) {
                    EXPECT_EQ(s.rows[9].substr(0, 15), "      Intercept");
                    EXPECT_EQ(s.rows[21].substr(0, 15), "            V12");
                }
                if (coef_pages == 2) {
                    EXPECT_EQ(s.rows[9].substr(0, 15), "            V13");
                    EXPECT_EQ(s.rows[10].find_first_not_of(' '), std::string::npos);
                }
            }
        }
        EXPECT_EQ(red_pages, p == 12 ? 1 : 2) << p;
        EXPECT_EQ(coef_pages, p == 12 ? 1 : 2) << p;
        EXPECT_EQ(coefficient_rows(dir.read("printer.wrk")).size(), static_cast<size_t>(1 + p))
            << p;
    }
}

}  // namespace

// However the program ends while the work files exist, they go with it: a
// key script that runs out ends the module with status 3 at the grouping
// question (corr.wrk written), at a result page and at the residual
// questions (bcoeff.wrk written too), and a report file that cannot be
// opened ends it through the fatal screen with status 1.
TEST(linfit_e2e, no_work_file_outlives_the_program) {
    struct way_out {
        const char* keys;  // after the data pass
        bool report_blocked;
        int status;
    };
    const way_out cases[] = {
        {"", false, 3},                                                    // the grouping question
        {" n", false, 3},                                                  // the redundancy table
        {" n <Space> <Space> <Space> <Space> <Space> <Space>", false, 3},  // residuals?
        {" n <Space> <Space> <Space> <Space> <Space> <Space> y", false, 3},  // percentage
        {" <Space>", true, 1},  // printer.wrk a directory: the fatal screen
    };
    for (const auto& c : cases) {
        tempdir dir;
        dir.write("d.raw", read_fixture("linfit_example.raw"));
        if (c.report_blocked) std::filesystem::create_directory(dir.file("printer.wrk"));
        run_result r = run(dir, raw_open("d.raw") + " n" + c.keys);
        EXPECT_EQ(r.status, c.status) << c.keys << r.err;
        EXPECT_TRUE(no_work_left(dir)) << c.keys;
    }
}

// A signal that ends the module takes the work files with it: the residual
// step waits for its input file, a named pipe, with corr.wrk and bcoeff.wrk
// written; once the pipe has a reader the test opens it for writing and
// ends the module with SIGTERM.
TEST(linfit_e2e, a_signal_takes_the_work_files) {
    tempdir dir;
    dir.write("tarn.sys", "1 1\n");
    dir.write("d.raw", read_fixture("linfit_example.raw"));
    dir.write("keys", raw_open("d.raw") + " n n <Space> <Space> <Space> <Space> <Space> <Space>" +
                          " y 100 <Enter> " + quoted("pipe.raw") + " <Enter> <Space>");
    ASSERT_EQ(mkfifo(dir.file("pipe.raw").c_str(), 0600), 0);
    const std::string exe = std::string(TARN_BUILD_DIR) + "/linfit";
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.path().c_str()) != 0) _exit(126);
        setenv("TARN_KEYS", "keys", 1);
        unsetenv("TARN_SCREENLOG");
        execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    ASSERT_GT(pid, 0);
    // Without a reader the open fails at once; the module that stopped
    // short of the pipe is seen to have ended.
    int fd = -1, status = 0;
    bool ended = false;
    while (fd < 0 && !ended) {
        fd = open(dir.file("pipe.raw").c_str(), O_WRONLY | O_NONBLOCK);
        if (fd < 0) {
            ended = waitpid(pid, &status, WNOHANG) == pid;
            usleep(10000);
        }
    }
    ASSERT_FALSE(ended) << "the module ended before it read the pipe: " << status;
    EXPECT_NE(work_file(dir, "corr.wrk"), "");
    EXPECT_NE(work_file(dir, "bcoeff.wrk"), "");
    kill(pid, SIGTERM);
    waitpid(pid, &status, 0);
    close(fd);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM) << status;
    EXPECT_TRUE(no_work_left(dir));
}
