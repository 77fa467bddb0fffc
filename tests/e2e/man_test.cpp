// The manual pages of man/: groff formats each without a single warning
// (as man -l shows them), and each names its program and the launcher's page.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/harness.h"

namespace fs = std::filesystem;

namespace {

TEST(man, every_page_formats_without_warnings) {
    if (std::system("command -v groff >/dev/null 2>&1") != 0) GTEST_SKIP() << "no groff here";
    tempdir dir;
    int pages = 0;
    for (const auto& e : fs::directory_iterator(std::string(TARN_SOURCE_DIR) + "/man")) {
        if (e.path().extension() != ".1") continue;
        ++pages;
        const std::string page = e.path().string();
        const std::string name = e.path().stem().string();
        // -ww: every warning; -z: no output, only the diagnostics.
        std::string cmd = "groff -man -ww -z '" + page + "' >'" + dir.file("err.txt") + "' 2>&1";
        int status = std::system(cmd.c_str());
        EXPECT_EQ(WEXITSTATUS(status), 0) << page;
        EXPECT_EQ(dir.read("err.txt"), "") << page;
        // Formatted as text, the page shows its NAME line and points to tarn(1).
        cmd = "groff -man -Tutf8 -P-cbou '" + page + "' >'" + dir.file("out.txt") + "' 2>&1";
        ASSERT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 0) << page;
        std::string text = dir.read("out.txt");
        EXPECT_NE(text.find(name + " "), std::string::npos) << page;
        if (name != "tarn") {
            EXPECT_NE(text.find("tarn(1)"), std::string::npos) << page;
        }
    }
    EXPECT_GE(pages, 2);
}

}  // namespace
