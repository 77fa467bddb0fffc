// The work files corr.wrk and bcoeff.wrk: one line of fields, each followed
// by one blank, read back as written; and the probability of a single
// variable's test on either side of 120 cases.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "modules/linfit/linfit.h"
#include "stats/probability.h"
#include "tests/support/harness.h"

namespace {

// nv = 3: 2 + 3 + 3 + 3 + 6 fields, the last the correlation (2, 2).
TEST(corr_work, layout_for_three_variables) {
    tempdir dir;
    in_dir here(dir);
    analysis a;
    a.n = 25;
    a.nv = 3;
    const char* names[3] = {"Y", "AGE", "INCOME"};
    for (int i = 0; i < 3; ++i) std::snprintf(a.names[i], sizeof a.names[i], "%s", names[i]);
    const double mean[3] = {1.5, -2.25, 1000.125}, sd[3] = {0.5, 2, 31.25};
    const double r[6] = {1, 0.5, -0.25, 1, 0.125, 1};
    for (int i = 0; i < 3; ++i) a.mean[i] = mean[i], a.sd[i] = sd[i];
    for (int k = 0; k < 6; ++k) a.r[k] = r[k];
    ASSERT_EQ(write_corr_work(a), 0);
    EXPECT_EQ(dir.read("corr.wrk"),
              "25 3 Y AGE INCOME "
              "1.500000000000000 -2.250000000000000 1000.125000000000000 "
              "0.500000000000000 2.000000000000000 31.250000000000000 "
              "1.000000000000000 0.500000000000000 -0.250000000000000 "
              "1.000000000000000 0.125000000000000 1.000000000000000 ");
    std::istringstream fields(dir.read("corr.wrk"));
    int count = 0;
    for (std::string f; fields >> f;) ++count;
    EXPECT_EQ(count, 2 + 3 + 3 + 3 + 6);

    static analysis back;
    back = analysis{};
    ASSERT_EQ(read_corr_work(&back), 0);
    EXPECT_EQ(back.n, 25);
    EXPECT_EQ(back.nv, 3);
    EXPECT_STREQ(back.names[2], "INCOME");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(back.mean[i], mean[i]);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(back.r[k], r[k]);

    // A file cut short is refused.
    dir.write("corr.wrk", "25 3 Y AGE INCOME 1.5 ");
    EXPECT_EQ(read_corr_work(&back), -1);
    remove_work_files();
    EXPECT_FALSE(dir.exists("corr.wrk"));
    EXPECT_EQ(read_corr_work(&back), -1);
}

// p + 1 values, the intercept first, each "%0.14lf ".
TEST(bcoeff_work, intercept_then_coefficients) {
    tempdir dir;
    in_dir here(dir);
    analysis a;
    a.nv = 3;
    a.b[0] = -3.5;
    a.b[1] = 0.25;
    a.b[2] = 1e-3;
    ASSERT_EQ(write_bcoeff_work(a), 0);
    EXPECT_EQ(dir.read("bcoeff.wrk"), "-3.50000000000000 0.25000000000000 0.00100000000000 ");
    remove_work_files();
    EXPECT_FALSE(dir.exists("bcoeff.wrk"));
}

// t = 2: with 119 cases the F form (1 and 117 df), with 120 both normal
// tails, 2 Q(2) = 0.0455; each near the exact two-sided 0.0478, neither half
// of it as a one-sided tail would be.
TEST(step_probability, both_tails_from_120_cases_on) {
    double below = step_probability(4.0, 119, 117.0);
    double above = step_probability(4.0, 120, 118.0);
    EXPECT_EQ(below, f_probability(4.0, 1.0, 117.0));
    EXPECT_EQ(above, 2.0 * normal_tail(2.0));
    EXPECT_NEAR(below, 0.0478, 3e-3);
    EXPECT_NEAR(above, 0.0478, 3e-3);
}

}  // namespace
