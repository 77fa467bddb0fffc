// Drive letters and the printer device.
#include "platform/devices.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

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
    // Names are typed in code page 437 and used in UTF-8: 82h is e acute,
    // 94h o diaeresis, E1h sharp s.
    EXPECT_EQ(dev_path("caf\x82.txt"), "caf\xC3\xA9.txt");
    // A control code typed into a name is the glyph the screen shows: 01h
    // the smiling face U+263A, 7Fh the house U+2302.
    EXPECT_EQ(dev_path("\x01\x7F.txt"), "\xE2\x98\xBA\xE2\x8C\x82.txt");
    EXPECT_EQ(dev_path("B:\\GR\x94\xE1"
                       "E\\caf\x82"),
              "/data/b/GR\xC3\xB6\xC3\x9F"
              "E/caf\xC3\xA9");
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

// TARN_PRINTER given wrongly is told at start-up; a file name, an existing
// file whose name holds a blank, and a command with arguments are taken.
TEST(printer, settings_given_wrongly_are_refused) {
    tempdir dir;
    dir.write("my printer.txt", "");
    dir.write("print.sh", "#!/bin/sh\ncat\n");
    ASSERT_EQ(chmod(dir.file("print.sh").c_str(), 0755), 0);
    struct setting_case {
        std::string value;
        const char* wrong;  // a text of the message, or nullptr when taken
    };
    const setting_case cases[] = {
        {"nonexistent_cmd -x", "no command nonexistent_cmd"},
        {dir.file("nonexistent_cmd") + " -x", "no command"},
        {"jobs out.txt", "holds no blanks"},
        {dir.path(), "directory"},
        {"   ", "only blanks"},
        {dir.path() + " -x", "no command"},  // a directory is no command
        {"prn.out", nullptr},
        {dir.file("new.txt"), nullptr},
        {dir.file("my printer.txt"), nullptr},
        {"cat", nullptr},
        {"lpr-like-cat -u", "no command lpr-like-cat"},
        {dir.file("print.sh") + " -x", nullptr},
    };
    for (const auto& c : cases) {
        setenv("TARN_PRINTER", c.value.c_str(), 1);
        std::string err;
        int rc = dev_check(&err);
        if (c.wrong) {
            EXPECT_EQ(rc, -1) << c.value;
            EXPECT_NE(err.find("TARN_PRINTER"), std::string::npos) << err;
            EXPECT_NE(err.find(c.wrong), std::string::npos) << err;
            EXPECT_EQ(err.find('\n'), std::string::npos) << err;
            EXPECT_EQ(dev_fopen("PRN", "w"), nullptr) << c.value;
        } else {
            EXPECT_EQ(rc, 0) << c.value << ": " << err;
        }
    }
    // Unset: jobs go to prn.txt.
    unsetenv("TARN_PRINTER");
    std::string err;
    EXPECT_EQ(dev_check(&err), 0);
    EXPECT_FALSE(dir.exists("nonexistent_cmd -x"));
}

// Files being written are removed when the program ends in the middle, and
// only those: a file dropped from the list (renamed, say) stays.
TEST(dev_temp, files_being_written_are_removed) {
    tempdir dir;
    std::string a = dir.file("a.tmp"), b = dir.file("b.tmp");
    FILE* fa = dev_temp_fopen(a.c_str());
    FILE* fb = dev_temp_fopen(b.c_str());
    ASSERT_NE(fa, nullptr);
    ASSERT_NE(fb, nullptr);
    std::fclose(fa);
    std::fclose(fb);
    // Never an existing file.
    EXPECT_EQ(dev_temp_fopen(a.c_str()), nullptr);
    EXPECT_EQ(errno, EEXIST);
    dev_temp_drop(b.c_str());
    dev_temp_remove_all();
    EXPECT_FALSE(dir.exists("a.tmp"));
    EXPECT_TRUE(dir.exists("b.tmp"));
    // The slots are free again.
    std::vector<FILE*> open;
    for (int i = 0; i < dev_temp_slots; ++i) {
        FILE* f = dev_temp_fopen(dir.file("s" + std::to_string(i)).c_str());
        ASSERT_NE(f, nullptr) << i;
        open.push_back(f);
    }
    EXPECT_EQ(dev_temp_fopen(dir.file("one-too-many").c_str()), nullptr);
    EXPECT_FALSE(dir.exists("one-too-many"));
    for (FILE* f : open) std::fclose(f);
    dev_temp_remove_all();
    for (int i = 0; i < dev_temp_slots; ++i) EXPECT_FALSE(dir.exists("s" + std::to_string(i)));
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
