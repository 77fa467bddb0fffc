// LINFIT's results after the coefficients, headless with key scripts: the
// ordered sets question and its restart, the analysis of variance, the
// correlation tables and the summary statistics of the NIST Longley data,
// and the perfect fit of Wampler1.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace {

std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Keys from the input menu to the ordered sets question for FILE: raw
// data, the name, the diskette, yes it is the file, no variable deleted, no
// reordering, no continuation file.
std::string to_sets(const std::string& file) {
    return "a \"" + file + "\" <Enter> <Space> y n n n ";
}

// Space for each of the result pages (the redundancy table, the
// coefficients, PAGES pages of the analysis of variance and of the
// hierarchical table, the simultaneous table, the summary statistics), no
// residuals, then F10 at the input menu.
std::string pages_to_end(int pages) {
    std::string k;
    for (int i = 0; i < 2 + 2 * pages + 2; ++i) k += "<Space> ";
    return k + "n <F10>";
}

run_result run(const tempdir& dir, const std::string& data, const std::string& keys) {
    dir.write("tarn.sys", "1 1\n");
    dir.write("data.raw", slurp(nist_file(data)));
    return run_program("linfit", dir, keys, {"TARN_SCREENLOG_ATTRS=1"});
}

// The report lines (without line ends, trailing blanks cut) that start with
// PREFIX.
std::vector<std::string> lines_with(const std::string& report, const std::string& prefix) {
    std::vector<std::string> out;
    std::stringstream in(report);
    std::string line;
    while (std::getline(in, line))
        if (line.rfind(prefix, 0) == 0) out.push_back(line.erase(line.find_last_not_of(' ') + 1));
    return out;
}

}  // namespace

// Longley in sets of 2 and then 9: the total passes the six variables, so
// the entry starts over; a line that is no whole number asks for the same
// set again. Sets 3, 1, 2 then give set rows after X3 and X6 only.
// Certified values (NIST StRD): R2 0.995479004577296, residual SD
// 304.854073561965, F 330.285339234588, SSR 184172401.944494 and SSE
// 836424.055505915 with 9 df (MS 92936.0061673238).
TEST(linfit_results_e2e, longley_in_ordered_sets) {
    tempdir dir;
    run_result r =
        run(dir, "Longley.raw",
            to_sets("data.raw") + "<F1> <Space> y 2 <Enter> x <Enter> 9 <Enter> <Space> " +
                "3 <Enter> 1 <Enter> 2 <Enter> " + pages_to_end(1));
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_NE(r.find("ORDERED SETS OF INDEPENDENT VARIABLES"), nullptr);
    // The questions in the order they were asked, each with its field still
    // empty: set 2 again after the line "x", set 1 again after the window.
    std::string asked;
    for (const auto& sc : r.screens) {
        if (sc.text().find(" Too many variables. Try again. ") != std::string::npos) asked += 'T';
        for (char k : {'1', '2', '3'})
            if (sc.rows[11] == "     How many variables are in Set  " + std::string(1, k) + " ?" +
                                   std::string(41, ' ')) {
                asked += k;
                // What is typed at column 45 shows: the cells are not black
                // on black, as the cleared screen left them.
                EXPECT_EQ(sc.attr(12, 45), 0x0E) << "set " << k;
            }
    }
    EXPECT_EQ(asked, "122T123");
    const std::string report = dir.read("printer.wrk");
    auto sets = lines_with(report, "  For this set:");
    ASSERT_EQ(sets.size(), 4u);  // two in each of the two tables
    EXPECT_EQ(sets[0].substr(0, 24), "  For this set:        3");
    EXPECT_EQ(sets[1].substr(0, 24), "  For this set:        2");
    EXPECT_EQ(lines_with(report, "          Error")[0],
              "          Error        9  836424.05551   92936.00617");
    const std::vector<std::string> summary = {
        "      Omnibus F-ratio              =      330.285339",
        "      Squared Multiple R           =        0.995479",
        "      Regression Sum of Squares    = 184172401.94449",
        "      Error Sum of Squares         =   836424.055506",
        "      Standard Error of Regression =      304.854074",
    };
    for (const auto& line : summary) EXPECT_EQ(lines_with(report, line).size(), 1u) << line;
    // The last variable is the same after all the others as after those
    // before it: X6's rows agree in the two correlation tables.
    auto x6 = [&](const char* table) {
        size_t at = report.find("             X6", report.find(table));
        return report.substr(at, report.find('\n', at) - at);
    };
    EXPECT_EQ(x6("HIERARCHICAL SEMI-PARTIAL"), x6("SIMULTANEOUS SEMI-PARTIAL"));
    EXPECT_EQ(x6("SIMULTANEOUS SEMI-PARTIAL").substr(0, 50),
              "             X6       0.090007      0.008101      ");
}

// Wampler1 is an exact polynomial: R2 is 1, the error sum of squares, its
// mean square and the standard error are 0, and the F-ratios and their
// probabilities, which would divide by zero, show "perfect".
TEST(linfit_results_e2e, wampler1_perfect_fit) {
    tempdir dir;
    run_result r = run(dir, "Wampler1.raw", to_sets("data.raw") + "n " + pages_to_end(1));
    ASSERT_EQ(r.status, 0) << r.err;
    const std::string report = dir.read("printer.wrk");
    auto x1 = lines_with(report, "             X1        1");
    ASSERT_EQ(x1.size(), 1u);
    EXPECT_EQ(x1[0].substr(x1[0].size() - 22), "     perfect   perfect");
    EXPECT_EQ(lines_with(report, "          Error")[0],
              "          Error       15       0.00000       0.00000");
    const std::vector<std::string> summary = {
        "      Omnibus F-ratio              =         perfect",
        "      Significance Level,       p <=         perfect",
        "      Squared Multiple R           =        1.000000",
        "      Error Sum of Squares         =        0.000000",
        "      Standard Error of Regression =        0.000000",
    };
    for (const auto& line : summary) EXPECT_EQ(lines_with(report, line).size(), 1u) << line;
    EXPECT_EQ(report.find(" nan"), std::string::npos);
    EXPECT_EQ(report.find(" inf"), std::string::npos);
    EXPECT_EQ(report.find("undefined"), std::string::npos);
}
