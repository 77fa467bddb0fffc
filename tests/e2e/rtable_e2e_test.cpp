// RTABLE from the title to the report file and the summary data file,
// headless with key scripts: a worked example listwise and pairwise line
// for line, reordering, paging, continuation files, no cases at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace {

run_result run(const tempdir& dir, const std::string& keys) {
    dir.write("tarn.sys", "1 1\n");
    return run_program("rtable", dir, keys);
}

std::string spaces(int n) {
    std::string k;
    for (int i = 0; i < n; ++i) k += " <Space>";
    return k;
}

// X Y D Z with the code -1; D is dropped at retention, so its -1 in case 1
// drops nothing; X misses in case 4.
//   listwise, cases 1 2 3 5: X 1 2 3 4, Y 2 4 5 9, Z 5 5 5 5: means 2.5 5 5,
//     SDs sqrt(5/3) = 1.29099, sqrt(26/3) = 2.94392, 0; r(X,Y) = 11 /
//     sqrt(130) = 0.96476; Z has no variance, so all its r are 0.
//   pairwise, all 5 cases: Y 2 4 5 3 9, mean 4.6, SS 6.76+0.36+0.16+2.56+
//     19.36 = 29.2, SD sqrt(7.3) = 2.70185; X and (X,Y) as listwise.
const char* const worked =
    "Worked\n5 4 R -1\nX Y D Z\n1 2 -1 5\n2 4 7 5\n3 5 8 5\n-1 3 9 5\n4 9 1 5\n";

// The title key, the file, retention of X Y Z, REORDER keys, no more files,
// PAGES report pages, then STORE keys and F10.
std::string keys(const char* option, const std::string& reorder, int pages,
                 const std::string& store = "n") {
    return std::string(option) + " \"w.raw\" <Enter> <Space> y y y y n y " + reorder + " n" +
           spaces(pages) + " " + store + " <F10>";
}

const std::string head =
    "\n"
    "                               SUMMARY STATISTICS                             \n"
    "      Variable Name   Sample Size         Mean         Standard Deviation     \n"
    "      -------------   -----------     ------------     ------------------     \n"
    "\n";
const std::string blank75 = std::string(75, ' ') + "\n";

TEST(rtable_e2e, listwise_worked_example_line_for_line_and_stored) {
    tempdir dir;
    dir.write("w.raw", worked);
    run_result r = run(dir, keys("a", "n", 4, "y \"w.sum\" <Enter> \"Worked\" <Enter>"));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read("printer.wrk"),
              head +
                  "                   X             4          2.50000                1.29099 \n"
                  "                   Y             4          5.00000                2.94392 \n"
                  "                   Z             4          5.00000                0.00000 \n" +
                  blank75 +
                  "\n\nCORRELATIONS\n"
                  "\n          Correlations between    Var( 0) = X                  and: \n\n"
                  "          Var( 0) =               X =    1.00000  N =     4\n"
                  "          Var( 1) =               Y =    0.96476  N =     4\n"
                  "          Var( 2) =               Z =    0.00000  N =     4\n"
                  "\n          Correlations between    Var( 1) = Y                  and: \n\n"
                  "          Var( 1) =               Y =    1.00000  N =     4\n"
                  "          Var( 2) =               Z =    0.00000  N =     4\n"
                  "\n          Correlations between    Var( 2) = Z                  and: \n\n"
                  "          Var( 2) =               Z =    0.00000  N =     4\n");
    EXPECT_EQ(dir.read("w.sum"),
              "Worked\r\n\r\n4 3 S \r\n\r\nX Y Z \r\n\r\n"
              "2.50000000000000 5.00000000000000 5.00000000000000 \r\n\r\n"
              "1.29099444873581 2.94392028877595 0.00000000000000 \r\n\r\n"
              "\r\n\r\n1.000000000000000 0.964763821237732 0.000000000000000 "
              "\r\n\r\n1.000000000000000 0.000000000000000 0.000000000000000 ");
}

TEST(rtable_e2e, pairwise_worked_example) {
    tempdir dir;
    dir.write("w.raw", worked);
    run_result r = run(dir, keys("B", "n", 4, "y \"w.sum\" <Enter> P <Enter>"));
    ASSERT_EQ(r.status, 0) << r.err;
    std::string report = dir.read("printer.wrk");
    for (const char* line : {
             "                   X             4          2.50000                1.29099 \n",
             "                   Y             5          4.60000                2.70185 \n",
             "                   Z             5          5.00000                0.00000 \n",
             "          Var( 0) =               X =    1.00000  N =     4\n",
             "          Var( 1) =               Y =    0.96476  N =     4\n",
             "          Var( 2) =               Z =    0.00000  N =     4\n",
             "          Var( 2) =               Z =    0.00000  N =     5\n",
             "          Var( 2) =               Z =    1.00000  N =     5\n",
         })
        EXPECT_NE(report.find(line), std::string::npos) << line;
    // Pairwise stores the number of records read, and Y's mean and SD of
    // all five cases.
    const std::string want =
        "P\r\n\r\n5 3 S \r\n\r\nX Y Z \r\n\r\n"
        "2.50000000000000 4.60000000000000 5.00000000000000 \r\n\r\n"
        "1.29099444873581 2.70185121722126 0.00000000000000 ";
    EXPECT_EQ(dir.read("w.sum").substr(0, want.size()), want);
}

