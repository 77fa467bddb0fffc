// The random normal variables file that TOOLBOX writes is a raw data file
// that ONEVAR reads: generated, added to, and analysed, with ONEVAR's means
// and standard deviations checked against the values in the file.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace {

std::string q(const std::string& text) { return " \"" + text + "\" <Enter>"; }

// TOOLBOX: normal variables (D), option A (new) or B (add), the six
// answers, the file name and the seed, the confirmation, then out.
std::string normal_keys(char option, int cases, int vars, const std::string& name, int seed) {
    return std::string("d ") + option + q(std::to_string(cases)) + q(std::to_string(vars)) +
           q("50") + q("10") + q("Generated scores") + q("-999") + q(name) +
           q(std::to_string(seed)) + " <Space> <F10> <F10>";
}

// ONEVAR without the extra means: the file, all variables, no more files,
// one key per report screen, then out.
std::string onevar_keys(const std::string& name, int vars) {
    std::string k = "n" + q(name) + " <Space> y y n";
    for (int i = 0; i < vars; ++i) k += " <Space>";
    return k + " <F10>";
}

TEST(normdev_onevar, generated_file_is_read_and_analysed) {
    tempdir dir;
    dir.write("tarn.sys", "1 1\n");
    run_result r = run_program("toolbox", dir, normal_keys('a', 30, 3, "scores.dat", 4711));
    ASSERT_EQ(r.status, 0) << r.err;
    r = run_program("toolbox", dir, normal_keys('b', 12, 3, "scores.dat", 99));
    ASSERT_EQ(r.status, 0) << r.err;

    // The file: header, counts line claiming 30 cases, names, then 42 cases.
    std::istringstream in(dir.read("scores.dat"));
    std::string header, blank, counts, names;
    std::getline(in, header);
    std::getline(in, blank);
    std::getline(in, counts);
    std::getline(in, blank);
    std::getline(in, names);
    EXPECT_EQ(header, "Generated scores");
    EXPECT_EQ(counts, "30 3 R -999.00000");
    EXPECT_EQ(names, "VAR0 VAR1 VAR2 ");
    std::vector<std::vector<double>> cols(3);
    double v;
    for (int i = 0; in >> v; ++i) cols[static_cast<size_t>(i % 3)].push_back(v);
    ASSERT_EQ(cols[0].size(), 42u);
    ASSERT_EQ(cols[2].size(), 42u);

    r = run_program("onevar", dir, onevar_keys("scores.dat", 3));
    ASSERT_EQ(r.status, 0) << r.err;
    std::string report = dir.read("printer.wrk");
    for (int j = 0; j < 3; ++j) {
        const auto& x = cols[static_cast<size_t>(j)];
        long double sum = 0, ss = 0;
        for (double e : x) sum += e;
        long double mean = sum / x.size();
        for (double e : x) ss += (e - mean) * (e - mean);
        double sd = static_cast<double>(std::sqrt(ss / (x.size() - 1)));
        char line[200];
        std::snprintf(line, sizeof line, "Mean      = %-12.5f  Std Dev     = %-12.5f  N = %-5d",
                      static_cast<double>(mean), sd, 42);
        EXPECT_NE(report.find(line), std::string::npos) << "VAR" << j << ": " << line << "\n"
                                                        << report;
        EXPECT_NE(
            report.find("(" + std::to_string(j + 1) + ") Variable Name = VAR" + std::to_string(j)),
            std::string::npos);
    }
}

}  // namespace
