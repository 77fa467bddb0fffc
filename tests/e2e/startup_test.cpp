// Every program starts from tarn.sys, shows its title screen and ends with
// status 0 on F10; a missing or bad tarn.sys ends it at once with status 2.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <string>
#include <vector>

#include "stats/isa.h"
#include "tests/support/harness.h"

namespace {

// Checks how programs start and end by running them in fresh temporary directories with a scripted
// key sequence, then looking at exit status, standard error and logged screens. One table of
// program names and title texts drives the first two tests, which run each program in it. The
// settings test has its own table and runs two of the programs per case, and the last test runs a
// single program with no keys. The expected statuses keep the outcomes apart: 0 for a normal end,
// 2 for a bad setup, 3 for a key script that runs out.
struct title_case {
    const char* prog;
    const char* title;  // a text of the title screen
};

// A program added here is covered by both the title test and the system file test. Its text has to
// appear unbroken in the text of the title screen, because it is looked up as a substring.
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
        // The last logged entry is the END record, so the title screen is the one before it. The
        // size check above must stay first: with fewer than two entries the unsigned subtraction
        // would wrap round.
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
        // The same directory is used again, so the only change from the run before is that the
        // file now exists, with a mode outside 0 to 2.
        dir.write("tarn.sys", "3 1\n");
        r = run_program(c.prog, dir, "<F10>", {}, {"1"});
        EXPECT_EQ(r.status, 2) << c.prog;
        EXPECT_NE(r.err.find("display mode 3"), std::string::npos) << c.prog << ": " << r.err;
    }
}

// Settings given wrongly: one line on standard error naming the setting and
// what is wrong with it, status 2, and no screen at all.
TEST(startup, settings_given_wrongly_end_with_status_2_before_any_screen) {
    struct setting_case {
        const char* what;
        const char* sys;                 // tarn.sys content; nullptr: a directory
        std::vector<std::string> env;    // DIR in a value is the run's directory
        std::vector<std::string> texts;  // all in the message
    };
    std::vector<setting_case> cases = {
        {"printer command",
         "1 1\n",
         {"TARN_PRINTER=nonexistent_cmd -x"},
         {"TARN_PRINTER", "nonexistent_cmd"}},
        {"printer directory", "1 1\n", {"TARN_PRINTER=DIR"}, {"TARN_PRINTER", "directory"}},
        {"tarn.sys a directory", nullptr, {}, {"tarn.sys", "directory"}},
        {"display mode too large",
         "99999999999999999999 1\n",
         {},
         {"tarn.sys", "display mode 99999999999999999999", "0, 1 or 2"}},
        {"display mode below 0", "-1 1\n", {}, {"tarn.sys", "display mode -1"}},
        {"key script a directory", "1 1\n", {"TARN_KEYS=DIR"}, {"TARN_KEYS", "directory"}},
        {"key script endless", "1 1\n", {"TARN_KEYS=/dev/zero"}, {"TARN_KEYS", "64 MiB"}},
        {"key script missing",
         "1 1\n",
         {"TARN_KEYS=DIR/none.txt"},
         {"TARN_KEYS", "none.txt", "No such file"}},
        {"threads 0", "1 1\n", {"TARN_THREADS=0"}, {"TARN_THREADS", "1 to 1024"}},
        {"threads not a number", "1 1\n", {"TARN_THREADS=4x"}, {"TARN_THREADS", "1 to 1024"}},
        {"piece 0", "1 1\n", {"TARN_PIECE=0"}, {"TARN_PIECE", "1 to 1073741824"}},
        {"piece too large", "1 1\n", {"TARN_PIECE=1073741825"}, {"TARN_PIECE", "1 to 1073741824"}},
        {"piece not a number", "1 1\n", {"TARN_PIECE=128k"}, {"TARN_PIECE", "bytes"}},
        {"screen log a directory",
         "1 1\n",
         {"TARN_SCREENLOG=DIR"},
         {"TARN_SCREENLOG", "directory"}},
        {"isa unknown", "1 1\n", {"TARN_ISA=avx"}, {"TARN_ISA", "plain, sse2, avx2 or avx512"}},
        {"isa in capitals",
         "1 1\n",
         {"TARN_ISA=AVX2"},
         {"TARN_ISA", "plain, sse2, avx2 or avx512"}},
    };
    // Every level above this processor's.
    for (int level = isa_machine() + 1; level <= isa_avx512; ++level)
        cases.push_back({"isa above the machine's",
                         "1 1\n",
                         {std::string("TARN_ISA=") + isa_name(level)},
                         {"TARN_ISA is " + std::string(isa_name(level)),
                          std::string("has ") + isa_name(isa_machine()) + " at most"}});
    for (const auto& c : cases) {
        tempdir dir;
        if (c.sys)
            dir.write("tarn.sys", c.sys);
        else
            ASSERT_EQ(mkdir(dir.file("tarn.sys").c_str(), 0755), 0);
        std::vector<std::string> env;
        for (std::string e : c.env) {
            auto at = e.find("DIR");
            if (at != std::string::npos) e.replace(at, 3, dir.path());
            env.push_back(e);
        }
        for (const char* prog : {"onevar", "toolbox"}) {
            run_result r = run_program(prog, dir, "<F10>", env);
            EXPECT_EQ(r.status, 2) << c.what << " " << prog << ": " << r.err;
            for (const auto& t : c.texts)
                EXPECT_NE(r.err.find(t), std::string::npos) << c.what << ": " << r.err;
            // One line, and no screen was drawn or logged.
            ASSERT_FALSE(r.err.empty()) << c.what;
            EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << c.what << ": " << r.err;
            EXPECT_TRUE(r.screens.empty()) << c.what;
            EXPECT_FALSE(dir.exists("printer.wrk")) << c.what;
        }
    }
    // A plain printer file name keeps working.
    tempdir dir;
    dir.write("tarn.sys", "1 1\n");
    run_result r = run_program("toolbox", dir, "<F10>", {"TARN_PRINTER=jobs.prn"});
    EXPECT_EQ(r.status, 0) << r.err;
}

