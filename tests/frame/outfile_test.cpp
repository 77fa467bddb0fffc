// Output files: complete when finished, absent or as they
// were when not; read back before they take their name; and the window that
// reports a failure.
#include "frame/outfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "frame/startup.h"
#include "platform/backend.h"
#include "tests/support/faultsys.h"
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

TEST(outfile, new_file_appears_only_when_complete) {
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

// A program ended by a signal, or by an exit, while it writes: the
// temporary file goes with it, a file that was to be written over is left as
// it was, and a file being added to is cut back to what it held. The program is a child started the
// way every program starts (a key script backend), which writes a part and then ends.
TEST(outfile, ended_while_writing_leaves_no_temporary_file) {
    struct end_case {
        int sig;  // 0: exit(1) instead
        bool existing;
        bool append = false;  // cases added to the existing file
    };
    constexpr end_case cases[] = {{SIGTERM, false},      {SIGTERM, true}, {SIGHUP, false},
                                  {SIGUSR1, true},       {SIGINT, false}, {0, false},
                                  {SIGTERM, true, true}, {0, true, true}};
    for (const auto& c : cases) {
        tempdir dir;
        dir.write("keys.txt", "<F10>");
        if (c.existing) dir.write("big.enc", "old\n");
        std::fflush(nullptr);
        pid_t pid = fork();
        if (pid == 0) {
            setenv("TARN_KEYS", dir.file("keys.txt").c_str(), 1);
            unsetenv("TARN_SCREENLOG");
            if (chdir(dir.path().c_str()) != 0) _exit(126);
            std::string err;
            if (backend_start(&err) != 0) _exit(125);
            outfile out;
            if (out_open(&out, "big.enc", c.append) != 0) _exit(124);
            out_write(&out, std::string(100000, 'e'));
            if (c.sig) raise(c.sig);
            std::exit(1);
        }
        int status = 0;
        ASSERT_EQ(waitpid(pid, &status, 0), pid);
        if (c.sig) {
            ASSERT_TRUE(WIFSIGNALED(status)) << c.sig << " exit " << WEXITSTATUS(status);
            EXPECT_EQ(WTERMSIG(status), c.sig);
        } else {
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 1);
        }
        // keys.txt, and big.enc as it was when it existed.
        EXPECT_EQ(files_in(dir), c.existing ? 2 : 1) << c.sig;
        if (c.existing) {
            std::string got = dir.read("big.enc");
            EXPECT_EQ(got.size(), 4u) << c.sig;
            EXPECT_EQ(got.substr(0, 4), "old\n") << c.sig;
        }
    }
}

