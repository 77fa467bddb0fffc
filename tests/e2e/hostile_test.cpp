// Hostile input given to ONEVAR, RTABLE and LINFIT, headless: files that are
// empty, cut short, binary, absurdly large in their counts, names or values,
// with the wrong line ends; a directory, a file that cannot be read, a
// directory that cannot be written, a full disk; summary data files that are
// damaged or describe no correlation matrix; work files that go away
// between LINFIT's steps. Every run ends with a message on the screen that
// says what happened, the program comes back (or ends with its fatal
// screen), and nothing is lost: the data file is as it was, the report file
// keeps what it held, and no stray file is left.
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace fs = std::filesystem;

namespace {

const std::string earlier = "An earlier report\n";

std::string repeat(const std::string& item, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += item;
    return out;
}

// Keys that take the file FILE through each program's usual road:
// the file, the diskette prompt, yes to the file, every variable kept, no
// reordering, no continuation file, then a key for every page; and enough
// F10 to leave whatever step a refused file leads back to.
std::string keys_for(const std::string& prog, const std::string& file) {
    const std::string open = " " + quoted(file) + " <Enter> <Space> y";
    if (prog == "onevar") return "n" + open + " y n" + repeat(" <F10>", 30);
    // RTABLE: listwise; no variable deleted, no reordering, no more files,
    // the report pages, no summary file stored. LINFIT: raw data input; no
    // variable deleted, no reordering, no more files, no ordered sets, the
    // result pages, no residuals.
    if (prog == "rtable")
        return "a" + open + " n n n" + repeat(" <Space>", 30) + repeat(" <F10>", 10);
    return "a" + open + " n n n n" + repeat(" <Space>", 40) + repeat(" <F10>", 10);
}

// The names in DIR apart from those a run of the harness writes.
std::set<std::string> files_in(const tempdir& dir) {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(dir.path())) {
        std::string f = e.path().filename().string();
        if (f != "keys.txt" && f != "screen.log" && f != "stderr.txt" && f != "tarn.sys")
            out.insert(f);
    }
    return out;
}

// The screen log as one text.
std::string all_screens(const run_result& r) {
    std::string out;
    for (const auto& s : r.screens) out += s.text();
    return out;
}

// True when TEXT shows a NaN or an infinity as a number would be printed.
bool shows_nonfinite(const std::string& text) {
    static const std::regex re(R"((^|[ =(-])(nan|inf|-nan|infinity)($|[ )\n]))", std::regex::icase);
    return std::regex_search(text, re);
}

// Binary bytes that are no raw data file: a first line, then bytes of
// every value, none of which starts a counts line.
std::string garbage() {
    std::mt19937 gen(20261225);
    std::string s = "\x7f\x45\x4c\x46 binary\n";
    for (int i = 0; i < 4000; ++i)
        s.push_back(static_cast<char>('A' + gen() % 26 + (gen() % 2) * 128));
    return s;
}

std::string million_names() {
    std::string s = "A million variables\n1 1000000 R\n";
    for (int i = 0; i < 1000000; ++i) s += "V" + std::to_string(i) + (i % 10 == 9 ? "\n" : " ");
    return s + "1\n";
}

// Four cases of two variables: A = 1 2 3 4, B = 2 4 5 9.
const std::string four_cases = "1 2\n2 4\n3 5\n4 9\n";

// A run outside the harness, for what it cannot arrange: the program runs
// in CWD with its key script, screen log and standard error in LOGS, as the
// user nobody when NOBODY is set and this process is root (so that file
// permissions hold). With FAULTS, the program's copy in tests/faulty runs
// instead, with the fault-injecting stand-in for the platform's calls that
// TARN_FAULTS sets (tests/faulty/from_env.cpp): a full disk, say.
struct plain_run {
    int status = -1;
    std::string screens;  // the whole screen log
};

