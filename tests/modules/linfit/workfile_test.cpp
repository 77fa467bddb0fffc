// The work files corr.wrk and bcoeff.wrk: one line of fields, each followed
// by one blank, every number the two parts of a double-double, read back as
// written; and the probability of a single variable's test on either side
// of 120 cases.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>

#include "frame/dos.h"
#include "modules/linfit/linfit.h"
#include "stats/probability.h"
#include "tests/support/harness.h"

namespace {

// nv = 3: 2 + 3 + 2 (3 + 3 + 6) fields, the last two the correlation (2, 2).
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
    EXPECT_EQ(dir.read(workfile_path(corr_work)),
              "25 3 Y AGE INCOME 1.5 0 -2.25 0 1000.125 0 0.5 0 2 0 31.25 0 1 0 0.5 0 -0.25 0 1 0 "
              "0.125 0 1 0 ");
    std::istringstream fields(dir.read(workfile_path(corr_work)));
    int count = 0;
    for (std::string f; fields >> f;) ++count;
    EXPECT_EQ(count, 2 + 3 + 2 * (3 + 3 + 6));

    static analysis back;
    back = analysis{};
    ASSERT_EQ(read_corr_work(&back), 0);
    EXPECT_EQ(back.n, 25);
    EXPECT_EQ(back.nv, 3);
    EXPECT_STREQ(back.names[2], "INCOME");
    for (int i = 0; i < 3; ++i) EXPECT_EQ(back.mean[i], mean[i]);
    for (int k = 0; k < 6; ++k) EXPECT_EQ(back.r[k], r[k]);

    // A file cut short is refused.
    dir.write(workfile_path(corr_work), "25 3 Y AGE INCOME 1.5 ");
    EXPECT_EQ(read_corr_work(&back), -1);
    remove_work_files();
    EXPECT_TRUE(no_work_left(dir));
    EXPECT_EQ(read_corr_work(&back), -1);
}

// Numbers read back as the double-doubles written, both parts. Fixed
// decimals used to cut them: a correlation of 1 - 3e-16 came back as 1, and
// a mean of 2e-20 as 0; a double alone would drop the 17th digit and on.
TEST(corr_work, numbers_read_back_exactly) {
    tempdir dir;
    in_dir here(dir);
    analysis a;
    a.n = 40;
    a.nv = 2;
    std::snprintf(a.names[0], sizeof a.names[0], "Y");
    std::snprintf(a.names[1], sizeof a.names[1], "X");
    a.mean[0] = dd{0.1} + dd{0.2}, a.mean[1] = dd{2e-20, -1.5e-37};
    a.sd[0] = dd{1.0} / dd{3.0}, a.sd[1] = 3e-21;
    a.r[0] = 1, a.r[1] = dd{1.0} - dd{3e-16} / dd{7.0}, a.r[2] = 1;
    ASSERT_NE(a.r[1].lo, 0.0);
    ASSERT_EQ(write_corr_work(a), 0);
    static analysis back;
    back = analysis{};
    ASSERT_EQ(read_corr_work(&back), 0);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(back.mean[i].hi, a.mean[i].hi) << i;
        EXPECT_EQ(back.mean[i].lo, a.mean[i].lo) << i;
        EXPECT_EQ(back.sd[i].hi, a.sd[i].hi) << i;
        EXPECT_EQ(back.sd[i].lo, a.sd[i].lo) << i;
    }
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(back.r[k].hi, a.r[k].hi) << k;
        EXPECT_EQ(back.r[k].lo, a.r[k].lo) << k;
    }
    // A correlation beyond 1 by its low part only is refused.
    a.r[1] = dd{1.0, 1e-20};
    ASSERT_EQ(write_corr_work(a), 0);
    EXPECT_EQ(read_corr_work(&back), -1);
    remove_work_files();
}

// p + 1 values, the intercept first, each as two parts of 17 significant
// digits, each followed by a blank. A coefficient of -3.16e-15 (NIST
// Pontius's x^2) was written as -0.00000000000000 with fixed decimals, and
// every residual went wrong.
TEST(bcoeff_work, intercept_then_coefficients) {
    tempdir dir;
    in_dir here(dir);
    analysis a;
    a.nv = 3;
    a.b[0] = -3.5;
    a.b[1] = 0.25;
    a.b[2] = dd{-3.16081871345029e-15, 0x1p-106};
    ASSERT_EQ(write_bcoeff_work(a), 0);
    const std::string text = dir.read(workfile_path(bcoeff_work));
    EXPECT_EQ(text, "-3.5 0 0.25 0 -3.16081871345029e-15 1.2325951644078309e-32 ");
    double b2 = 0, b2lo = 0;
    ASSERT_EQ(std::sscanf(text.c_str(), "%*f %*f %*f %*f %lf %lf", &b2, &b2lo), 2);
    EXPECT_EQ(b2, a.b[2].hi);
    EXPECT_EQ(b2lo, a.b[2].lo);
    remove_work_files();
    EXPECT_TRUE(no_work_left(dir));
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
