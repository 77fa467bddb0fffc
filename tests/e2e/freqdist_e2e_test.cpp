// FREQDIST from the title to the report file, headless with key scripts: A
// over a file and a continuation file line for line, percentiles against a
// sort for a file read in many pieces on several threads, B's plot of
// residuals, and the ways out.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "stats/rand48.h"
#include "tests/support/harness.h"

namespace {

run_result run(const tempdir& dir, const std::string& keys,
               const std::vector<std::string>& env = {}) {
    dir.write("tarn.sys", "1 1\n");
    return run_program("freqdist", dir, keys, env);
}

// Keys from the title to a confirmed file FILE, for A or B.
std::string open_keys(const char* choice, const std::string& file) {
    return std::string(choice) + " " + quoted(file) + " <Enter> <Space> y";
}

std::string spaces(int n) {
    std::string k;
    for (int i = 0; i < n; ++i) k += " <Space>";
    return k;
}

std::string fmt(const char* f, double v) {
    char b[512];
    std::snprintf(b, sizeof b, f, v);
    return b;
}

// The percentile lines of the report for the values X (the definition:
// x[(n-1)p], interpolated), of a variable with MISSING cases without a value.
std::string percentile_lines(std::vector<double> x, long missing) {
    std::sort(x.begin(), x.end());
    const size_t n = x.size();
    auto pct = [&](double p) {
        const double h = static_cast<double>(n - 1) * p;
        const size_t lo = static_cast<size_t>(h);
        const double frac = h - static_cast<double>(lo);
        return lo + 1 < n && frac > 0 ? x[lo] + frac * (x[lo + 1] - x[lo]) : x[lo];
    };
    auto line = [](const char* label, const std::string& v) {
        char b[512];
        std::snprintf(b, sizeof b, "%-19s = %s\n", label, v.c_str());
        return std::string(b);
    };
    std::string out = line("N", std::to_string(n)) + line("Missing", std::to_string(missing)) +
                      line("Minimum", fmt("%.5f", x.front()));
    const char* labels[] = {"5th percentile", "10th percentile", "Lower quartile", "Median",
                            "Upper quartile", "90th percentile", "95th percentile"};
    const double ps[] = {0.05, 0.10, 0.25, 0.50, 0.75, 0.90, 0.95};
    for (int i = 0; i < 7; ++i) out += line(labels[i], fmt("%.5f", pct(ps[i])));
    out += line("Maximum", fmt("%.5f", x.back()));
    out += line("Interquartile range", fmt("%.5f", pct(0.75) - pct(0.25)));
    return out;
}

// The block of the percentiles of variable NUMBER named NAME in the report.
std::string between(const std::string& text, const std::string& from, const std::string& to) {
    size_t a = text.find(from);
    if (a == std::string::npos) return "";
    size_t b = text.find(to, a + from.size());
    return text.substr(a, b == std::string::npos ? std::string::npos : b - a);
}

// Two files of three variables: CODE (coded 1 to 5), SCORE (30 distinct
// values from 10 by 1.5) and NONE (always missing); the second file has a
// missing-data code of its own.
struct two_files {
    std::string first, second;
    std::vector<double> code, score;
    long code_missing = 0;
};

two_files make_two_files() {
    two_files t;
    t.first = "Coded answers and scores, part 1\n20 3 R -9\nCODE SCORE NONE\n";
    t.second = "Coded answers and scores, part 2\n10 3 R -8\nCODE SCORE NONE\n";
    for (int i = 0; i < 30; ++i) {
        const bool one = i < 20;
        const double score = 10 + 1.5 * i;
        double code = 1 + (i * 7) % 5;
        std::string c = std::to_string(static_cast<int>(code));
        if (i == 3 || i == 25) {
            c = one ? "-9" : "-8";
            ++t.code_missing;
        } else {
            t.code.push_back(code);
        }
        t.score.push_back(score);
        (one ? t.first : t.second) += c + " " + fmt("%g", score) + (one ? " -9\n" : " -8\n");
    }
    return t;
}

TEST(freqdist_e2e, frequencies_and_percentiles_over_a_continuation_file) {
    tempdir dir;
    two_files t = make_two_files();
    dir.write("one.raw", t.first);
    dir.write("two.raw", t.second);
    // All variables; a continuation file; the screens: CODE's percentiles
    // and table, SCORE's, NONE's window.
    std::string keys = open_keys("a", "one.raw") + " y y <Space> " + quoted("two.raw") +
                       " <Enter> <Space> y n" + spaces(5) + " <F10>";
    run_result r = run(dir, keys);
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string report = dir.read("printer.wrk");
    ASSERT_EQ(report.rfind("\n\nFREQUENCY DISTRIBUTION\n\n", 0), 0u);

    // CODE: one class per value.
    std::string code = between(report, "(1) Variable Name = CODE\n", "(2) Variable Name");
    EXPECT_EQ(between(code, "N ", "\n\n") + "\n", percentile_lines(t.code, t.code_missing));
    std::string rows;
    long cum = 0;
    const double n = static_cast<double>(t.code.size());
    long largest = 0;
    for (int v = 1; v <= 5; ++v)
        largest = std::max<long>(largest, std::count(t.code.begin(), t.code.end(), v));
    for (int v = 1; v <= 5; ++v) {
        const long c = std::count(t.code.begin(), t.code.end(), v);
        cum += c;
        const long halves = static_cast<long>(static_cast<double>(c) / largest * 74 + 0.5);
        char b[128];
        std::snprintf(b, sizeof b, "%17d %10ld %5.1f %5.1f %s\n", v, c, c * 100.0 / n,
                      cum * 100.0 / n,
                      std::string(static_cast<size_t>((halves + 1) / 2), '*').c_str());
        rows += b;
    }
    EXPECT_NE(code.find("(1) Variable Name = CODE             N = 28   One class per value\n\n"
                        "            Value      Count     % Cum %\n"
                        "            -----      ----- ----- -----\n" +
                        rows + "\n"),
              std::string::npos)
        << code;

    // SCORE: nine classes of width 5, the last holding its upper limit.
    std::string score = between(report, "(2) Variable Name = SCORE\n", "(3) Variable Name");
    EXPECT_EQ(between(score, "N ", "\n\n") + "\n", percentile_lines(t.score, 0));
    const std::string four(37, '*'), three(28, '*');
    EXPECT_NE(score.find("(2) Variable Name = SCORE            N = 30   Class width = 5\n\n"
                         "    From       To      Count     % Cum %\n"
                         "   -----    -----      ----- ----- -----\n"
                         "      10       15          4  13.3  13.3 " +
                         four +
                         "\n"
                         "      15       20          3  10.0  23.3 " +
                         three +
                         "\n"
                         "      20       25          3  10.0  33.3 " +
                         three +
                         "\n"
                         "      25       30          4  13.3  46.7 " +
                         four +
                         "\n"
                         "      30       35          3  10.0  56.7 " +
                         three +
                         "\n"
                         "      35       40          3  10.0  66.7 " +
                         three +
                         "\n"
                         "      40       45          4  13.3  80.0 " +
                         four +
                         "\n"
                         "      45       50          3  10.0  90.0 " +
                         three +
                         "\n"
                         "      50       55          3  10.0 100.0 " +
                         three + "\n\n"),
              std::string::npos)
        << score;

    // NONE: a window says so, and the report.
    EXPECT_NE(r.find(" The variable NONE has no values: "), nullptr);
    EXPECT_NE(
        report.find("(3) Variable Name = NONE\nNo values: every case misses this variable.\n"),
        std::string::npos);
    // The bars on screen are block characters.
    const logged_screen* table = r.find("Class width = 5");
    ASSERT_NE(table, nullptr);
    EXPECT_NE(table->rows[7].find("█████"), std::string::npos) << table->text();
}

// Generated values: A with three decimals, some missing; B half of them
// tied; C over forty powers of ten.
std::string generated(int cases, std::vector<double>* a, std::vector<double>* b,
                      std::vector<double>* c, long* missing) {
    std::string text = "Generated\n" + std::to_string(cases) + " 3 R -1\nA B C\n";
    rng_seed(26);
    for (int i = 0; i < cases; ++i) {
        const double x = std::floor(rng_next() * 2000000.0) / 1000.0 - 1000.0;
        const double y = rng_next() < 0.5 ? 3.25 : std::floor(rng_next() * 100000.0) / 1000.0;
        std::string xs = fmt("%.3f", x);
        if (rng_next() < 0.02) {
            xs = "-1";
            ++*missing;
        } else {
            a->push_back(std::stod(xs));
        }
        b->push_back(y);
        char z[40];
        std::snprintf(z, sizeof z, "%.4fe%d", rng_next() * 10 - 5,
                      static_cast<int>(rng_next() * 40) - 20);
        c->push_back(std::stod(z));
        text += xs + " " + fmt("%.3f", y) + " " + z + "\n";
    }
    return text;
}

TEST(freqdist_e2e, percentiles_in_pieces_on_threads_match_a_sort) {
    tempdir dir;
    std::vector<double> a, b, c;
    long missing = 0;
    dir.write("gen.raw", generated(20000, &a, &b, &c, &missing));
    const std::string keys = open_keys("a", "gen.raw") + " y n" + spaces(9) + " <F10>";
    run_result r = run(dir, keys, {"TARN_PIECE=300", "TARN_THREADS=4"});
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string report = dir.read("printer.wrk");
    EXPECT_EQ(between(between(report, "(1) Variable Name = A\n", "(2)"), "N ", "\n\n") + "\n",
              percentile_lines(a, missing));
    EXPECT_EQ(between(between(report, "(2) Variable Name = B\n", "(2) Variable Name = B "), "N ",
                      "\n\n") +
                  "\n",
              percentile_lines(b, 0));
    EXPECT_EQ(between(between(report, "(3) Variable Name = C\n", "(3) Variable Name = C "), "N ",
                      "\n\n") +
                  "\n",
              percentile_lines(c, 0));
    // One thread, pieces of the usual size: the same report.
    std::remove(dir.file("printer.wrk").c_str());
    r = run(dir, keys, {"TARN_THREADS=1"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read("printer.wrk"), report);
    // From a named pipe written once, which cannot be read again: its
    // values are held for the later passes, and the report is the same.
    std::remove(dir.file("printer.wrk").c_str());
    {
        fifo_writer w(dir, "gen.pipe", dir.read("gen.raw"));
        r = run(dir, open_keys("a", "gen.pipe") + " y n" + spaces(9) + " <F10>");
    }
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read("printer.wrk"), report);
}

// LINFIT's residual file: Y, the estimate Y'=Xb, the residual e=Y-Xb and
// t=e/see; the residuals against the estimates.
TEST(freqdist_e2e, scatter_plot_of_residuals) {
    tempdir dir;
    std::string text = "Residuals\n12 4 R\n\nY   Y'=Xb   e=Y-Xb   t=e/see\n\n";
    const double fit[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 10};
    const double res[] = {0.5, -0.5, 0.25, -0.25, 0, 0.1, -0.1, 0.3, -0.3, 0.2, 0.2, 0.2};
    for (int i = 0; i < 12; ++i)
        text += fmt("%g", fit[i] + res[i]) + " " + fmt("%g", fit[i]) + " " + fmt("%g", res[i]) +
                " " + fmt("%g", res[i] * 2) + "\n";
    dir.write("res.raw", text);
    // Keep three first (the window asks again), then the two: X = Y'=Xb,
    // Y = e=Y-Xb in the file's order.
    std::string keys = open_keys("b", "res.raw") + " y y y y n <Space> y n y y n n n <Space> <F10>";
    run_result r = run(dir, keys);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.find(" A scatter plot needs exactly two "), nullptr);
    const std::string report = dir.read("printer.wrk");
    ASSERT_EQ(report.rfind("\n\nSCATTER PLOT\n\nY = e=Y-Xb\n", 0), 0u) << report;
    std::vector<std::string> lines = lines_in(report);
    // The sixteen rows of the grid follow the title and the Y line.
    ASSERT_GE(lines.size(), 26u);
    EXPECT_EQ(lines[5].substr(0, 11), "   0.50000|");
    EXPECT_EQ(lines[20].substr(0, 11), "  -0.50000|");
    // The cases at the largest estimate (10, residual 0.2 three times) in
    // the last column; the line at Y = 0 where no case is.
    int zero = -1, marks = 0;
    for (int row = 0; row < 16; ++row) {
        const std::string& l = lines[static_cast<size_t>(5 + row)];
        if (l.find("+-") == 10) zero = row;
        for (char c : l.substr(11)) marks += c == '.' ? 1 : c == 'o' ? 3 : 0;
    }
    EXPECT_EQ(zero, 7);              // cell 8 of 16 from the bottom
    EXPECT_EQ(marks, 12) << report;  // nine single cases and the cell of three
    EXPECT_NE(
        report.find("          +------------------------------------------------------------\n"
                    "           1.00000                                             10.00000\n"
                    "           X = Y'=Xb\n"
                    "           . 1 case   o 2 to 4 cases   # 5 or more cases\n"
                    "           N = 12   r = "),
        std::string::npos)
        << report;
    // On screen: the same plot in the box characters, within the rows above
    // the hint row.
    const logged_screen* plot = r.find("X = Y'=Xb");
    ASSERT_NE(plot, nullptr);
    EXPECT_NE(plot->rows[0].find("Y = e=Y-Xb"), std::string::npos);
    EXPECT_NE(plot->rows[21].find("N = 12"), std::string::npos) << plot->text();
}