plain_run run_in(const std::string& prog, const std::string& cwd, const tempdir& logs,
                 const std::string& keys, bool nobody = false, const std::string& faults = "") {
    logs.write("keys.txt", keys);
    std::remove(logs.file("screen.log").c_str());
    if (nobody) {
        chmod(logs.path().c_str(), 0777);
        chmod(logs.file("keys.txt").c_str(), 0644);
    }
    std::string exe =
        std::string(TARN_BUILD_DIR) + (faults.empty() ? "/" : "/tests/faulty/") + prog;
    pid_t pid = fork();
    if (pid == 0) {
        if (nobody && geteuid() == 0) {
            if (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0) _exit(125);
        }
        if (chdir(cwd.c_str()) != 0) _exit(126);
        setenv("TARN_KEYS", logs.file("keys.txt").c_str(), 1);
        setenv("TARN_SCREENLOG", logs.file("screen.log").c_str(), 1);
        unsetenv("TARN_SCREENLOG_ATTRS");
        unsetenv("TARN_PRINTER");
        if (!faults.empty()) setenv("TARN_FAULTS", faults.c_str(), 1);
        if (!std::freopen(logs.file("stderr.txt").c_str(), "w", stderr)) _exit(124);
        execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    plain_run res;
    res.status = wait_program(pid, prog);
    res.screens = logs.read("screen.log");
    return res;
}

struct hostile_case {
    const char* what;
    std::string content;
    // What each program must show, or report: a text on some screen, and a
    // text the report gains (nullptr: the file is refused and the report
    // file stays as it was).
    const char* onevar_shown;
    const char* onevar_report;
    const char* rtable_shown;
    const char* rtable_report;
    const char* linfit_shown;
    const char* linfit_report;
};

const char* const input_error = "INPUT DATA ERROR";
const char* const too_many = " no more than 200 variables.";

std::vector<hostile_case> raw_cases() {
    return {
        {"an empty file", "", input_error, nullptr, input_error, nullptr, input_error, nullptr},
        {"a header only", "Only a header\n", input_error, nullptr, input_error, nullptr,
         input_error, nullptr},
        {"binary garbage", garbage(), input_error, nullptr, input_error, nullptr, input_error,
         nullptr},
        {"2147483647 variables in the counts line", "Many\n2 2147483647 R\nA B\n1 2\n", too_many,
         nullptr, too_many, nullptr, too_many, nullptr},
        {"10^6 variables", million_names(), too_many, nullptr, too_many, nullptr, too_many,
         nullptr},
        // The counts line's number of cases is informational: the four
        // records are what counts.
        {"2147483647 cases in the counts line", "Many cases\n2147483647 2 R -9\nA B\n" + four_cases,
         "2147483647 cases", "N = 4 ", "2147483647 cases", "N =     4", "2147483647 cases",
         "REDUNDANCY"},
        // A name is kept to its first 15 characters.
        {"a name of 100,000 characters",
         "Long name\n4 2 R\n" + std::string(100000, 'N') + " B\n" + four_cases,
         "Variable Name = NNNNNNNNNNNNNNN ", "Variable Name = NNNNNNNNNNNNNNN ",
         "SUMMARY STATISTICS", "NNNNNNNNNNNNNNN", "REDUNDANCY", "NNNNNNNNNNNNNNN "},
        {"a NaN token", "Not a number\n4 2 R\nA B\n1 2\n2 nan\n3 5\n4 9\n", input_error, nullptr,
         input_error, nullptr, input_error, nullptr},
        {"an inf token", "Infinite\n4 2 R\nA B\n1 2\n2 inf\n3 5\n4 9\n", input_error, nullptr,
         input_error, nullptr, input_error, nullptr},
        {"a 1e400 token", "Too large\n4 2 R\nA B\n1 2\n2 1e400\n3 5\n4 9\n", input_error, nullptr,
         input_error, nullptr, input_error, nullptr},
        // BIG = 1e200 .. 4e200 and TINY = 4e-200 .. 1e-200 lie on a line
        // of slope -1e400: r = -1, a perfect fit. The sums of powers of BIG
        // overflow a double and say so.
        {"values near 1e200 and 1e-200",
         "Huge and tiny\n4 2 R\nBIG TINY\n1e200 4e-200\n2e200 3e-200\n3e200 2e-200\n4e200 "
         "1e-200\n",
         "Sum X^2 = overflow", "Sum X^2 = overflow", "SUMMARY STATISTICS", "TINY =   -1.00000",
         "REDUNDANCY", "perfect"},
        // A fifth case cut short is dropped.
        {"a file that ends inside a record", "Cut\n5 2 R\nA B\n" + four_cases + "5", "N = 4 ",
         "N = 4 ", "SUMMARY STATISTICS", "N =     4", "REDUNDANCY", "REDUNDANCY"},
        // Without an LF the whole file is one header line, and no counts
        // line follows it.
        {"CR-only line ends", "CR only\r4 2 R\rA B\r1 2\r2 4\r3 5\r4 9\r", input_error, nullptr,
         input_error, nullptr, input_error, nullptr},
    };
}

struct program_expectation {
    const char* prog;
    const char* shown;
    const char* report;
};

}  // namespace

// Each hostile raw data file, given to each program.
TEST(hostile, raw_data_files) {
    for (const auto& c : raw_cases()) {
        const program_expectation progs[] = {{"onevar", c.onevar_shown, c.onevar_report},
                                             {"rtable", c.rtable_shown, c.rtable_report},
                                             {"linfit", c.linfit_shown, c.linfit_report}};
        for (const auto& p : progs) {
            SCOPED_TRACE(std::string(p.prog) + ", " + c.what);
            tempdir dir;
            dir.write("tarn.sys", "1 1\n");
            dir.write("d.raw", c.content);
            dir.write("printer.wrk", earlier);
            run_result r = run_program(p.prog, dir, keys_for(p.prog, "d.raw"));
            EXPECT_EQ(r.status, 0) << r.err;
            std::string screens = all_screens(r);
            EXPECT_NE(screens.find(p.shown), std::string::npos) << "not shown: " << p.shown;
            EXPECT_EQ(dir.read("d.raw"), c.content) << "the data file changed";
            std::string report = dir.read("printer.wrk");
            ASSERT_EQ(report.substr(0, earlier.size()), earlier) << "the earlier report is gone";
            if (p.report) {
                EXPECT_NE(report.find(p.report), std::string::npos)
                    << "report lacks " << p.report << ":\n"
                    << report;
            } else {
                EXPECT_EQ(report, earlier) << "a refused file added to the report";
            }
            EXPECT_FALSE(shows_nonfinite(report)) << report;
            EXPECT_FALSE(shows_nonfinite(screens));
            EXPECT_EQ(files_in(dir), (std::set<std::string>{"d.raw", "printer.wrk"}));
        }
    }
}

namespace {

std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The names in PATH.
std::set<std::string> names_in(const std::string& path) {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(path)) out.insert(e.path().filename().string());
    return out;
}

struct place_case {
    const char* what;
    // What each program shows, and the exit status it ends with (1 after
    // its fatal screen).
    const char* onevar_shown;
    int onevar_status;
    const char* rtable_shown;
    int rtable_status;
    const char* linfit_shown;
    int linfit_status;
};

}  // namespace

