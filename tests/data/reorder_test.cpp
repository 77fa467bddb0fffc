// Reordering of raw and summary variables and the retention step of summary
// data, on the script backend.
#include "data/reorder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "frame/startup.h"
#include "stats/packed.h"
#include "tests/support/harness.h"

namespace {

// y to the question, then the two pages of the order code instructions.
const std::string yes = "y <Space> <Space> ";

struct raw_case {
    const char* what;
    std::string keys;
    int rc;
    std::vector<int16_t> map;  // retain_map afterwards (4 file variables, the second dropped)
    const char* shown;
};

// File variables A B C D; B is dropped, so A C D are retained 0 1 2.
const raw_case raw_cases[] = {
    {"n keeps the order", "n", 0, {0, -1, 1, 2}, " Would you like to reorder "},
    {"F1 at the question, then n",
     "<F1> <Space> <Space> <Space> n",
     0,
     {0, -1, 1, 2},
     "REORDERING VARIABLES"},
    {"F10 at the question", "<F10>", -1, {}, " your variables?"},
    // Codes 2 0 1: A goes last, C first, D second.
    {"codes 2 0 1",
     yes + "2 <Enter> 0 <Enter> 1 <Enter>",
     0,
     {2, -1, 0, 1},
     "Name = D     Order code = ? "},
    {"codes 0 0 1 are refused as a set, then 1 2 0",
     yes + "0 <Enter> 0 <Enter> 1 <Enter> <Space> 1 <Enter> 2 <Enter> 0 <Enter>",
     0,
     {1, -1, 2, 0},
     " You have an improper set of order codes. "},
    {"help at the improper set",
     yes + "1 <Enter> 1 <Enter> 1 <Enter> <F1> <Space> 0 <Enter> 1 <Enter> 2 <Enter>",
     0,
     {0, -1, 1, 2},
     "IMPROPER ORDER CODES"},
    {"a code of 3 is refused at its entry",
     yes + "0 <Enter> 1 <Enter> 3 <Enter> <Space> 2 <Enter>",
     0,
     {0, -1, 1, 2},
     " the number of variabls.  Press"},
    {"? at an entry shows the instructions and starts again",
     yes + "2 <Enter> ? <Space> <Space> 1 <Enter> 2 <Enter> 0 <Enter>",
     0,
     {1, -1, 2, 0},
     "INSTRUCTIONS FOR ENTERING ORDER CODES"},
    {"* at an entry leaves", yes + "2 <Enter> *", -1, {}, "Name = C     Order code = ? "},
    {"* at the improper set leaves",
     yes + "0 <Enter> 0 <Enter> 0 <Enter> *",
     -1,
     {},
     " Please re-enter your order codes."},
};

TEST(reorder_variables, dialog) {
    for (const auto& c : raw_cases) {
        tempdir dir;
        script_logged(dir, c.keys);
        char names[raw_max_vars][raw_name_len + 1] = {"A", "B", "C", "D"};
        int16_t map[raw_max_vars] = {0, -1, 1, 2};
        EXPECT_EQ(reorder_variables(3, 4, names, map), c.rc) << c.what;
        if (c.rc == 0) {
            EXPECT_EQ(std::vector<int16_t>(map, map + 4), c.map) << c.what;
        }
        EXPECT_NE(dir.read("screen.log").find(c.shown), std::string::npos) << c.what;
    }
}

TEST(order_codes_valid, permutations_only) {
    struct {
        std::vector<int> codes;
        bool ok;
    } cases[] = {{{0}, true},        {{2, 0, 1}, true},  {{0, 0, 1}, false},
                 {{0, 1, 3}, false}, {{1, 2, 3}, false}, {{}, true}};
    for (const auto& c : cases)
        EXPECT_EQ(order_codes_valid(c.codes.data(), static_cast<int>(c.codes.size())), c.ok)
            << c.codes.size();
}

// Three summary variables a b c; the correlations carry their pair in their
// digits (r(a,b) = 0.12 ...) and the diagonal its variable (0.91 ...), so
// that every move can be followed.
struct summary3 {
    int n = 3;
    char names[raw_max_vars][raw_name_len + 1] = {"a", "b", "c"};
    double means[raw_max_vars] = {1, 2, 3};
    double sds[raw_max_vars] = {10, 20, 30};
    double corr[1326] = {0.91, 0.12, 0.13, 0.92, 0.23, 0.93};
    double r(int i, int j) const { return corr[packed_index(i, j, n)]; }
};

TEST(reorder_summary_variables, moves_rows_and_columns) {
    tempdir dir;
    script_logged(dir, yes + "2 <Enter> 0 <Enter> 1 <Enter>");
    summary3 s;
    double scratch[1326];
    ASSERT_EQ(reorder_summary_variables(3, s.names, s.means, s.sds, s.corr, scratch), 0);
    // a -> 2, b -> 0, c -> 1: the order becomes b c a.
    EXPECT_STREQ(s.names[0], "b");
    EXPECT_STREQ(s.names[1], "c");
    EXPECT_STREQ(s.names[2], "a");
    EXPECT_EQ(std::vector<double>(s.means, s.means + 3), (std::vector<double>{2, 3, 1}));
    EXPECT_EQ(std::vector<double>(s.sds, s.sds + 3), (std::vector<double>{20, 30, 10}));
    EXPECT_EQ(s.r(0, 0), 0.92);  // b
    EXPECT_EQ(s.r(1, 1), 0.93);  // c
    EXPECT_EQ(s.r(2, 2), 0.91);  // a
    EXPECT_EQ(s.r(0, 1), 0.23);  // b c
    EXPECT_EQ(s.r(0, 2), 0.12);  // b a
    EXPECT_EQ(s.r(1, 2), 0.13);  // c a
    EXPECT_NE(dir.read("screen.log").find("Name =               b     Order code = ? "),
              std::string::npos);
}

TEST(reorder_summary_variables, refusals_and_ways_out) {
    struct {
        const char* what;
        std::string keys;
        int rc;
        const char* shown;
    } cases[] = {
        {"n", "n", 0, " Would you like to reorder "},
        {"F10 at the question", "<F10>", -1, " your variables?"},
        {"a code of 3, then a set of 0 0 0, then 0 1 2",
         yes + "3 <Enter> <Space> 0 <Enter> 0 <Enter> 0 <Enter> <Space> 0 <Enter> 1 <Enter> 2 "
               "<Enter>",
         0, "Order code exceeds number of variables. Try again. Press any key."},
        {"an improper set", yes + "0 <Enter> 0 <Enter> 0 <Enter> *", -1,
         " You have an improper set of order codes. "},
        {"* at an entry", yes + "*", -1, "           ENTER ORDER CODES          "},
    };
    for (const auto& c : cases) {
        tempdir dir;
        script_logged(dir, c.keys);
        summary3 s;
        double scratch[1326];
        EXPECT_EQ(reorder_summary_variables(3, s.names, s.means, s.sds, s.corr, scratch), c.rc)
            << c.what;
        if (c.rc == 0) {
            EXPECT_STREQ(s.names[0], "a") << c.what;
        }
        EXPECT_NE(dir.read("screen.log").find(c.shown), std::string::npos) << c.what;
    }
}

TEST(retain_summary_variables, compacts_in_place) {
    struct {
        const char* what;
        std::string keys;
        int rc;
        int n;
        std::vector<std::string> names;
        std::vector<double> corr;  // the packed triangle afterwards
    } cases[] = {
        {"n keeps all", "n", 0, 3, {"a", "b", "c"}, {0.91, 0.12, 0.13, 0.92, 0.23, 0.93}},
        {"F1, then n",
         "<F1> <Space> n",
         0,
         3,
         {"a", "b", "c"},
         {0.91, 0.12, 0.13, 0.92, 0.23, 0.93}},
        {"F10 at the question", "<F10>", -1, 3, {}, {}},
        {"keep a and c", "y y n y", 0, 2, {"a", "c"}, {0.91, 0.13, 0.93}},
        {"keep b and c", "y n Y y", 0, 2, {"b", "c"}, {0.92, 0.23, 0.93}},
        // Every key but y drops, * included: the step has no way out.
        {"keep b only", "y * y <F10>", 0, 1, {"b"}, {0.92}},
    };
    for (const auto& c : cases) {
        tempdir dir;
        script_logged(dir, c.keys);
        summary3 s;
        int n = 3;
        EXPECT_EQ(retain_summary_variables(&n, s.names, s.means, s.sds, s.corr), c.rc) << c.what;
        if (c.rc != 0) continue;
        ASSERT_EQ(n, c.n) << c.what;
        for (int i = 0; i < n; ++i) {
            EXPECT_EQ(s.names[i], c.names[static_cast<size_t>(i)]) << c.what;
            EXPECT_EQ(s.means[i], 1 + (s.names[i][0] - 'a')) << c.what;
            EXPECT_EQ(s.sds[i], 10 * (1 + (s.names[i][0] - 'a'))) << c.what;
        }
        EXPECT_EQ(std::vector<double>(s.corr, s.corr + packed_size(n)), c.corr) << c.what;
    }
}

// After a code beyond the range is refused, the same variable is asked for
// again on the screen the refusal left: raw data keep the refusal's window
// and its status line, summary data the entry window with the message's
// status line. * then leaves, so the screen is the one at that entry.
TEST(reorder, entry_after_a_code_beyond_the_range) {
    struct {
        const char* what;
        bool summary;
        std::string keys;
        std::vector<std::pair<int, std::string>> rows;  // row, its text from column 1
    } cases[] = {
        {"raw",
         false,
         yes + "0 <Enter> 1 <Enter> 3 <Enter> <Space> *",
         {{9, std::string(80, ' ')},
          {11, "                      \u2551 At least one order code exceeds \u2551"},
          {15, "Name = D     Order code = ? "},
          {24, " The TARN System  4.0"}}},
        {"summary",
         true,
         yes + "3 <Enter> <Space> *",
         {{6, "                    \u2551           ENTER ORDER CODES          \u2551"},
          {15, "Name =               a     Order code = ? "},
          {24, " The TARN System  4.0"}}},
    };
    for (const auto& c : cases) {
        tempdir dir;
        script_logged(dir, c.keys);
        if (c.summary) {
            summary3 s;
            double scratch[1326];
            EXPECT_EQ(reorder_summary_variables(3, s.names, s.means, s.sds, s.corr, scratch), -1);
        } else {
            char names[raw_max_vars][raw_name_len + 1] = {"A", "B", "C", "D"};
            int16_t map[raw_max_vars] = {0, -1, 1, 2};
            EXPECT_EQ(reorder_variables(3, 4, names, map), -1);
        }
        for (const auto& [row, text] : c.rows)
            EXPECT_EQ(screen_row(row).substr(0, text.size()), text) << c.what << " row " << row;
        // The status line is still the one of the refusal: 4Fh, "Press Space Bar".
        EXPECT_EQ(screen_row(24, 64, 78), "Press Space Bar") << c.what;
        EXPECT_EQ(screen_attr(24, 1), 0x4F) << c.what;
    }
}

}  // namespace
