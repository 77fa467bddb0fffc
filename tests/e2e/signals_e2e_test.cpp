// Programs ended from outside: a signal gives the terminal back as it was
// (modes and screen) and the program dies of that signal; a file size limit
// makes the report write fail and the failure is reported, not a silent
// death with the report cut.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace {

// Reads what MASTER has for up to MS milliseconds into *OUT.
void drain(int master, std::string* out, int ms) {
    struct pollfd p = {master, POLLIN, 0};
    while (poll(&p, 1, ms) > 0) {
        char buf[4096];
        ssize_t n = read(master, buf, sizeof buf);
        if (n <= 0) break;
        out->append(buf, static_cast<size_t>(n));
    }
}

struct signalled_run {
    int signal = 0;  // the signal the program died of, 0 if it exited
    int status = -1;
    std::string output;
    struct termios before = {}, after = {};
};

// Starts onevar in DIR on a new pseudo-terminal, waits for its title, sends
// SIG and waits for it to end. The terminal's modes are read from the
// terminal side before the start and after the end.
signalled_run run_and_signal(const tempdir& dir, int sig) {
    signalled_run res;
    struct winsize ws = {};
    ws.ws_col = 80;
    ws.ws_row = 25;
    int master = -1, slave = -1;
    if (openpty(&master, &slave, nullptr, nullptr, &ws) != 0) {
        ADD_FAILURE() << "no pseudo-terminal";
        return res;
    }
    tcgetattr(slave, &res.before);
    std::string exe = std::string(TARN_BUILD_DIR) + "/onevar";
    pid_t pid = fork();
    if (pid == 0) {
        setsid();
        ioctl(slave, TIOCSCTTY, 0);
        dup2(slave, 0);
        dup2(slave, 1);
        dup2(slave, 2);
        close(master);
        if (slave > 2) close(slave);
        if (chdir(dir.path().c_str()) != 0) _exit(126);
        struct rlimit nocore = {0, 0};
        setrlimit(RLIMIT_CORE, &nocore);
        setenv("TERM", "xterm-256color", 1);
        unsetenv("TARN_KEYS");
        unsetenv("TARN_SCREENLOG");
        execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    auto start = std::chrono::steady_clock::now();
    while (res.output.find("Press Space Bar") == std::string::npos) {
        drain(master, &res.output, 20);
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(20)) break;
    }
    EXPECT_NE(res.output.find("Press Space Bar"), std::string::npos);
    kill(pid, sig);
    int status = 0;
    while (waitpid(pid, &status, WNOHANG) != pid) {
        drain(master, &res.output, 10);
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(20)) {
            ADD_FAILURE() << "the program did not end on signal " << sig;
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
    }
    drain(master, &res.output, 0);
    tcgetattr(slave, &res.after);
    close(slave);
    close(master);
    res.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    res.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return res;
}

TEST(signals, every_signal_that_ends_a_program_gives_the_terminal_back) {
    const int sigs[] = {SIGUSR1, SIGUSR2,   SIGTERM, SIGHUP,   SIGINT,  SIGQUIT, SIGALRM,
                        SIGXCPU, SIGVTALRM, SIGPROF, SIGRTMIN, SIGABRT, SIGTRAP};
    for (int sig : sigs) {
        tempdir dir;
        dir.write("tarn.sys", "1 1\n");
        signalled_run r = run_and_signal(dir, sig);
        EXPECT_EQ(r.signal, sig) << "exit status " << r.status;
        // Echo, line editing, signal keys and output processing are back.
        const tcflag_t lflags = ECHO | ICANON | ISIG | IEXTEN;
        EXPECT_EQ(r.after.c_lflag & lflags, r.before.c_lflag & lflags) << "signal " << sig;
        EXPECT_EQ(r.after.c_iflag & ICRNL, r.before.c_iflag & ICRNL) << "signal " << sig;
        EXPECT_EQ(r.after.c_oflag & OPOST, r.before.c_oflag & OPOST) << "signal " << sig;
        // The alternate screen is left again.
        auto enter = r.output.rfind("\033[?1049h");
        auto leave = r.output.rfind("\033[?1049l");
        ASSERT_NE(enter, std::string::npos) << "signal " << sig;
        EXPECT_TRUE(leave != std::string::npos && leave > enter) << "signal " << sig;
    }
}

// A report that passes the file size limit: the write fails, the fatal
// screen says that the report file could not be closed, and the status is
// 1. What the file held before is still there.
TEST(signals, file_size_limit_fails_the_report_write) {
    tempdir dir;
    dir.write("tarn.sys", "1 1\n");
    dir.write("score.raw", "Four scores\n4 1 R -9\nSCORE\n1\n2\n3\n4\n");
    constexpr rlim_t limit = 256 * 1024;
    const std::string before(limit - 100, 'x');
    dir.write("printer.wrk", before);
    dir.write("keys.txt", "y \"score.raw\" <Enter> <Space> y y n <Space> <Space> <F10>");
    std::string exe = std::string(TARN_BUILD_DIR) + "/onevar";
    pid_t pid = fork();
    if (pid == 0) {
        if (chdir(dir.path().c_str()) != 0) _exit(126);
        struct rlimit lim = {limit, limit};
        setrlimit(RLIMIT_FSIZE, &lim);
        std::signal(SIGXFSZ, SIG_DFL);
        setenv("TARN_KEYS", "keys.txt", 1);
        setenv("TARN_SCREENLOG", "screen.log", 1);
        int null = open("/dev/null", O_WRONLY);
        dup2(null, 2);
        execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << "died of signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 1);
    std::string log = dir.read("screen.log");
    auto end = log.rfind("=== screen END exit 1 ===");
    ASSERT_NE(end, std::string::npos);
    EXPECT_NE(log.find("Can't close the PRINTER.WRK file"), std::string::npos);
    std::string report = dir.read("printer.wrk");
    EXPECT_LE(report.size(), limit);
    EXPECT_EQ(report.substr(0, before.size()), before);
}

}  // namespace