// The places a program meets: the input named is a directory, the input
// cannot be read, the current directory cannot be written, the disk is
// full. Each for each program; the data and the report file keep what they
// held, and no file is left beside them.
TEST(hostile, places) {
    const std::string data = "Four\n4 2 R\nA B\n" + four_cases;
    const char* const report_fatal = "Can't open the PRINTER.WRK file";
    const char* const work_failed = "The work file shown below could not";
    const place_case cases[] = {
        {"a directory", "not exist. Please provide a new", 0, "not exist. Please provide a new", 0,
         "not exist. Please provide a new", 0},
        {"a file without read permission", "not be found on the", 0, "not be found on the", 0,
         "not be found on the", 0},
        {"an unwritable current directory", report_fatal, 1, report_fatal, 1, work_failed, 0},
        // The same two through the stand-in for the platform's calls, which
        // refuses them whoever runs the test (the superuser reads and
        // writes anything, and the user nobody may not reach the build).
        {"a file the stand-in will not read", "not be found on the", 0, "not be found on the", 0,
         "not be found on the", 0},
        {"a directory the stand-in will not write", report_fatal, 1, report_fatal, 1, work_failed,
         0},
        // A full disk is found at the first page of the report; a disk that
        // fills later, when the whole report is added to printer.wrk.
        {"a full disk", "Can't write the PRINTER.WRK file", 1, "Can't write the PRINTER.WRK file",
         1, work_failed, 0},
        // The disk fills while the program runs: small new files still fit
        // (LINFIT's corr.wrk), the report file cannot grow.
        {"a disk that fills during the run", "Can't close the PRINTER.WRK file", 1,
         "Can't close the PRINTER.WRK file", 1, "Can't close the PRINTER.WRK file", 1},
    };
    for (const auto& c : cases) {
        const program_expectation progs[] = {{"onevar", c.onevar_shown, nullptr},
                                             {"rtable", c.rtable_shown, nullptr},
                                             {"linfit", c.linfit_shown, nullptr}};
        const int statuses[] = {c.onevar_status, c.rtable_status, c.linfit_status};
        for (int i = 0; i < 3; ++i) {
            const auto& p = progs[i];
            SCOPED_TRACE(std::string(p.prog) + ", " + c.what);
            tempdir dir, logs;
            const bool full = std::string(c.what) == "a full disk";
            const bool filling = std::string(c.what) == "a disk that fills during the run";
            // The disk's faults come from the stand-in for the platform's
            // calls: no write takes a byte, or none to the report file; or
            // it refuses to read the data, or to write anything.
            const std::string what = c.what;
            std::string faults;
            if (full) faults = "write=0";
            if (filling) faults = "name=printer.wrk write=0";
            if (what == "a file the stand-in will not read") faults = "name=d.raw noread";
            if (what == "a directory the stand-in will not write") faults = "nowrite";
            const std::string cwd = dir.path();
            auto put = [&](const std::string& name, const std::string& text) {
                std::ofstream(cwd + "/" + name, std::ios::binary) << text;
            };
            const std::string before = earlier;
            put("tarn.sys", "1 1\n");
            put("printer.wrk", before);
            std::string input = "d.raw";
            bool nobody = false;
            std::set<std::string> expect = {"tarn.sys", "printer.wrk", "d.raw"};
            if (std::string(c.what) == "a directory") {
                input = "adir";
                fs::create_directory(cwd + "/adir");
                expect = {"tarn.sys", "printer.wrk", "adir"};
            } else {
                put("d.raw", data);
            }
            if (std::string(c.what) == "a file without read permission") {
                chmod(dir.path().c_str(), 0755);
                chmod(dir.file("d.raw").c_str(), 0);
                nobody = true;
            }
            if (std::string(c.what) == "an unwritable current directory") {
                // Neither a new file nor the report file can be written.
                chmod(dir.file("printer.wrk").c_str(), 0444);
                chmod(dir.path().c_str(), 0555);
                nobody = true;
            }
            plain_run r =
                run_in(p.prog, cwd, logs, keys_for(p.prog, input), nobody, faults);
            chmod(dir.path().c_str(), 0700);
            if (nobody && geteuid() == 0 && r.status == 127 && r.screens.empty()) {
                // The user nobody cannot reach the built program on this
                // machine (a build folder below a private directory).
                std::printf("%s, %s: not run, nobody cannot start %s\n", p.prog, c.what,
                            TARN_BUILD_DIR);
                continue;
            }
            EXPECT_EQ(r.status, statuses[i]);
            EXPECT_NE(r.screens.find(p.shown), std::string::npos) << "not shown: " << p.shown;
            if (input == "d.raw") {
                chmod((cwd + "/d.raw").c_str(), 0600);
                EXPECT_EQ(read_file(cwd + "/d.raw"), data) << "the data file changed";
            }
            EXPECT_EQ(read_file(cwd + "/printer.wrk"), before) << "the report file changed";
            EXPECT_EQ(names_in(cwd), expect);
        }
    }
}

namespace {

// A summary data file as RTABLE lays it out, of the given fields.
std::string summary_file(const std::string& counts, const std::vector<std::string>& groups) {
    std::string s = "Summary\r\n\r\n" + counts + "\r\n\r\n";
    for (size_t i = 0; i < groups.size(); ++i)
        s += groups[i] + (i + 1 < groups.size() ? " \r\n\r\n" : " ");
    return s;
}

const std::string sum_names = "Y X1 X2", sum_means = "3.0 3.0 3.0", sum_sds = "1.5 1.5 1.5";

}  // namespace