TEST(outfile, finished_text_is_read_back_before_it_takes_the_name) {
    tempdir dir;
    dir.write("old.enc", "old\n");
    outfile out;
    // Kept: the text lies under the temporary name until out_close.
    ASSERT_EQ(out_open(&out, dir.file("old.enc").c_str(), false), 0);
    out_write(&out, "new\n");
    ASSERT_EQ(out_finish(&out), 0);
    std::string back = out_readback(&out);
    ASSERT_NE(back, dir.file("old.enc"));
    std::FILE* f = std::fopen(back.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    char buf[8] = {};
    EXPECT_EQ(std::fread(buf, 1, sizeof buf, f), 4u);
    std::fclose(f);
    EXPECT_EQ(std::string(buf), "new\n");
    EXPECT_EQ(dir.read("old.enc"), "old\n");
    EXPECT_EQ(out_close(&out, true), 0);
    EXPECT_EQ(dir.read("old.enc"), "new\n");
    EXPECT_EQ(files_in(dir), 1);
    EXPECT_EQ(out_close(&out, true), -1);  // closed once only

    // Refused after reading back: the old file stays and nothing else.
    ASSERT_EQ(out_open(&out, dir.file("old.enc").c_str(), false), 0);
    out_write(&out, "bad\n");
    ASSERT_EQ(out_finish(&out), 0);
    EXPECT_EQ(out_close(&out, false), -1);
    EXPECT_EQ(dir.read("old.enc"), "new\n");
    EXPECT_EQ(files_in(dir), 1);

    // Added cases are read back from the file itself.
    ASSERT_EQ(out_open(&out, dir.file("old.enc").c_str(), true), 0);
    ASSERT_EQ(out_finish(&out), 0);
    EXPECT_EQ(out_readback(&out), dir.file("old.enc"));
    EXPECT_EQ(out_close(&out, true), 0);

    // The printer and a device cannot be read back.
    std::string prn = dir.file("printer.txt");
    setenv("TARN_PRINTER", prn.c_str(), 1);
    ASSERT_EQ(out_open(&out, "PRN", false), 0);
    EXPECT_EQ(out_readback(&out), "");
    EXPECT_EQ(out_close(&out, true), 0);
    unsetenv("TARN_PRINTER");
    ASSERT_EQ(out_open(&out, "/dev/null", false), 0);
    EXPECT_EQ(out_readback(&out), "");
    EXPECT_EQ(out_close(&out, true), 0);

    // A failed finish makes the close fail too, whatever it is told.
    if (access("/dev/full", W_OK) == 0) {
        ASSERT_EQ(out_open(&out, "/dev/full", false), 0);
        out_write(&out, "x\n");
        EXPECT_EQ(out_finish(&out), -1);
        EXPECT_EQ(out_close(&out, true), -1);
    }
}

// When no temporary name can be had beside an existing file (here: every
// name tried is taken already), the file is written where it is, and
// removed when that fails. A missing file is not opened at all then.
TEST(outfile, written_in_place_when_no_temporary_name_is_free) {
    tempdir dir;
    for (int i = 0; i < 100; ++i)
        dir.write("t.txt." + std::to_string(getpid()) + "-" + std::to_string(i) + ".tmp", "");
    outfile out;
    EXPECT_EQ(out_open(&out, dir.file("t.txt").c_str(), false), -1);
    EXPECT_FALSE(dir.exists("t.txt"));

    dir.write("t.txt", "old\n");
    ASSERT_EQ(out_open(&out, dir.file("t.txt").c_str(), false), 0);
    out_write(&out, "new\n");
    ASSERT_EQ(out_finish(&out), 0);
    EXPECT_EQ(out_readback(&out), dir.file("t.txt"));
    EXPECT_EQ(out_close(&out, true), 0);
    EXPECT_EQ(dir.read("t.txt"), "new\n");

    ASSERT_EQ(out_open(&out, dir.file("t.txt").c_str(), false), 0);
    out_write(&out, "partial");
    EXPECT_EQ(out_close(&out, false), -1);
    EXPECT_FALSE(dir.exists("t.txt"));
    EXPECT_EQ(files_in(dir), 100);
}

TEST(outfile, failed_new_file_leaves_nothing_and_keeps_the_old_one) {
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

TEST(outfile, adding_appends_or_restores) {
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

TEST(outfile, unwritable_places_fail) {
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

// Faults of the disk met on the way, through the stand-in for the
// platform's calls: the disk full from the first byte or from byte 1000 of
// the temporary file (a new file, and one written over), a rename onto the
// old file that fails, and a file added to that fails after 3 bytes or at
// once. Each close reports the failure, the old file holds what it held,
// no file is left beside it; with the fault on another file, all is
// written.
TEST(outfile, faults_of_the_disk_leave_the_old_file_as_it_was) {
    struct fault_case {
        const char* what;
        faultplan plan;
        bool old;     // an old file is there, "old\n"
        bool append;  // the text is added to it
    };
    const fault_case cases[] = {
        {"a full disk, a new file", {".tmp", 0}, false, false},
        {"a full disk, an old file", {".tmp", 0}, true, false},
        {"a disk full at byte 1000", {".tmp", 1000}, true, false},
        {"a rename that fails", {"out.txt", -1, true}, true, false},
        {"added to, full after 3 bytes", {"out.txt", 3}, true, true},
        {"added to, a full disk", {"out.txt", 0}, true, true},
    };
    std::string text;
    for (int i = 0; i < 500; ++i) text += std::to_string(i) + " 12.5 -7\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tempdir dir;
        if (c.old) dir.write("out.txt", "old\n");
        outfile out;
        {
            faultsys faults(c.plan);
            ASSERT_EQ(out_open(&out, dir.file("out.txt").c_str(), c.append), 0);
            out_write(&out, text);
            EXPECT_EQ(out_close(&out, true), -1);
            EXPECT_GT(faults.writes_failed() + faults.renames_failed(), 0)
                << "the fault was not met";
        }
        EXPECT_EQ(files_in(dir), c.old ? 1 : 0);
        if (c.old) {
            EXPECT_EQ(dir.read("out.txt"), "old\n");
        }
        // The same with the fault on another file: written whole.
        faultplan elsewhere = c.plan;
        elsewhere.name = "other.txt";
        faultsys faults(elsewhere);
        ASSERT_EQ(out_open(&out, dir.file("out.txt").c_str(), c.append), 0);
        out_write(&out, text);
        EXPECT_EQ(out_close(&out, true), 0);
        EXPECT_EQ(dir.read("out.txt"), (c.old && c.append ? "old\n" : "") + text);
        EXPECT_EQ(files_in(dir), 1);
    }
}

TEST(outfile, drive_letters_and_the_printer) {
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

// The failure window: entry K of a window at row 4, column 8 is on row
// 4 + K from column 9; the name is two rows below the bottom edge.
TEST(outfile, failure_window_names_the_file) {
    struct window_case {
        const char* name;
        bool append;
        int namerow;  // 0: no name shown
        const char* first;
        int lastrow;
        const char* last;
    };
    constexpr window_case cases[] = {
        {"B:\\OUT.DAT", false, 12, " Your output file shown below could ", 8,
         " has been stored in it. "},
        {"data.dat", true, 13, " Your output file shown below could ", 9,
         " The file is left as it was. "},
        {"PRN", false, 0, " The printer did not take all of the ", 7,
         " output; the printout is incomplete. "},
    };
    auto at = [](int row, int col, const std::string& text) {
        return screen_row(row, col, col + static_cast<int>(text.size()) - 1);
    };
    dispmode = 1;
    for (const auto& c : cases) {
        script("<Space>");
        outfile_failed(c.name, c.append);
        EXPECT_EQ(at(6, 9, c.first), c.first) << c.name;
        EXPECT_EQ(at(c.lastrow, 9, c.last), c.last) << c.name;
        if (c.namerow) {
            EXPECT_EQ(at(c.namerow, 8, c.name), c.name);
            EXPECT_EQ(screen_attr(c.namerow, 8), 0x0E);
        } else {
            for (int r = 1; r <= 23; ++r)
                EXPECT_EQ(screen_row(r).find(c.name), std::string::npos) << r;
        }
    }
}

}  // namespace
