// Drive letters and the printer device.
#include "platform/devices.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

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

// On the terminal the screen is the program's own: what a print command
// says on its standard output or error ("request id is ...", an error) must
// not be written over it. Here standard output and error are a
// pseudo-terminal while the job runs.
TEST(printer, command_messages_stay_off_the_terminal) {
    tempdir dir;
    dir.write("noisy.sh", "#!/bin/sh\necho spoken\necho shouted >&2\ncat > \"$1\"\nexit 0\n");
    std::string sh = dir.file("noisy.sh");
    ASSERT_EQ(chmod(sh.c_str(), 0755), 0);
    setenv("TARN_PRINTER", (sh + " " + dir.file("job")).c_str(), 1);

    int master = -1, slave = -1;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
    std::fflush(stdout);
    std::fflush(stderr);
    int out = dup(STDOUT_FILENO), err = dup(STDERR_FILENO);
    dup2(slave, STDOUT_FILENO);
    dup2(slave, STDERR_FILENO);
    FILE* f = dev_fopen("PRN", "w");
    int rc = -1;
    if (f) {
        std::fputs("the job\n", f);
        rc = dev_fclose(f);
    }
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    close(out);
    close(err);
    close(slave);
    unsetenv("TARN_PRINTER");

    ASSERT_NE(f, nullptr);
    EXPECT_EQ(rc, 0);
    EXPECT_EQ(dir.read("job"), "the job\n");
    fcntl(master, F_SETFL, O_NONBLOCK);
    char buf[256];
    ssize_t n = read(master, buf, sizeof buf);
    close(master);
    EXPECT_LE(n, 0) << std::string(buf, n > 0 ? static_cast<size_t>(n) : 0);
}

}  // namespace