// Summary data files that are damaged or hold no correlation matrix, given
// to LINFIT: each is refused with a message naming what is wrong (a matrix
// that is not positive definite ends the program after the singular matrix
// screens, as a singular one does), no work file remains and the report
// file keeps what it held.
TEST(hostile, summary_data_files) {
    struct sum_case {
        const char* what;
        std::string content;
        const char* shown;
    };
    const sum_case cases[] = {
        {"an empty file", "", input_error},
        {"a raw data file", "Raw\n2 2 R\nA B\n1 2\n3 4\n", " You have read an improper "},
        {"52 variables", summary_file("5 52 S", {"A"}), " no more than  51 variables. "},
        {"a correlation above 1",
         summary_file("5 3 S", {sum_names, sum_means, sum_sds, "1 1.5 0.3 1 0.8 1"}),
         "An error has occurred in reading correlation # 1"},
        {"a correlation below -1",
         summary_file("5 3 S", {sum_names, sum_means, sum_sds, "1 0.5 0.3 1 -1.0001 1"}),
         "An error has occurred in reading correlation # 4"},
        {"a diagonal of 2",
         summary_file("5 3 S", {sum_names, sum_means, sum_sds, "1 0.5 0.3 2 0.8 1"}),
         "An error has occurred in reading correlation # 3"},
        {"a negative standard deviation",
         summary_file("5 3 S", {sum_names, sum_means, "1.5 -1.5 1.5", "1 0.5 0.3 1 0.2 1"}),
         "An error has occurred in reading standard deviation # 1"},
        {"a NaN mean",
         summary_file("5 3 S", {sum_names, "3.0 nan 3.0", sum_sds, "1 0.5 0.3 1 0.2 1"}),
         "An error has occurred in reading arithmetic mean # 1"},
        // X1 X2 X3 with r12 = r13 = 0.9 and r23 = -0.9: each r within
        // -1..1, but det = 1 - 3(0.81) - 2(0.729) < 0.
        {"a matrix that is not positive definite",
         summary_file("20 4 S", {"Y X1 X2 X3", "3 3 3 3", "1.5 1.5 1.5 1.5",
                                 "1 0.5 0.5 0.5 1 0.9 0.9 1 -0.9 1"}),
         "SINGULAR MATRIX"},
        {"cut short in the names", summary_file("5 3 S", {"Y X1"}),
         "An error has occurred in reading variable name # 2"},
        {"cut short in the means", summary_file("5 3 S", {sum_names, "3.0 3.0"}),
         "An error has occurred in reading arithmetic mean # 2"},
        {"cut short in the standard deviations",
         summary_file("5 3 S", {sum_names, sum_means, "1.5"}),
         "An error has occurred in reading standard deviation # 1"},
        {"cut short in the correlations",
         summary_file("5 3 S", {sum_names, sum_means, sum_sds, "1 0.5 0.3 1 0.2"}),
         "An error has occurred in reading correlation # 5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tempdir dir;
        dir.write("tarn.sys", "1 1\n");
        dir.write("s.sum", c.content);
        dir.write("printer.wrk", earlier);
        run_result r = run_program("linfit", dir,
                                   "b " + quoted("s.sum") + " <Enter> <Space> y n n n" +
                                       repeat(" <Space>", 30) + repeat(" <F10>", 10));
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_NE(all_screens(r).find(c.shown), std::string::npos) << "not shown: " << c.shown;
        EXPECT_EQ(dir.read("s.sum"), c.content);
        EXPECT_EQ(dir.read("printer.wrk"), earlier);
        EXPECT_EQ(files_in(dir), (std::set<std::string>{"s.sum", "printer.wrk"}));
    }
}

namespace {

// One step of a run in a pseudo-terminal: wait until the screen log shows
// WAIT_FOR on a screen after the previous step's (the program is then
// waiting for a key there), do ACTION, type KEYS. With ADVANCE, each screen
// before that one gets the keys ADVANCE.
struct pty_step {
    const char* wait_for;
    std::function<void()> action;
    std::string keys;
    std::string advance = "";
};

const std::string f10 = "\033[21~";

struct pty_result {
    int status = -1;
    std::string screens;
    bool timed_out = false;
};

// Runs build/PROG in DIR on an 80x25 pseudo-terminal and takes it through
// STEPS; then waits for it to end (at most 20 seconds in all).
pty_result run_steps(const std::string& prog, const tempdir& dir, const tempdir& logs,
                     const std::vector<pty_step>& steps) {
    pty_result res;
    struct winsize ws = {};
    ws.ws_col = 80;
    ws.ws_row = 25;
    int master = -1;
    const std::string log = logs.file("screen.log");
    std::remove(log.c_str());
    std::string exe = std::string(TARN_BUILD_DIR) + "/" + prog;
    pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
    if (pid == 0) {
        if (chdir(dir.path().c_str()) != 0) _exit(126);
        setenv("TERM", "xterm-256color", 1);
        unsetenv("TARN_KEYS");
        unsetenv("TARN_PRINTER");
        setenv("TARN_SCREENLOG", log.c_str(), 1);
        execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    auto start = std::chrono::steady_clock::now();
    size_t from = 0;  // where in the log the next step looks
    size_t step = 0;
    int status = 0;
    for (;;) {
        struct pollfd p = {master, POLLIN, 0};
        if (poll(&p, 1, 20) > 0) {
            char buf[4096];
            if (read(master, buf, sizeof buf) <= 0) {
                // The program has closed the terminal.
            }
        }
        if (waitpid(pid, &status, WNOHANG) == pid) break;
        if (step < steps.size()) {
            std::string text = logs.read("screen.log");
            // The next screen after FROM, complete with the 25 rows after
            // its title.
            size_t title = text.find("=== screen", from);
            size_t end = title;
            for (int rows = 0; end != std::string::npos && rows < 26; ++rows)
                end = text.find('\n', end + 1);
            if (end != std::string::npos) {
                ++end;
                const pty_step& st = steps[step];
                bool here = text.substr(title, end - title).find(st.wait_for) != std::string::npos;
                const std::string* k = nullptr;
                if (here) {
                    if (st.action) st.action();
                    k = &st.keys;
                    ++step;
                } else if (!st.advance.empty()) {
                    k = &st.advance;
                }
                if (k && write(master, k->data(), k->size()) != static_cast<ssize_t>(k->size()))
                    ADD_FAILURE() << "keys not written";
                from = end;
            }
        }
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(20)) {
            ADD_FAILURE() << prog << " stopped at step " << step;
            res.timed_out = true;
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
    }
    close(master);
    res.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    res.screens = logs.read("screen.log");
    return res;
}

}  // namespace

// LINFIT's work files changed behind its back between two steps, in a real
// terminal (where the program waits for each key): corr.wrk removed or
// damaged while the ordered-sets question waits, bcoeff.wrk removed or
// damaged while the residual question waits. Each is told on the screen;
// no work file remains; the report keeps what it held before the run and
// gains no analysis of a matrix that was not the data's.
TEST(hostile, work_files_changed_between_steps) {
    struct work_case {
        const char* what;
        const char* file;      // the work file changed
        const char* contents;  // what it is made to hold, or nullptr: removed
        const char* shown;
        int status;
    };
    const work_case cases[] = {
        {"corr.wrk removed", "corr.wrk", nullptr, "Can't read the work file corr.wrk", 1},
        {"corr.wrk damaged", "corr.wrk", "5 3 Y X1 X2 3.0 3.0 ",
         "Can't read the work file corr.wrk", 1},
        {"corr.wrk of more variables than were chosen", "corr.wrk", "5 9 A B C D E F G H I 1 2",
         "Can't read the work file corr.wrk", 1},
        {"bcoeff.wrk removed", "bcoeff.wrk", nullptr, "could not be read back from the", 0},
        {"bcoeff.wrk damaged", "bcoeff.wrk", "1.5 x ", "could not be read back from the", 0},
        {"bcoeff.wrk of NaNs", "bcoeff.wrk", "nan nan nan ", "could not be read back from the", 0},
    };
    const std::string data = read_fixture("linfit_example.raw");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tempdir dir, logs;
        dir.write("tarn.sys", "1 1\n");
        dir.write("ex.raw", data);
        dir.write("printer.wrk", earlier);
        const bool corr = std::string(c.file) == "corr.wrk";
        auto change = [&] {
            std::string file = work_file(dir, c.file);
            ASSERT_NE(file, "") << c.file << " is not there to change";
            if (c.contents)
                dir.write(file, c.contents);
            else
                std::remove(dir.file(file).c_str());
        };
        // Raw data input, the file, no deletion, no reordering, no more files.
        std::vector<pty_step> steps = {
            {" B  Summary Data Input", nullptr, "a"},
            {"Enter the name of your INPUT file", nullptr, "ex.raw\r"},
            {"Insert your data storage diskette", nullptr, " "},
            {"Is that the file you want?", nullptr, "ynnn"},
        };
        if (corr) {
            steps.push_back({"group your ordered", change, "n"});
            steps.push_back({"A FATAL ERROR", nullptr, " "});
        } else {
            steps.push_back({"group your ordered", nullptr, "n"});
            steps.push_back({"values of Y and the residuals?", change, "y", " "});
            steps.push_back({"could not be read back", nullptr, " "});
            steps.push_back({" B  Summary Data Input", nullptr, f10});
        }
        pty_result r = run_steps("linfit", dir, logs, steps);
        EXPECT_EQ(r.status, c.status);
        EXPECT_NE(r.screens.find(c.shown), std::string::npos) << "not shown: " << c.shown;
        EXPECT_TRUE(no_work_left(dir));
        EXPECT_EQ(dir.read("ex.raw"), data);
        std::string report = dir.read("printer.wrk");
        EXPECT_EQ(report.substr(0, earlier.size()), earlier);
        if (corr) {
            EXPECT_EQ(report.find("REDUNDANCY"), std::string::npos) << report;
        }
    }
}

// Residuals of a file whose values put an estimate beyond the range of a
// double: the regression of the worked example (b = 1.16667, 1.55556,
// -0.94444) on a case with X1 = 1.7e308 overflows Y' = b0 + b1 X1 + b2 X2.
// That case is left out of the residual file, which holds only numbers,
// and the closing window says so; the other two cases are written.
TEST(hostile, residuals_beyond_a_double) {
    tempdir dir;
    dir.write("tarn.sys", "1 1\n");
    dir.write("ex.raw", read_fixture("linfit_example.raw"));
    const std::string big = "Big\n3 3 R -9\nY X1 X2\n1 2 3\n2 1.7e308 1\n3 4 5\n";
    dir.write("big.raw", big);
    // The regression: no deletion, no reordering, no more files, no sets,
    // six pages; then the residuals of every case of big.raw.
    run_result r = run_program(
        "linfit", dir,
        "a \"ex.raw\" <Enter> <Space> y n n n n" + repeat(" <Space>", 6) +
            " y 100 <Enter> \"big.raw\" <Enter> <Space> y \"out.raw\" <Enter> n <Space> <F10>");
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.find(" 1 case too large to compute left out."), nullptr);
    std::string out = dir.read("out.raw");
    EXPECT_FALSE(shows_nonfinite(out)) << out;
    EXPECT_NE(out.find("\n1.000000      1.444444      -0.444444"), std::string::npos) << out;
    EXPECT_NE(out.find("\n3.000000      2.666667      0.333333"), std::string::npos) << out;
    EXPECT_EQ(out.find("\n2.000000"), std::string::npos) << out;
    EXPECT_EQ(dir.read("big.raw"), big);
}

