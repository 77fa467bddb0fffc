// The summary data file: its layout byte by byte, the writer's dialog and
// failures, and the reader with its refusals, on the script backend.
#include "data/summary.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "frame/startup.h"
#include "stats/packed.h"
#include "tests/support/faultsys.h"
#include "tests/support/harness.h"

namespace {

// x = 1 2 3 4, y = 2 4 5 9 (worked in the crossprod tests): means 2.5 and
// 5, SDs sqrt(5/3) and sqrt(26/3), r = 11/sqrt(130).
const char names2[2][raw_name_len + 1] = {"X", "Y"};
const double means2[] = {2.5, 5.0};
const double sds2[] = {1.2909944487358056, 2.943920288775949};
const double corr2[] = {1.0, 0.9647638212377322, 1.0};

// The file for them: each diagonal 1 starts a paragraph of its own.
const std::string file2 =
    "Two\r\n\r\n"
    "4 2 S \r\n\r\n"
    "X Y \r\n\r\n"
    "2.50000000000000 5.00000000000000 \r\n\r\n"
    "1.29099444873581 2.94392028877595 \r\n\r\n"
    "\r\n\r\n1.000000000000000 0.964763821237732 "
    "\r\n\r\n1.000000000000000 ";

TEST(summary_text, layout_byte_by_byte) {
    EXPECT_EQ(summary_text("Two", 4, 2, names2, means2, sds2, corr2), file2);
    // A zero diagonal (a variable without variance) and an off-diagonal
    // value above 0.99999999 change only the paragraph breaks; a count
    // beyond 16 bits is written whole.
    const double corr[] = {0.0, 0.999999995, 1.0};
    EXPECT_EQ(summary_text("H", 40000, 2, names2, means2, sds2, corr),
              "H\r\n\r\n40000 2 S \r\n\r\nX Y \r\n\r\n"
              "2.50000000000000 5.00000000000000 \r\n\r\n"
              "1.29099444873581 2.94392028877595 \r\n\r\n"
              "0.000000000000000 \r\n\r\n0.999999995000000 \r\n\r\n1.000000000000000 ");
}

struct readback {
    int rc = 0;
    int64_t cases = 0;
    int n = 0;
    char names[summary_max_vars][raw_name_len + 1] = {};
    double means[summary_max_vars] = {}, sds[summary_max_vars] = {}, corr[1326] = {};
};

// Reads DIR/NAME with the keys KEYS (retention question included).
readback read(const tempdir& dir, const std::string& name, const std::string& keys) {
    script_logged(dir, keys);
    readback r;
    r.rc =
        read_summary_file(dir.file(name).c_str(), &r.cases, &r.n, r.means, r.sds, r.corr, r.names);
    return r;
}

TEST(write_summary_file, stored_file_reads_back_to_the_printed_precision) {
    tempdir dir;
    script_logged(dir, "y \"" + dir.file("s.sum") + "\" <Enter> \"Two\" <Enter>");
    ASSERT_EQ(write_summary_file(4, 2, corr2, means2, sds2, names2), 0);
    ASSERT_EQ(dir.read("s.sum"), file2);
    EXPECT_NE(dir.read("screen.log").find(" as a Summary Data disk file?"), std::string::npos);

    auto r = read(dir, "s.sum", "n");
    ASSERT_EQ(r.rc, 0);
    EXPECT_EQ(r.cases, 4);
    ASSERT_EQ(r.n, 2);
    EXPECT_STREQ(r.names[1], "Y");
    for (int i = 0; i < 2; ++i) {
        EXPECT_NEAR(r.means[i], means2[i], 0.5e-14);
        EXPECT_NEAR(r.sds[i], sds2[i], 0.5e-14);
    }
    for (int p = 0; p < 3; ++p) EXPECT_NEAR(r.corr[p], corr2[p], 0.5e-15);
}

TEST(write_summary_file, declined_left_and_failed) {
    struct {
        const char* what;
        std::string keys;  // NAME stands for a path in the test's directory
        int rc;
        const char* shown;
    } cases[] = {
        {"n stores nothing", "n", 0, " Would you like to store your correlations "},
        {"* at the file name", "y * <Enter>", -1, " Enter the name of your OUTPUT file "},
        {"a directory that does not exist", "y \"NAME/none/s.sum\" <Enter> H <Enter> <Space>", -1,
         "BAD INPUT FILE"},
        // The device takes nothing: the write fails when it is flushed.
        {"a full device", "y \"/dev/full\" <Enter> y H <Enter> <Space>", -1,
         " not be created or written.  Nothing "},
    };
    for (const auto& c : cases) {
        tempdir dir;
        std::string keys = c.keys;
        size_t at = keys.find("NAME");
        if (at != std::string::npos) keys.replace(at, 4, dir.path());
        script_logged(dir, keys);
        EXPECT_EQ(write_summary_file(4, 2, corr2, means2, sds2, names2), c.rc) << c.what;
        EXPECT_NE(dir.read("screen.log").find(c.shown), std::string::npos) << c.what;
    }
}

// A disk that fills while the file is written (through the stand-in for
// the platform's calls), from its first byte or part-way, and a rename
// onto the file that fails: the failure window, and no file.
TEST(write_summary_file, faults_of_the_disk_store_nothing) {
    for (const faultplan& plan :
         {faultplan{".tmp", 0}, faultplan{".tmp", 40}, faultplan{"s.sum", -1, true}}) {
        tempdir dir;
        script_logged(dir, "y \"" + dir.file("s.sum") + "\" <Enter> H <Enter> <Space>");
        faultsys faults(plan);
        EXPECT_EQ(write_summary_file(4, 2, corr2, means2, sds2, names2), -1);
        EXPECT_GT(faults.writes_failed() + faults.renames_failed(), 0);
        EXPECT_NE(dir.read("screen.log").find(" not be created or written.  Nothing "),
                  std::string::npos);
        EXPECT_FALSE(dir.exists("s.sum"));
    }
}

TEST(write_summary_file, writes_over_an_existing_file_after_the_warning) {
    // y to the overwrite warning: the new text takes the old file's place.
    tempdir dir;
    dir.write("s.sum", "old");
    script_logged(dir, "y \"" + dir.file("s.sum") + "\" <Enter> y \"Two\" <Enter>");
    ASSERT_EQ(write_summary_file(4, 2, corr2, means2, sds2, names2), 0);
    EXPECT_EQ(dir.read("s.sum"), file2);
}

TEST(read_summary_file, one_line_and_reordered_and_retained) {
    tempdir dir;
    // All values on one line with LF ends: the paragraph breaks do not count.
    dir.write("one.sum",
              "Two\n4 2 S X Y 2.5 5 1.2909944487358056 2.943920288775949 1 "
              "0.9647638212377322 1");
    auto r = read(dir, "one.sum", "n");
    ASSERT_EQ(r.rc, 0);
    EXPECT_EQ(r.means[1], 5.0);
    EXPECT_EQ(r.corr[1], 0.9647638212377322);
    // Deleting: y, keep X, drop Y.
    auto d = read(dir, "one.sum", "y y n");
    ASSERT_EQ(d.rc, 0);
    EXPECT_EQ(d.n, 1);
    EXPECT_STREQ(d.names[0], "X");
}

TEST(read_summary_file, damaged_files_name_the_group_and_index) {
    const std::string body = "H\r\n\r\n4 3 S \r\n\r\na b c \r\n\r\n1 2 3 \r\n\r\n4 5 6 \r\n\r\n";
    const std::string corr6 = "1 0.1 0.2 1 0.3 1 ";
    struct {
        const char* what;
        std::string text;
        const char* shown;
    } cases[] = {
        {"last correlation missing", body + "1 0.1 0.2 1 0.3 ",
         "An error has occurred in reading correlation # 5"},
        {"a correlation that is no number", body + "1 0.1 x 1 0.3 1 ",
         "An error has occurred in reading correlation # 2"},
        {"a standard deviation missing", "H\r\n\r\n4 3 S \r\n\r\na b c \r\n\r\n1 2 3 \r\n\r\n4 5 ",
         "An error has occurred in reading standard deviation # 2"},
        {"a mean that is no number", "H\r\n\r\n4 3 S a b c 1 two 3 4 5 6 " + corr6,
         "An error has occurred in reading arithmetic mean # 1"},
        {"a name missing", "H\r\n\r\n4 3 S a b",
         "An error has occurred in reading variable name # 2"},
        {"52 variables", "H\r\n4 52 S a", "INPUT DATA ERROR"},
    };
    for (const auto& c : cases) {
        tempdir dir;
        dir.write("d.sum", c.text);
        auto r = read(dir, "d.sum", "<Space> <Space>");
        EXPECT_EQ(r.rc, -1) << c.what;
        EXPECT_NE(dir.read("screen.log").find(c.shown), std::string::npos) << c.what;
    }
}

TEST(read_summary_file, fifty_one_variables) {
    // 51 names, means 0..50, SDs 1, the identity matrix: written, read back.
    char names[summary_max_vars][raw_name_len + 1];
    double means[summary_max_vars], sds[summary_max_vars], corr[1326];
    for (int i = 0; i < 51; ++i) {
        std::snprintf(names[i], sizeof names[i], "VARIABLE_NAME%02d", i);
        means[i] = i;
        sds[i] = 1;
        for (int j = i; j < 51; ++j) corr[packed_index(i, j, 51)] = i == j ? 1.0 : 0.5;
    }
    tempdir dir;
    dir.write("big.sum", summary_text("Big", 123456, 51, names, means, sds, corr));
    auto r = read(dir, "big.sum", "n");
    ASSERT_EQ(r.rc, 0);
    EXPECT_EQ(r.n, 51);
    EXPECT_EQ(r.cases, 123456);
    EXPECT_STREQ(r.names[50], "VARIABLE_NAME50");
    EXPECT_EQ(r.means[50], 50.0);
    EXPECT_EQ(r.corr[1325], 1.0);
    EXPECT_EQ(r.corr[packed_index(3, 40, 51)], 0.5);
}

}  // namespace