// Every level of vector instructions up to the processor's is taken.
TEST(startup, every_level_the_processor_has_is_taken) {
    tempdir dir;
    dir.write("tarn.sys", "1 1\n");
    for (int level = isa_plain; level <= isa_machine(); ++level) {
        run_result r =
            run_program("onevar", dir, "<F10>", {std::string("TARN_ISA=") + isa_name(level)});
        EXPECT_EQ(r.status, 0) << isa_name(level) << ": " << r.err;
        EXPECT_EQ(r.err, "") << isa_name(level);
    }
}

// A screen log that can be opened but not written: /dev/full, which takes
// no screen, and a file that takes the first screens and then no more (a
// file size limit stands for a disk that fills). The run ends at the write
// that failed with status 2 and one line naming the setting, instead of
// going on with a log that misses screens.
TEST(startup, screen_log_that_cannot_be_written_ends_with_status_2) {
    struct log_case {
        const char* log;  // nullptr: the harness's own screen.log
        rlim_t limit;     // file size limit, or 0
        size_t most;      // screens the log may hold
    };
    // One screen of the log is some 2,500 bytes; the keys show the title
    // screen and the three help panels of ONEVAR, then F10.
    const log_case cases[] = {{"/dev/full", 0, 0}, {nullptr, 6000, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.log ? c.log : "a file that fills");
        tempdir dir;
        dir.write("tarn.sys", "1 1\n");
        std::vector<std::string> env;
        if (c.log) env.push_back(std::string("TARN_SCREENLOG=") + c.log);
        struct rlimit old;
        ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
        if (c.limit) {
            struct rlimit lim = {c.limit, old.rlim_max};
            ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &lim), 0);
            std::signal(SIGXFSZ, SIG_IGN);
        }
        run_result r = run_program("onevar", dir, "<F1> <Space> <Space> <Space> <F10>", env);
        setrlimit(RLIMIT_FSIZE, &old);
        std::signal(SIGXFSZ, SIG_DFL);
        EXPECT_EQ(r.status, 2) << r.err;
        // Named as the settings refused at the start are: the program first.
        EXPECT_EQ(r.err.rfind("onevar: TARN_SCREENLOG names ", 0), 0u) << r.err;
        EXPECT_NE(r.err.find("cannot be written"), std::string::npos) << r.err;
        ASSERT_FALSE(r.err.empty());
        EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
        if (!c.log) {
            // Whole screens only: each title line and its 25 rows.
            ASSERT_GE(r.screens.size(), 1u);
            EXPECT_EQ(lines_in(dir.read("screen.log")).size(), 26 * r.screens.size());
        }
        EXPECT_LE(r.screens.size(), c.most);
    }
}

TEST(startup, key_script_running_out_ends_with_status_3) {
    tempdir dir;
    dir.write("tarn.sys", "1 1\n");
    run_result r = run_program("onevar", dir, "");
    EXPECT_EQ(r.status, 3);
    EXPECT_NE(r.err.find("key script ended"), std::string::npos);
    ASSERT_FALSE(r.screens.empty());
    // Unlike a bad setting, which leaves no screens at all, this end comes after the log has
    // begun, so the END record must be there and carry the status.
    EXPECT_EQ(r.screens.back().title, "=== screen END exit 3 ===");
}

}  // namespace