// Zeros written with a minus and without one are the same value: the
// first pass's bins of -0 and +0 once bounded ranges that the later
// passes, comparing values, could not tell apart, and the file was taken
// to have changed between the passes.
TEST(freqdist_e2e, negative_zeros_are_zeros) {
    tempdir dir;
    std::string text = "Zeros of both signs\n50 1 R\nZ\n";
    std::vector<double> z;
    for (int i = 0; i < 20; ++i) {
        text += i % 2 ? "-0\n" : "0.0\n";
        z.push_back(0.0);
    }
    for (int i = 1; i <= 15; ++i) {
        text += std::to_string(i) + "\n-" + std::to_string(i) + "\n";
        z.push_back(i);
        z.push_back(-i);
    }
    dir.write("zeros.raw", text);
    run_result r = run(dir, open_keys("a", "zeros.raw") + " y n" + spaces(3) + " <F10>");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.find("has changed since"), nullptr);
    const std::string report = dir.read("printer.wrk");
    EXPECT_EQ(between(report, "N ", "\n\n") + "\n", percentile_lines(z, 0)) << report;
}

// Values near the top of a double: the limits and values of the tables,
// hundreds of digits as fixed decimals, are shown in the shortest exponent
// form, so that every row stays within the line with its bar; and values
// too small for five decimals likewise, in tables and on a plot's axes.
TEST(freqdist_e2e, tables_of_huge_and_tiny_values) {
    tempdir dir;
    std::string text = "Huge values\n25 2 R\nBIG FEW\n";
    for (int i = 0; i < 25; ++i)
        text += fmt("%g", i * 4e298) + " " + fmt("%g", (1 + i % 3) * 1e300) + "\n";
    dir.write("huge.raw", text);
    run_result r = run(dir, open_keys("a", "huge.raw") + " y n" + spaces(4) + " <F10>");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string report = dir.read("printer.wrk");
    EXPECT_NE(report.find("Class width = 1e+299\n"), std::string::npos) << report;
    EXPECT_NE(report.find("       0   1e+299          3  12.0  12.0 "), std::string::npos)
        << report;
    EXPECT_NE(report.find("           1e+300          9  36.0  36.0 "), std::string::npos)
        << report;
    // The rows of the tables (the percentiles keep their "%0.5lf").
    size_t start = 0, end;
    while ((end = report.find('\n', start)) != std::string::npos) {
        const std::string line = report.substr(start, end - start);
        if (line.find(" = ") == std::string::npos) {
            EXPECT_LE(line.size(), 78u) << line;
        }
        start = end + 1;
    }

    // Numbers so small that five decimals show them all as 0 or as one
    // another, in the same short form, and the width with them.
    tempdir small;
    text = "Tiny values\n25 2 R\nSTEP FEW\n";
    for (int i = 0; i < 25; ++i)
        text += fmt("%g", i * 2e-6) + " " + fmt("%g", (1 + i % 3) * 1e-6) + "\n";
    small.write("tiny.raw", text);
    r = run(small, open_keys("a", "tiny.raw") + " y n" + spaces(4) + " <F10>");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string tiny = small.read("printer.wrk");
    EXPECT_NE(tiny.find("Class width = 5e-06\n"), std::string::npos) << tiny;
    EXPECT_NE(tiny.find("       0    5e-06          3  12.0  12.0 "), std::string::npos) << tiny;
    EXPECT_NE(tiny.find("   5e-06    1e-05          2   8.0  20.0 "), std::string::npos) << tiny;
    EXPECT_NE(tiny.find("            2e-06          8  32.0  68.0 "), std::string::npos) << tiny;
    // The axes of their plot likewise.
    r = run(small, open_keys("b", "tiny.raw") + " n n n <Space> <F10>");
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string plot = small.read("printer.wrk").substr(tiny.size());
    EXPECT_NE(plot.find("\n 3.000e-06|"), std::string::npos) << plot;
    EXPECT_NE(plot.find("\n 1.000e-06|"), std::string::npos) << plot;
    EXPECT_NE(plot.find("\n           0.00000 "), std::string::npos) << plot;
    EXPECT_NE(plot.find(" 0.00005\n"), std::string::npos) << plot;
}

