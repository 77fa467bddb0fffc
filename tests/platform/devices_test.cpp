// Drive letters and the printer device.
#include "platform/devices.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>

#include "tests/support/harness.h"

namespace {

TEST(dev_path, maps_drive_letters_to_their_directories) {
    setenv("TARN_DRIVE_B", "/data/b", 1);
    unsetenv("TARN_DRIVE_C");
    EXPECT_EQ(dev_path("B:LETTER.TXT"), "/data/b/LETTER.TXT");
    EXPECT_EQ(dev_path("b:printer.wrk"), "/data/b/printer.wrk");
    EXPECT_EQ(dev_path("B:\\DATA\\X.TXT"), "/data/b/DATA/X.TXT");
    EXPECT_EQ(dev_path("C:x.dat"), "./x.dat");
    EXPECT_EQ(dev_path("plain.dat"), "plain.dat");
    EXPECT_EQ(dev_path("dir/file"), "dir/file");
    unsetenv("TARN_DRIVE_B");
}

TEST(printer, appends_jobs_to_a_file_or_feeds_a_command) {
    tempdir dir;
    EXPECT_TRUE(dev_isprinter("PRN"));
    EXPECT_TRUE(dev_isprinter("prn"));
    EXPECT_FALSE(dev_isprinter("Prn"));

    setenv("TARN_PRINTER", dir.file("jobs.txt").c_str(), 1);
    for (const char* job : {"one\n", "two\n"}) {
        FILE* f = dev_fopen("PRN", "w");
        ASSERT_NE(f, nullptr);
        std::fputs(job, f);
        EXPECT_EQ(dev_fclose(f), 0);
    }
    EXPECT_EQ(dir.read("jobs.txt"), "one\ntwo\n");

    // A command gets the job on its standard input; no shell is involved,
    // so a dollar sign in an argument stays as it is.
    dir.write("print.sh", "#!/bin/sh\ncat > \"$1\"\n");
    std::string sh = dir.file("print.sh");
    ASSERT_EQ(chmod(sh.c_str(), 0755), 0);
    setenv("TARN_PRINTER", (sh + " " + dir.file("job$HOME")).c_str(), 1);
    FILE* f = dev_fopen("prn", "w");
    ASSERT_NE(f, nullptr);
    std::fputs("printed\n", f);
    EXPECT_EQ(dev_fclose(f), 0);
    EXPECT_EQ(dir.read("job$HOME"), "printed\n");

    // A command that fails makes the close fail.
    setenv("TARN_PRINTER", "false", 1);
    f = dev_fopen("PRN", "w");
    ASSERT_NE(f, nullptr);
    EXPECT_NE(dev_fclose(f), 0);

    setenv("TARN_PRINTER", dir.file("no/such/dir/jobs").c_str(), 1);
    EXPECT_EQ(dev_fopen("PRN", "w"), nullptr);
    unsetenv("TARN_PRINTER");
}

}  // namespace
