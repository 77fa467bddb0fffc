// Every program starts from tarn.sys, shows its title screen and ends with
// status 0 on F10; a missing or bad tarn.sys ends it at once with status 2.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/harness.h"

namespace {

struct title_case {
    const char* prog;
    const char* title;  // a text of the title screen
};

constexpr title_case titles[] = {
    {"onevar", "UNIVARIATE DESCRIPTIVE STATISTICS"},
    {"rtable", "CORRELATION MATRIX"},
    {"linfit", "SIMULTANEOUS AND HIERARCHICAL MULTIPLE REGRESSION"},
    {"toolbox", "On-Screen Calculator"},
};

TEST(startup, title_screen_then_f10_ends_with_status_0) {
    for (const auto& c : titles) {
        tempdir dir;
        dir.write("tarn.sys", "1 1\n");
        run_result r = run_program(c.prog, dir, "<F10>");
        EXPECT_EQ(r.status, 0) << c.prog << ": " << r.err;
        ASSERT_GE(r.screens.size(), 2u) << c.prog;
        const auto& first = r.screens[r.screens.size() - 2];
        EXPECT_NE(first.text().find(c.title), std::string::npos) << c.prog;
        EXPECT_EQ(first.rows[23].substr(0, 21), " The TARN System  4.0") << c.prog;
    }
}

TEST(startup, missing_or_bad_system_file_ends_with_status_2) {
    for (const auto& c : titles) {
        tempdir dir;
        run_result r = run_program(c.prog, dir, "<F10>");
        EXPECT_EQ(r.status, 2) << c.prog;
        EXPECT_NE(r.err.find("tarn.sys"), std::string::npos) << c.prog << ": " << r.err;
        dir.write("tarn.sys", "3 1\n");
        r = run_program(c.prog, dir, "<F10>", {}, {"1"});
        EXPECT_EQ(r.status, 2) << c.prog;
        EXPECT_NE(r.err.find("display mode 3"), std::string::npos) << c.prog << ": " << r.err;
    }
}

TEST(startup, key_script_running_out_ends_with_status_3) {
    tempdir dir;
    dir.write("tarn.sys", "1 1\n");
    run_result r = run_program("onevar", dir, "");
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("key script ended"), std::string::npos);
    ASSERT_FALSE(r.screens.empty());
    EXPECT_EQ(r.screens.back().title, "=== screen END exit 3 ===");
}

}  // namespace