// Two LINFIT runs in one folder: run A, in a terminal, waits at its
// residual question while run B (a key script) goes through a regression of
// other data and writes its residuals to a file named bcoeff.wrk. A's
// residual file is then the one A alone writes, from its own coefficients;
// the user's corr.wrk and B's bcoeff.wrk are kept, and no work file of
// either run remains.
TEST(hostile, two_linfit_runs_in_one_folder) {
    const std::string data = read_fixture("linfit_example.raw");
    const std::string other =
        "Other\n5 3 R -9\nY X1 X2\n10 1 0\n-4 2 7\n30 3 1\n2 9 4\n11 4 4\n";
    const std::string mine = "the user's own corr.wrk\n";
    auto keys = [](const std::string& in, const std::string& out) {
        return "a " + quoted(in) + " <Enter> <Space> y n n n n" + repeat(" <Space>", 6) +
               " y 100 <Enter> " + quoted(in) + " <Enter> <Space> y " + quoted(out) +
               " <Enter> n <Space> <F10>";
    };
    tempdir alone;
    alone.write("tarn.sys", "1 1\n");
    alone.write("ex.raw", data);
    ASSERT_EQ(run_program("linfit", alone, keys("ex.raw", "a.raw")).status, 0);
    const std::string expected = alone.read("a.raw");
    ASSERT_NE(expected, "");

    tempdir dir, logs;
    dir.write("tarn.sys", "1 1\n");
    dir.write("ex.raw", data);
    dir.write("other.raw", other);
    dir.write("corr.wrk", mine);
    int b_status = -1;
    auto run_b = [&] { b_status = run_program("linfit", dir, keys("other.raw", "bcoeff.wrk")).status; };
    std::vector<pty_step> steps = {
        {" B  Summary Data Input", nullptr, "a"},
        {"Enter the name of your INPUT file", nullptr, "ex.raw\r"},
        {"Insert your data storage diskette", nullptr, " "},
        {"Is that the file you want?", nullptr, "ynnn"},
        {"group your ordered", nullptr, "n"},
        {"values of Y and the residuals?", run_b, "y", " "},
        {"computing and plotting residuals?", nullptr, "100\r"},
        {"Enter the name of your INPUT file", nullptr, "ex.raw\r"},
        {"Insert your data storage diskette", nullptr, " "},
        {"Is that the file you want?", nullptr, "y"},
        {"Enter the name of your OUTPUT file", nullptr, "a.raw\r"},
        {"End of file has been reached.", nullptr, "n"},
        {" Your residuals have been written to the ", nullptr, " "},
        {" B  Summary Data Input", nullptr, f10},
    };
    pty_result r = run_steps("linfit", dir, logs, steps);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(b_status, 0);
    EXPECT_EQ(dir.read("a.raw"), expected);
    EXPECT_NE(dir.read("bcoeff.wrk").find("RESIDUAL ANALYSIS FOR MULTIPLE REGRESSION"),
              std::string::npos);
    EXPECT_EQ(dir.read("corr.wrk"), mine);
    std::set<std::string> left;
    for (const auto& e : fs::directory_iterator(dir.path())) left.insert(e.path().filename());
    const std::set<std::string> files = {"tarn.sys", "ex.raw",      "other.raw", "corr.wrk",
                                         "a.raw",    "bcoeff.wrk", "printer.wrk", "keys.txt", "stderr.txt",
                                         "screen.log"};
    EXPECT_EQ(left, files);
}

