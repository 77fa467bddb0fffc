// CSV in and out with the built programs: a CSV imported and analysed by
// ONEVAR gives the means of its numeric cells; LINFIT's residual file
// exported gives back the doubles the file holds.
#include <gtest/gtest.h>

#include <charconv>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace {

// The "Mean = ..." of each variable block of ONEVAR's report, in order.
std::vector<std::string> means_in(const std::string& report) {
    std::vector<std::string> out;
    for (const auto& line : lines_in(report)) {
        size_t at = line.find("Mean      = ");
        if (at == std::string::npos) continue;
        std::istringstream in(line.substr(at + 12));
        std::string m;
        in >> m;
        out.push_back(m);
    }
    return out;
}

}  // namespace

// Missing cells of every kind, a text column, row names and a decimal
// comma: ONEVAR's means are those of the numbers, with N the count of them.
TEST(csv_e2e, import_then_onevar_means) {
    tempdir dir;
    dir.write("tarn.sys", "1 1\n");
    dir.write("air.csv",
              "\"\";\"Ozone\";\"Wind speed\";\"Site\"\r\n"
              "\"1\";41;7,4;\"a\"\r\n"
              "\"2\";NA;8;\"b\"\r\n"
              "\"3\";12;;\"c\"\r\n"
              "\"4\";18;11,5;\"d\"\r\n");
    run_result r = run_program("import", dir, "", {}, {"air.csv"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("column 4 (Site) left out: line 2 holds the text \"a\""), std::string::npos)
        << r.err;
    r = run_program("onevar", dir, "n \"air.dat\" <Enter> <Space> y y n <Space> <Space> <F10>");
    ASSERT_EQ(r.status, 0) << r.err;
    std::string report = dir.read("printer.wrk");
    // Ozone: 41, 12, 18; Wind_speed: 7.4, 8, 11.5.
    EXPECT_EQ(means_in(report), (std::vector<std::string>{"23.66667", "8.96667"})) << report;
    EXPECT_NE(report.find("Variable Name = Wind_speed"), std::string::npos);
    EXPECT_NE(report.find("N = 3 "), std::string::npos);
}

// LINFIT's residual file, exported: every value of the CSV reads as the
// double the residual file's text reads as, cell for cell.
TEST(csv_e2e, residual_file_exported) {
    tempdir dir;
    dir.write("tarn.sys", "1 1\n");
    dir.write("data.raw",
              "Residual test\n9 2 R\nY X\n5 1.1\n8 2.3\n11 2.9\n9 4.2\n13 5\n18 6.1\n20 7\n23 8.4\n"
              "27 9\n");
    run_result r = run_program("linfit", dir,
                               "a \"data.raw\" <Enter> <Space> y n n n n "
                               "<Space> <Space> <Space> <Space> <Space> <Space> "
                               "y 100 <Enter> \"data.raw\" <Enter> <Space> y \"res.raw\" <Enter> "
                               "n <Space> <F10>");
    ASSERT_EQ(r.status, 0) << r.err;
    ASSERT_TRUE(dir.exists("res.raw")) << r.err;
    r = run_program("export", dir, "", {}, {"res.raw"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::string csv = dir.read("res.csv");
    std::vector<std::string> rows = lines_in(csv);
    ASSERT_EQ(rows.size(), 10u) << csv;
    EXPECT_EQ(rows[0], "Y,Y'=Xb,e=Y-Xb,t=e/see");
    // The residual file's values after its five lines of heading.
    std::string res = dir.read("res.raw");
    std::istringstream in(res);
    std::string line;
    for (int i = 0; i < 5; ++i) std::getline(in, line);
    std::vector<double> want;
    std::string tok;
    while (in >> tok) want.push_back(std::strtod(tok.c_str(), nullptr));
    std::vector<double> got;
    for (size_t i = 1; i < rows.size(); ++i) {
        std::string row = rows[i];
        size_t at = 0;
        for (;;) {
            size_t end = row.find(',', at);
            if (end == std::string::npos) end = row.size();
            double v;
            auto rc = std::from_chars(row.data() + at, row.data() + end, v);
            ASSERT_EQ(rc.ptr, row.data() + end) << row;
            got.push_back(v);
            if (end == row.size()) break;
            at = end + 1;
        }
    }
    ASSERT_EQ(got.size(), want.size());
    ASSERT_EQ(got.size(), 36u);
    for (size_t i = 0; i < got.size(); ++i)
        EXPECT_EQ(std::memcmp(&got[i], &want[i], sizeof(double)), 0) << i;
}