TEST(rtable_e2e, order_codes_reach_the_report_and_the_stored_file) {
    // Codes 2 0 1: X goes last, Y first, Z second.
    tempdir dir;
    dir.write("w.raw", worked);
    run_result r = run(dir, keys("a", "y <Space> <Space> 2 <Enter> 0 <Enter> 1 <Enter>", 4,
                                 "y \"w.sum\" <Enter> H <Enter>"));
    ASSERT_EQ(r.status, 0) << r.err;
    std::string report = dir.read("printer.wrk");
    EXPECT_NE(report.find("                   Y             4          5.00000                "
                          "2.94392 \n"
                          "                   Z             4          5.00000                "
                          "0.00000 \n"
                          "                   X             4          2.50000                "
                          "1.29099 \n"),
              std::string::npos);
    EXPECT_NE(report.find("          Var( 2) =               X =    0.96476  N =     4\n"),
              std::string::npos);
    EXPECT_EQ(dir.read("w.sum"),
              "H\r\n\r\n4 3 S \r\n\r\nY Z X \r\n\r\n"
              "5.00000000000000 5.00000000000000 2.50000000000000 \r\n\r\n"
              "2.94392028877595 0.00000000000000 1.29099444873581 \r\n\r\n"
              "\r\n\r\n1.000000000000000 0.000000000000000 0.964763821237732 "
              "0.000000000000000 0.000000000000000 \r\n\r\n1.000000000000000 ");
}

// A file of K variables V0.. and 20 cases with nothing missing and no
// variable constant (a constant one has 0 on the diagonal listwise only).
std::string wide(int k) {
    std::string t = "Wide\n20 " + std::to_string(k) + " R -999\n";
    for (int i = 0; i < k; ++i) t += "V" + std::to_string(i) + " ";
    t += "\n";
    for (int c = 0; c < 20; ++c) {
        for (int i = 0; i < k; ++i) t += std::to_string((c * (i + 3)) % 19 + i * 1000) + " ";
        t += "\n";
    }
    return t;
}

TEST(rtable_e2e, pages_of_fifteen_and_pairwise_equal_to_listwise) {
    // 15 variables: one summary page, one correlation page per variable.
    // 16: a second summary page of one line, and a second page for the 16
    // correlations of V0. Nothing is missing, so pairwise reports the same
    // numbers as listwise to every digit.
    for (int k : {15, 16}) {
        tempdir dir;
        dir.write("w.raw", wide(k));
        const int pages = (k > 15 ? 2 : 1) + k + (k > 15 ? 1 : 0);
        const std::string k_keys = " \"w.raw\" <Enter> <Space> y n n n" + spaces(pages) + " n";
        run_result lw = run(dir, "a" + k_keys + " <F10>");
        ASSERT_EQ(lw.status, 0) << k << lw.err;
        std::string listwise = dir.read("printer.wrk");
        std::remove(dir.file("printer.wrk").c_str());
        run_result pw = run(dir, "b" + k_keys + " <F10>");
        ASSERT_EQ(pw.status, 0) << k << pw.err;
        EXPECT_EQ(dir.read("printer.wrk"), listwise) << k;

        size_t first = listwise.find(blank75);
        ASSERT_NE(first, std::string::npos);
        size_t second = listwise.find(blank75, first + 1);
        if (k == 15) {
            EXPECT_EQ(second, std::string::npos);
        } else {
            // The one line of the second page, then its blank line.
            EXPECT_EQ(listwise.substr(first + blank75.size(), 20), "                 V15");
            EXPECT_EQ(second, first + 2 * blank75.size());
        }
    }
}

TEST(rtable_e2e, continuation_file_adds_its_cases_with_its_own_code) {
    // The worked file in two parts; the second part has the code -2 and
    // its X of -2 is missing. The results are those of the whole file.
    tempdir dir;
    dir.write("w.raw", "Worked\n3 4 R -1\nX Y D Z\n1 2 -1 5\n2 4 7 5\n3 5 8 5\n");
    dir.write("w2.raw", "Worked 2\n2 4 R -2\nX Y D Z\n-2 3 9 5\n4 9 1 5\n");
    std::string k =
        "a \"w.raw\" <Enter> <Space> y y y y n y n"
        " y <Space> \"w2.raw\" <Enter> <Space> y n" +
        spaces(4) + " n <F10>";
    run_result r = run(dir, k);
    ASSERT_EQ(r.status, 0) << r.err;
    std::string report = dir.read("printer.wrk");
    EXPECT_NE(report.find("          Var( 1) =               Y =    0.96476  N =     4\n"),
              std::string::npos);
}

TEST(rtable_e2e, nothing_to_compute) {
    struct {
        const char* what;
        const char* file;
        std::string keys;
        const char* shown;
    } cases[] = {
        {"no complete case", "N\n2 2 R -1\nA B\n1 -1\n-1 2\n",
         "a \"w.raw\" <Enter> <Space> y n n n <Space> <F10>",
         " Your data files hold no complete case, "},
        {"no case", "N\n0 2 R -1\nA B\n", "b \"w.raw\" <Enter> <Space> y n n n <Space> <F10>",
         " Your data files hold no case, "},
        {"no variable retained", "N\n2 2 R -1\nA B\n1 2\n3 4\n",
         "a \"w.raw\" <Enter> <Space> y y n n <Space> <F10>", " No variable has been retained, "},
        {"F10 at the file name", "N\n2 2 R -1\nA B\n1 2\n3 4\n", "b * <Enter> <F10>",
         " Enter the name of your INPUT file "},
    };
    for (const auto& c : cases) {
        tempdir dir;
        dir.write("w.raw", c.file);
        run_result r = run(dir, c.keys);
        EXPECT_EQ(r.status, 0) << c.what << r.err;
        EXPECT_NE(r.find(c.shown), nullptr) << c.what;
        EXPECT_FALSE(dir.exists("printer.wrk")) << c.what;
    }
}

}  // namespace