#if defined(__SANITIZE_ADDRESS__)
#define TARN_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TARN_ASAN 1
#endif
#endif

// ONEVAR, RTABLE and LINFIT with little memory (an address-space limit, as
// ulimit -v sets it) on one thread and on 200 over a file of 40000 cases
// read in pieces. Whatever the limit, no program aborts, a file that reads
// is never said to be unreadable, and a report written is the whole report
// of a run without the limit: the pass runs on the threads it could have,
// or the program says that memory is short. With some room to spare, every
// run gives the whole report. (ONEVAR used to end with std::bad_alloc, and
// to call the file unreadable when its blocks found no memory.) The limits
// are set from the least one under which the program starts at all.
TEST(hostile, short_memory_at_1_and_200_threads) {
#ifdef TARN_ASAN
    GTEST_SKIP() << "the sanitizers' own memory does not fit an address-space limit";
#else
    std::string data = "Wide\n40000 6 R -9\nA B C D E F\n";
    std::mt19937 gen(7);
    std::uniform_int_distribution<int> value(-9999, 9999);
    for (int i = 0; i < 40000; ++i) {
        for (int j = 0; j < 6; ++j) data += std::to_string(value(gen)) + (j < 5 ? " " : "\n");
    }
    for (const char* prog : {"onevar", "rtable", "linfit"}) {
        // The least limit, to 64 KiB, under which the program starts and ends.
        long low = 1 << 20, high = 256L << 20;
        {
            tempdir dir;
            dir.write("tarn.sys", "1 1\n");
            ASSERT_EQ(run_program_limited(prog, dir, "<F10>", {}, high).status, 0) << prog;
            while (high - low > (64 << 10)) {
                const long mid = (low + high) / 2;
                (run_program_limited(prog, dir, "<F10>", {}, mid).status == 0 ? high : low) = mid;
            }
        }
        tempdir plain;
        plain.write("tarn.sys", "1 1\n");
        plain.write("d.raw", data);
        ASSERT_EQ(run_program(prog, plain, keys_for(prog, "d.raw")).status, 0) << prog;
        const std::string whole = plain.read("printer.wrk");
        ASSERT_NE(whole, "") << prog;
        for (long extra : {0L, 256L << 10, 1L << 20, 2L << 20, 4L << 20, 8L << 20, 32L << 20}) {
            for (int threads : {1, 200}) {
                SCOPED_TRACE(std::string(prog) + ", " + std::to_string(threads) +
                             " threads, " + std::to_string((high + extra) >> 10) + " KiB");
                tempdir dir;
                dir.write("tarn.sys", "1 1\n");
                dir.write("d.raw", data);
                run_result r = run_program_limited(prog, dir, keys_for(prog, "d.raw"),
                                                   {"TARN_THREADS=" + std::to_string(threads)},
                                                   high + extra);
                EXPECT_TRUE(r.status == 0 || r.status == 3) << r.status << ": " << r.err;
                EXPECT_EQ(r.err.find("terminate"), std::string::npos) << r.err;
                EXPECT_EQ(r.find("could not be read"), nullptr);
                EXPECT_EQ(r.find("INPUT DATA ERROR"), nullptr);
                const std::string report = dir.read("printer.wrk");
                if (extra == (32L << 20)) {
                    EXPECT_EQ(report, whole);
                } else if (report != whole) {
                    EXPECT_EQ(report.find("SUMMARY STATISTICS"), std::string::npos) << report;
                }
                EXPECT_EQ(dir.read("d.raw"), data);
            }
        }
    }
#endif
}

