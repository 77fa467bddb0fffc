// --help and --version of the launcher and of every program, without a
// terminal or tarn.sys: to standard output with status 0; an unknown option
// is one line on standard error and status 2, before any screen.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace {

std::vector<std::string> programs() {
    std::vector<std::string> out;
    std::istringstream in(TARN_PROGRAM_NAMES);
    std::string p;
    while (in >> p) out.push_back(p);
    return out;
}

const std::string launcher = std::string(TARN_SOURCE_DIR) + "/tarn";

// No key script and no terminal: the options need neither. The launcher
// takes the programs of this build.
const std::vector<std::string> bare = {"TARN_KEYS=", "TARN_BIN=" TARN_BUILD_DIR};

// One line ending in a newline.
bool one_line(const std::string& s) { return !s.empty() && s.find('\n') == s.size() - 1; }

struct option_case {
    std::string option;
    int status;
    std::string out_starts;  // what standard output starts with ("": empty)
    std::string err_holds;   // what standard error holds ("": empty)
};

void check(const std::string& exe, const std::vector<std::string>& args, const option_case& c,
           const std::string& what) {
    tempdir dir;
    run_result r = run_program(exe, dir, "", bare, args);
    EXPECT_EQ(r.status, c.status) << what << ": " << r.err;
    if (c.out_starts.empty())
        EXPECT_EQ(r.out, "") << what;
    else
        EXPECT_EQ(r.out.rfind(c.out_starts, 0), 0u) << what << ": " << r.out;
    if (c.err_holds.empty()) {
        EXPECT_EQ(r.err, "") << what;
    } else {
        EXPECT_TRUE(one_line(r.err)) << what << ": " << r.err;
        EXPECT_NE(r.err.find(c.err_holds), std::string::npos) << what << ": " << r.err;
    }
    EXPECT_TRUE(r.screens.empty()) << what;
    EXPECT_FALSE(dir.exists("tarn.sys")) << what;
}

TEST(options, every_program_answers_help_version_and_unknown_options) {
    for (const auto& p : programs()) {
        const option_case cases[] = {
            {"--help", 0, "Usage: " + p + " [MODE]\n", ""},
            {"-h", 0, "Usage: " + p + " [MODE]\n", ""},
            {"--version", 0, p + " (The TARN System) 4.0, commit ", ""},
            {"--bogus", 2, "", "unknown option --bogus"},
            {"-1", 2, "", "unknown option -1"},
            {"-", 2, "", "unknown option -"},
        };
        for (const auto& c : cases) {
            check(p, {c.option}, c, p + " " + c.option);
            // The same through the launcher, which hands them on.
            check(launcher, {p, c.option}, c, "tarn " + p + " " + c.option);
        }
        // Help names the manual; the version is one line.
        tempdir dir;
        run_result r = run_program(p, dir, "", bare, {"--help"});
        EXPECT_NE(r.out.find("man " + p), std::string::npos) << r.out;
        r = run_program(p, dir, "", bare, {"--version"});
        EXPECT_TRUE(one_line(r.out)) << r.out;
        // An option after the display mode counts as well.
        r = run_program(p, dir, "", bare, {"1", "--bogus"});
        EXPECT_EQ(r.status, 2) << p;
    }
}

// Help or a version that cannot be written (a full disk, a closed
// standard output) is no success: status 1 and a line saying so.
TEST(options, help_and_version_on_an_output_that_fails) {
    if (access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
    std::vector<std::string> all = programs();
    std::istringstream in(TARN_COMMAND_NAMES);
    for (std::string p; in >> p;) all.push_back(p);
    for (const auto& p : all) {
        for (const char* option : {"--help", "--version"}) {
            tempdir dir;
            const std::string cmd = "cd '" + dir.path() + "' && TARN_KEYS= '" TARN_BUILD_DIR "/" +
                                    p + "' " + option + " >/dev/full 2>err.txt";
            const int status = std::system(cmd.c_str());
            ASSERT_TRUE(WIFEXITED(status)) << p << " " << option;
            EXPECT_EQ(WEXITSTATUS(status), 1) << p << " " << option;
            const std::string err = dir.read("err.txt");
            EXPECT_TRUE(one_line(err)) << p << " " << option << ": " << err;
            EXPECT_NE(err.find("standard output cannot be written"), std::string::npos) << err;
        }
    }
}

TEST(options, the_launcher_answers_help_version_and_unknown_options) {
    const option_case cases[] = {
        {"--help", 0, "Usage: tarn ", ""},
        {"-h", 0, "Usage: tarn ", ""},
        {"--version", 0, "tarn (The TARN System) 4.0, commit ", ""},
        {"--bogus", 2, "", "unknown option --bogus"},
    };
    for (const auto& c : cases) check(launcher, {c.option}, c, "tarn " + c.option);

    tempdir dir;
    run_result r = run_program(launcher, dir, "", bare, {"--help"});
    for (const auto& p : programs()) EXPECT_NE(r.out.find("  " + p + " "), std::string::npos) << p;
    for (const char* t : {"setup", "print", "TARN_PRINTER", "TARN_RECORD", "man tarn"})
        EXPECT_NE(r.out.find(t), std::string::npos) << t;
    r = run_program(launcher, dir, "", bare, {"--version"});
    EXPECT_TRUE(one_line(r.out)) << r.out;
    // The launcher and the programs tell the same version.
    run_result v = run_program(programs()[0], dir, "", bare, {"--version"});
    EXPECT_EQ(r.out.substr(r.out.find(' ')), v.out.substr(v.out.find(' ')));
    // An unknown program, or an argument where none belongs.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"nosuch"}, {"onevar", "1"}, {"print", "x"}}) {
        r = run_program(launcher, dir, "", bare, args);
        EXPECT_EQ(r.status, 2) << args[0];
        EXPECT_EQ(r.out, "");
    }
}

}  // namespace
