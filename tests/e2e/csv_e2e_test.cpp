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
    EXPECT_NE(r.err.find("column 4 (Site) left out: line 2 holds the text \"a\""),
              std::string::npos)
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

// Names and a header in UTF-8 go through RTABLE (its report and its
// summary data file, whose header is typed) into LINFIT's report, each
// letter as it was; the frames of the screens stay out of the reports.
TEST(csv_e2e, utf8_names_through_the_summary_file) {
    tempdir dir;
    dir.write("tarn.sys", "1 1\n");
    dir.write("w.raw",
              "Messungen in K\xC3\xB6ln\n6 3 R\nTemp\xC3\xA9rature Gr\xC3\xB6\xC3\x9F"
              "e_\xC2\xB5m Y\n"
              "1 2 3\n2 1 5\n3 5 4\n4 3 9\n5 6 8\n6 4 12\n");
    // a, the file, yes, no deletion, no reordering, no more files, four
    // pages, then the summary stored with a typed header.
    run_result r =
        run_program("rtable", dir,
                    "a \"w.raw\" <Enter> <Space> y n n n <Space> <Space> <Space> <Space> "
                    "y \"w.sum\" <Enter> \"\xC2\xB5 und \xC2\xB0"
                    "C\" <Enter> <F10>");
    ASSERT_EQ(r.status, 0) << r.err;
    std::string sum = dir.read("w.sum");
    EXPECT_EQ(sum.rfind("\xC2\xB5 und \xC2\xB0"
                        "C\r\n\r\n6 3 S \r\n\r\nTemp\xC3\xA9rature "
                        "Gr\xC3\xB6\xC3\x9F"
                        "e_\xC2\xB5m Y \r\n",
                        0),
              0u)
        << sum;
    std::string report = dir.read("printer.wrk");
    EXPECT_NE(report.find("Var( 0) = Temp\xC3\xA9rature"), std::string::npos) << report;
    std::remove(dir.file("printer.wrk").c_str());

    std::string keys = "b \"w.sum\" <Enter> <Space> y n n n";
    for (int i = 0; i < 14; ++i) keys += " <Space>";
    r = run_program("linfit", dir, keys + " <F10>");
    ASSERT_EQ(r.status, 0) << r.err;
    report = dir.read("printer.wrk");
    EXPECT_NE(report.find("Temp\xC3\xA9rature"), std::string::npos) << report;
    EXPECT_NE(report.find("Gr\xC3\xB6\xC3\x9F"
                          "e_\xC2\xB5m"),
              std::string::npos)
        << report;
    // No byte of the code page is left unmapped, nor a frame kept.
    for (const char* frame : {"\xE2\x95\x90", "\xE2\x95\x91", "\xE2\x94\x80"})
        EXPECT_EQ(report.find(frame), std::string::npos);
    EXPECT_EQ(report.find("\x82"), std::string::npos);
}

// -o - writes to standard output, the summary then to standard error, for
// import as for export; no file named "-" is made.
TEST(csv_e2e, dash_as_output_is_standard_output) {
    tempdir dir;
    dir.write("in.csv", "x,y\n1,NA\n2.5,3\n");
    run_result r = run_program("import", dir, "", {}, {"in.csv", "-o", "-"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "Imported from in.csv\n2 2 R -999.00000\n\nx y\n\n1 -999\n2.5 3\n");
    EXPECT_NE(r.err.find("Imported in.csv to standard output: 2 rows"), std::string::npos) << r.err;
    EXPECT_FALSE(dir.exists("-"));
    dir.write("in.dat", r.out);
    r = run_program("export", dir, "", {}, {"in.dat", "-o", "-"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "x,y\n1,\n2.5,3\n");
    EXPECT_NE(r.err.find("Exported in.dat to standard output: 2 cases"), std::string::npos)
        << r.err;
    EXPECT_FALSE(dir.exists("-"));
}