TEST(freqdist_e2e, help_and_ways_out) {
    tempdir dir;
    two_files t = make_two_files();
    dir.write("one.raw", t.first);
    // F1 at the title: three pages and the menu assistance; F10 at the first
    // percentile screen goes back to the title with that screen reported.
    std::string keys =
        "<F1> <Space> <Space> <Space> <Space> " + open_keys("a", "one.raw") + " y n <F10> <F10>";
    run_result r = run(dir, keys);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.find("FREQUENCY DISTRIBUTIONS"), nullptr);
    EXPECT_NE(r.find("M E N U    A S S I S T A N C E"), nullptr);
    const std::string report = dir.read("printer.wrk");
    EXPECT_NE(report.find("(1) Variable Name = CODE\n"), std::string::npos);
    EXPECT_EQ(report.find("Class"), std::string::npos);
    EXPECT_EQ(report.find("(2)"), std::string::npos);
    // F10 at the retention question and in the continuation dialog: back to
    // the title, nothing reported; F1 there shows its help.
    std::remove(dir.file("printer.wrk").c_str());
    r = run(dir, open_keys("a", "one.raw") + " <F1> <Space> <F10> " + open_keys("b", "one.raw") +
                     " n n <F10> <F10>");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.find("SELECTING VARIABLES"), nullptr);
    EXPECT_FALSE(dir.exists("printer.wrk"));
}

}  // namespace