namespace {

// A file of VARS variables and CASES cases for ONEVAR, its values drawn
// from SEED: each report of it is its own.
std::string wide_file(int vars, int cases, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_int_distribution<int> value(-999, 999);
    std::string s = "Wide " + std::to_string(seed) + "\n" + std::to_string(cases) + " " +
                    std::to_string(vars) + " R -9999\n";
    for (int j = 0; j < vars; ++j) s += "V" + std::to_string(j) + (j + 1 < vars ? " " : "\n");
    for (int i = 0; i < cases; ++i)
        for (int j = 0; j < vars; ++j) s += std::to_string(value(gen)) + (j + 1 < vars ? " " : "\n");
    return s;
}

// The report of PROG (ONEVAR unless given) of FILE as a run alone appends
// it.
std::string onevar_report(const std::string& file, const std::string& prog = "onevar") {
    tempdir alone;
    alone.write("tarn.sys", "1 1\n");
    alone.write("d.raw", file);
    EXPECT_EQ(run_program(prog, alone, keys_for(prog, "d.raw")).status, 0);
    return alone.read("printer.wrk");
}

}  // namespace

// The report of a run goes to printer.wrk whole, once the user has seen it:
// run A, in a terminal, waits at its third page while run B writes its
// whole report, and four more runs then append theirs all at once. Each
// report stands whole in printer.wrk after what it held before, never cut
// by another (they used to mix line by line), and no private file remains.
TEST(hostile, reports_side_by_side_stay_whole) {
    const int vars = 12;
    std::vector<std::string> files, reports;
    for (unsigned seed = 1; seed <= 6; ++seed) {
        files.push_back(wide_file(vars, 300, seed));
        reports.push_back(onevar_report(files.back()));
    }
    tempdir dir, logs;
    dir.write("tarn.sys", "1 1\n");
    dir.write("printer.wrk", earlier);
    for (size_t i = 0; i < files.size(); ++i) dir.write("d" + std::to_string(i) + ".raw", files[i]);
    auto others = [&] {
        ASSERT_EQ(run_program("onevar", dir, keys_for("onevar", "d1.raw")).status, 0);
        std::vector<pid_t> pids;
        for (int i = 2; i < 6; ++i) {
            pid_t pid = fork();
            if (pid == 0) {
                const std::string k = dir.file("keys" + std::to_string(i));
                std::ofstream(k) << keys_for("onevar", "d" + std::to_string(i) + ".raw");
                if (chdir(dir.path().c_str()) != 0) _exit(126);
                setenv("TARN_KEYS", k.c_str(), 1);
                unsetenv("TARN_SCREENLOG");
                unsetenv("TARN_PRINTER");
                const std::string exe = std::string(TARN_BUILD_DIR) + "/onevar";
                execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
                _exit(127);
            }
            pids.push_back(pid);
        }
        for (pid_t pid : pids) EXPECT_EQ(wait_program(pid, "onevar"), 0);
    };
    std::vector<pty_step> steps = {
        {"harmonic means?", nullptr, "n"},
        {"Enter the name of your INPUT file", nullptr, "d0.raw\r"},
        {"Insert your data storage diskette", nullptr, " "},
        {"Is that the file you want?", nullptr, "y"},
        {"all of your variables?", nullptr, "y"},
        {"End of file has been reached.", nullptr, "n"},
        {"(3) Variable Name = V2", others, std::string(vars - 2, ' '), " "},
        {"harmonic means?", nullptr, f10},
    };
    pty_result r = run_steps("onevar", dir, logs, steps);
    EXPECT_EQ(r.status, 0);
    std::string all = dir.read("printer.wrk");
    ASSERT_EQ(all.substr(0, earlier.size()), earlier);
    all.erase(0, earlier.size());
    // B's report, then the four in some order, then A's.
    size_t at = 0;
    std::vector<int> order;
    while (at < all.size()) {
        int found = -1;
        for (size_t i = 0; i < reports.size(); ++i)
            if (all.compare(at, reports[i].size(), reports[i]) == 0) found = static_cast<int>(i);
        ASSERT_NE(found, -1) << "no whole report at byte " << at << ":\n" << all.substr(at, 400);
        order.push_back(found);
        at += reports[static_cast<size_t>(found)].size();
    }
    ASSERT_EQ(order.size(), 6u);
    EXPECT_EQ(order.front(), 1);
    EXPECT_EQ(order.back(), 0);
    EXPECT_EQ(std::set<int>(order.begin(), order.end()).size(), 6u);
    for (const auto& e : fs::directory_iterator(dir.path())) {
        const std::string f = e.path().filename().string();
        EXPECT_TRUE(f == "tarn.sys" || f == "printer.wrk" || f.rfind("d", 0) == 0 ||
                    f.rfind("keys", 0) == 0 || f == "screen.log" || f == "stderr.txt")
            << "left behind: " << f;
    }
}

