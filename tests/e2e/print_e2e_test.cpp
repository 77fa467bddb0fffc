// Printing through TARN_PRINTER: a print command that fails is told on the
// screen with its own first line of error, or how it ended; and the
// launcher's "tarn print" sends the report file that tarn.sys names
// through the same setting.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace {

const std::string launcher = std::string(TARN_SOURCE_DIR) + "/tarn";

// An executable shell script NAME in DIR; its path.
std::string script_file(const tempdir& dir, const std::string& name, const std::string& body) {
    dir.write(name, "#!/bin/sh\n" + body);
    EXPECT_EQ(chmod(dir.file(name).c_str(), 0755), 0);
    return dir.file(name);
}

TEST(print, a_failing_print_command_says_why_on_the_screen) {
    struct print_case {
        const char* what;
        std::string body;   // of the print command; empty: the command is `false`
        const char* shown;  // below the failure window; nullptr: no failure
    };
    const print_case cases[] = {
        {"its error",
         "cat >/dev/null\necho >&2\necho '  lp: The printer or class does not exist.' >&2\n"
         "echo second >&2\nexit 1\n",
         "lp: The printer or class does not exist."},
        {"silent", "", "the print command ended with exit status 1"},
        {"killed", "kill -9 $$\n", "the print command was ended by signal 9"},
        {"works", "cat > \"$0.out\"\necho 'request id is x-1' >&2\n", nullptr},
    };
    for (const auto& c : cases) {
        tempdir dir;
        dir.write("tarn.sys", "1 1\n");
        std::string cmd = c.body.empty() ? "false" : script_file(dir, "lp.sh", c.body);
        // G prints the ASCII table; PRN is the printer.
        run_result r =
            run_program("toolbox", dir, "g \"PRN\" <Enter> <Space> <F10>", {"TARN_PRINTER=" + cmd});
        EXPECT_EQ(r.status, 0) << c.what << ": " << r.err;
        const logged_screen* failed = r.find(" The printer did not take all of the ");
        if (!c.shown) {
            EXPECT_EQ(failed, nullptr) << c.what;
            EXPECT_EQ(dir.read("lp.sh.out"), read_fixture("toolbox_ascii_table.txt"));
            continue;
        }
        ASSERT_NE(failed, nullptr) << c.what;
        EXPECT_NE(failed->text().find(c.shown), std::string::npos) << c.what << "\n"
                                                                   << failed->text();
        EXPECT_EQ(failed->text().find("second"), std::string::npos) << c.what;
    }
}

TEST(print, tarn_print_sends_the_report_file_through_the_printer_setting) {
    tempdir dir;
    const std::vector<std::string> bare = {"TARN_KEYS=", "TARN_BIN=" TARN_BUILD_DIR};
    // No report yet.
    run_result r = run_program(launcher, dir, "", bare, {"print"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("no report file printer.wrk"), std::string::npos) << r.err;

    // An empty one (TOOLBOX makes it so) sends no empty job.
    dir.write("printer.wrk", "");
    r = run_program(launcher, dir, "", bare, {"print"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("empty"), std::string::npos) << r.out;
    EXPECT_FALSE(dir.exists("prn.txt"));

    dir.write("printer.wrk", "RESULTS\n");
    // Unset: appended to prn.txt here, as the programs do.
    r = run_program(launcher, dir, "", bare, {"print"});
    EXPECT_EQ(r.status, 0) << r.err;
    r = run_program(launcher, dir, "", bare, {"print"});
    EXPECT_EQ(dir.read("prn.txt"), "RESULTS\nRESULTS\n");
    // A print command run directly, words split at blanks, no shell: the
    // dollar sign stays as it is.
    std::string lp = script_file(dir, "lp.sh", "cat > \"$2\"\n");
    std::vector<std::string> env = bare;
    env.push_back("TARN_PRINTER=" + lp + " -o " + dir.file("job$HOME"));
    r = run_program(launcher, dir, "", env, {"print"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read("job$HOME"), "RESULTS\n");
    // A failing command: its own error and status 1.
    env.back() =
        "TARN_PRINTER=" + script_file(dir, "bad.sh", "echo 'no such printer' >&2\nexit 4\n");
    r = run_program(launcher, dir, "", env, {"print"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("no such printer"), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("exit status 4"), std::string::npos) << r.err;
    // tarn.sys sending reports to drive B: the report file is there.
    dir.write("tarn.sys", "1 0\n");
    ASSERT_EQ(mkdir(dir.file("b").c_str(), 0755), 0);
    dir.write("b/printer.wrk", "ON B\n");
    env.back() = "TARN_PRINTER=" + dir.file("out.prn");
    env.push_back("TARN_DRIVE_B=" + dir.file("b"));
    r = run_program(launcher, dir, "", env, {"print"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(dir.read("out.prn"), "ON B\n");
    // The menu's choice p does the same.
    dir.write("menu.txt", "p\nq\n");
    std::string cmd = "cd '" + dir.path() + "' && TARN_BIN='" TARN_BUILD_DIR "' TARN_DRIVE_B='" +
                      dir.file("b") + "' TARN_PRINTER='" + dir.file("out.prn") + "' '" + launcher +
                      "' < menu.txt > menu.out 2>&1";
    EXPECT_EQ(WEXITSTATUS(std::system(cmd.c_str())), 0);
    EXPECT_EQ(dir.read("out.prn"), "ON B\nON B\n");
    EXPECT_NE(dir.read("menu.out").find("print the report file"), std::string::npos);
}

}  // namespace
