// Output files of the random utilities: complete when finished, absent or
// as they were when not.
#include "modules/toolbox/randout.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "tests/support/harness.h"

namespace {

namespace fs = std::filesystem;

int files_in(const tempdir& dir) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(dir.path())) {
        (void)e;
        ++n;
    }
    return n;
}

TEST(randout, new_file_appears_only_when_complete) {
    tempdir dir;
    std::string name = dir.file("out.txt");
    outfile out;
    ASSERT_EQ(out_open(&out, name.c_str(), false), 0);
    EXPECT_FALSE(dir.exists("out.txt"));  // written under another name first
    EXPECT_EQ(out_write(&out, "abc\n"), 0);
    EXPECT_EQ(out_close(&out, true), 0);
    EXPECT_EQ(dir.read("out.txt"), "abc\n");
    EXPECT_EQ(files_in(dir), 1);
}

TEST(randout, failed_new_file_leaves_nothing_and_keeps_the_old_one) {
    tempdir dir;
    outfile out;
    ASSERT_EQ(out_open(&out, dir.file("new.txt").c_str(), false), 0);
    out_write(&out, "partial");
    EXPECT_EQ(out_close(&out, false), -1);
    EXPECT_EQ(files_in(dir), 0);

    dir.write("old.txt", "old text\n");
    ASSERT_EQ(out_open(&out, dir.file("old.txt").c_str(), false), 0);
    out_write(&out, "partial");
    EXPECT_EQ(out_close(&out, false), -1);
    EXPECT_EQ(dir.read("old.txt"), "old text\n");
    EXPECT_EQ(files_in(dir), 1);

    // Written over in full, the file keeps its permissions.
    chmod(dir.file("old.txt").c_str(), 0640);
    ASSERT_EQ(out_open(&out, dir.file("old.txt").c_str(), false), 0);
    out_write(&out, "new text\n");
    EXPECT_EQ(out_close(&out, true), 0);
    EXPECT_EQ(dir.read("old.txt"), "new text\n");
    struct stat st;
    ASSERT_EQ(stat(dir.file("old.txt").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);

    // Through a symbolic link the file it leads to is replaced; the link stays.
    ASSERT_EQ(symlink("old.txt", dir.file("link.txt").c_str()), 0);
    ASSERT_EQ(out_open(&out, dir.file("link.txt").c_str(), false), 0);
    out_write(&out, "via link\n");
    EXPECT_EQ(out_close(&out, true), 0);
    EXPECT_TRUE(fs::is_symlink(dir.file("link.txt")));
    EXPECT_EQ(dir.read("old.txt"), "via link\n");
}

TEST(randout, adding_appends_or_restores) {
    tempdir dir;
    dir.write("data.dat", "head\n1 2\n");
    std::string name = dir.file("data.dat");
    outfile out;
    ASSERT_EQ(out_open(&out, name.c_str(), true), 0);
    out_write(&out, "3 4\n");
    EXPECT_EQ(out_close(&out, true), 0);
    EXPECT_EQ(dir.read("data.dat"), "head\n1 2\n3 4\n");

    // A failure takes the added part off again.
    ASSERT_EQ(out_open(&out, name.c_str(), true), 0);
    out_write(&out, "5 6\n7");
    EXPECT_EQ(out_close(&out, false), -1);
    EXPECT_EQ(dir.read("data.dat"), "head\n1 2\n3 4\n");

    // Adding to a missing file makes a new one.
    ASSERT_EQ(out_open(&out, dir.file("fresh.dat").c_str(), true), 0);
    out_write(&out, "9\n");
    EXPECT_EQ(out_close(&out, true), 0);
    EXPECT_EQ(dir.read("fresh.dat"), "9\n");
    EXPECT_EQ(files_in(dir), 2);
}

TEST(randout, unwritable_places_fail) {
    tempdir dir;
    outfile out;
    std::string missing = dir.file("no/such/dir/out.txt");
    EXPECT_EQ(out_open(&out, missing.c_str(), false), -1);
    EXPECT_EQ(out_open(&out, missing.c_str(), true), -1);
    EXPECT_EQ(out_open(&out, dir.path().c_str(), true), -1);  // a directory
    EXPECT_EQ(files_in(dir), 0);

    // A device that takes no data: the open works, the finish fails.
    if (access("/dev/full", W_OK) == 0) {
        ASSERT_EQ(out_open(&out, "/dev/full", false), 0);
        out_write(&out, "x\n");
        EXPECT_EQ(out_close(&out, true), -1);
    }

    // A write-protected file is not replaced (the superuser may write it).
    dir.write("ro.txt", "keep\n");
    chmod(dir.file("ro.txt").c_str(), 0444);
    if (geteuid() != 0) {
        EXPECT_EQ(out_open(&out, dir.file("ro.txt").c_str(), false), -1);
        EXPECT_EQ(out_open(&out, dir.file("ro.txt").c_str(), true), -1);
        EXPECT_EQ(dir.read("ro.txt"), "keep\n");
    }
}

TEST(randout, drive_letters_and_the_printer) {
    tempdir dir;
    setenv("TARN_DRIVE_B", dir.path().c_str(), 1);
    outfile out;
    ASSERT_EQ(out_open(&out, "B:\\OUT.DAT", false), 0);
    out_write(&out, "b\n");
    EXPECT_EQ(out_close(&out, true), 0);
    EXPECT_EQ(dir.read("OUT.DAT"), "b\n");
    unsetenv("TARN_DRIVE_B");

    std::string prn = dir.file("printer.txt");
    setenv("TARN_PRINTER", prn.c_str(), 1);
    for (const char* text : {"job 1\n", "job 2\n"}) {
        ASSERT_EQ(out_open(&out, "PRN", false), 0);
        out_write(&out, text);
        EXPECT_EQ(out_close(&out, true), 0);
    }
    EXPECT_EQ(dir.read("printer.txt"), "job 1\njob 2\n");  // jobs are appended
    setenv("TARN_PRINTER", dir.file("none/printer.txt").c_str(), 1);
    EXPECT_EQ(out_open(&out, "prn", false), -1);
    unsetenv("TARN_PRINTER");
}

}  // namespace