// A report that does not fit: when the private file of the report takes
// only a third of it (the stand-in for the platform's calls makes its
// writes fail beyond that), the fatal screen comes at the page where the
// write failed, not after every page; when printer.wrk takes only half of
// it, the append that fails is cut back. Either way printer.wrk keeps what
// it held (it used to keep half a report cut mid-line) and no private file
// remains.
TEST(hostile, report_that_does_not_fit_leaves_printer_wrk_as_it_was) {
    const int vars = 20;
    const std::string file = wide_file(vars, 50, 9);
    // The last page of each program's report: ONEVAR's last variable,
    // RTABLE's correlations of its last variable (written as text, not
    // copied from the screen).
    const std::pair<const char*, std::string> progs[] = {
        {"onevar", "(" + std::to_string(vars) + ") Variable Name"},
        {"rtable", "Var(" + std::to_string(vars - 1) + ") = V" + std::to_string(vars - 1) + " "}};
    for (const auto& [prog, last] : progs) {
        const std::string report = onevar_report(file, prog);
        struct fit_case {
            const char* what;
            std::string faults;
            const char* shown;
            bool at_once;  // the fatal screen before the last page
        };
        const fit_case cases[] = {
            {"the report does not fit", "name=.tmp write=" + std::to_string(report.size() / 3),
             "Can't write the PRINTER.WRK file", true},
            {"printer.wrk cannot grow by it",
             "name=printer.wrk write=" + std::to_string(report.size() / 2),
             "Can't close the PRINTER.WRK file", false},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(prog) + ": " + c.what);
            tempdir dir, logs;
            dir.write("tarn.sys", "1 1\n");
            dir.write("printer.wrk", earlier);
            dir.write("d.raw", file);
            plain_run r = run_in(prog, dir.path(), logs, keys_for(prog, "d.raw"), false, c.faults);
            EXPECT_EQ(r.status, 1);
            EXPECT_NE(r.screens.find(c.shown), std::string::npos);
            EXPECT_EQ(r.screens.find(last) == std::string::npos, c.at_once);
            EXPECT_EQ(dir.read("printer.wrk"), earlier);
            EXPECT_EQ(names_in(dir.path()),
                      (std::set<std::string>{"tarn.sys", "printer.wrk", "d.raw"}));
        }
    }
}

// A run ended at its third page by SIGTERM, SIGHUP or Ctrl-C, with
// printer.wrk a symbolic link into another folder: what was shown, up to
// that page, is added to the file the link leads to, after what it held;
// the private file of the report, beside that file while the run is at the
// page, is gone after it, and the link is still a link.
TEST(hostile, a_run_ended_at_a_page_adds_what_was_shown) {
    const int vars = 8;
    const std::string file = wide_file(vars, 40, 3);
    const std::string report = onevar_report(file);
    const size_t page4 = report.find("(4) Variable Name");
    ASSERT_NE(page4, std::string::npos);
    struct end_case {
        const char* what;
        int sig;  // or 0: Ctrl-C typed
        int status;
    };
    const end_case cases[] = {{"SIGTERM", SIGTERM, 128 + SIGTERM},
                              {"SIGHUP", SIGHUP, 128 + SIGHUP},
                              {"Ctrl-C", 0, 130}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tempdir dir, store, logs;
        dir.write("tarn.sys", "1 1\n");
        dir.write("d.raw", file);
        store.write("real.wrk", earlier);
        ASSERT_EQ(symlink(store.file("real.wrk").c_str(), dir.file("printer.wrk").c_str()), 0);
        bool seen = false;
        auto end = [&] {
            for (const auto& e : fs::directory_iterator(store.path())) {
                const std::string f = e.path().filename().string();
                if (f.rfind(".printer.wrk.", 0) != 0) continue;
                seen = true;
                if (c.sig) kill(std::stoi(f.substr(13)), c.sig);
            }
        };
        std::vector<pty_step> steps = {
            {"harmonic means?", nullptr, "n"},
            {"Enter the name of your INPUT file", nullptr, "d.raw\r"},
            {"Insert your data storage diskette", nullptr, " "},
            {"Is that the file you want?", nullptr, "y"},
            {"all of your variables?", nullptr, "y"},
            {"End of file has been reached.", nullptr, "n"},
            {"(3) Variable Name = V2", end, c.sig ? "" : "\003", " "},
        };
        pty_result r = run_steps("onevar", dir, logs, steps);
        EXPECT_TRUE(seen) << "no private file beside the report file";
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(store.read("real.wrk"), earlier + report.substr(0, page4));
        EXPECT_TRUE(fs::is_symlink(dir.file("printer.wrk")));
        EXPECT_EQ(names_in(store.path()), std::set<std::string>{"real.wrk"});
        EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"tarn.sys", "d.raw", "printer.wrk"}));
    }
}

// LINFIT ended by SIGTERM at the first page of its hierarchical
// correlations: the report holds that page, the rows on the screen, and
// not the table's header alone (the rows were copied only after the key
// that leaves the page).
TEST(hostile, linfit_ended_at_a_table_page_adds_its_rows) {
    const std::string file = wide_file(4, 40, 5);
    const std::string report = onevar_report(file, "linfit");
    const size_t next = report.find("SIMULTANEOUS SEMI-PARTIAL");
    ASSERT_NE(next, std::string::npos);
    // The rows of the page end with the table's blank row after the set
    // row; the "\n\n" after the table comes when the page is left.
    const size_t rows_end = report.rfind("\n\n\n", next);
    ASSERT_NE(rows_end, std::string::npos);
    tempdir dir, logs;
    dir.write("tarn.sys", "1 1\n");
    dir.write("d.raw", file);
    dir.write("printer.wrk", earlier);
    auto end = [&] {
        for (const auto& f : names_in(dir.path()))
            if (f.rfind(".printer.wrk.", 0) == 0) kill(std::stoi(f.substr(13)), SIGTERM);
    };
    std::vector<pty_step> steps = {
        {"Summary Data Input", nullptr, "a"},
        {"Enter the name of your INPUT file", nullptr, "d.raw\r"},
        {"Insert your data storage diskette", nullptr, " "},
        {"Is that the file you want?", nullptr, "y"},
        {"more variables?", nullptr, "n"},
        {"your variables?", nullptr, "n"},
        {"End of file has been reached.", nullptr, "n"},
        {"independent variables into sets?", nullptr, "n"},
        {"HIERARCHICAL SEMI-PARTIAL", end, "", " "},
    };
    pty_result r = run_steps("linfit", dir, logs, steps);
    EXPECT_EQ(r.status, 128 + SIGTERM);
    EXPECT_EQ(dir.read("printer.wrk"), earlier + report.substr(0, rows_end + 1));
    EXPECT_EQ(names_in(dir.path()), (std::set<std::string>{"tarn.sys", "d.raw", "printer.wrk"}));
}
