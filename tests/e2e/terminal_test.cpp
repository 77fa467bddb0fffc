// The programs in a real pseudo-terminal: the screen drawn with Unicode box
// characters, keys decoded from terminal sequences, the terminal restored on
// exit, a too-small terminal refused, and a recorded session replayed
// headless to the same screens.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/harness.h"

namespace {

struct pty_run {
    int status = -1;
    std::string output;
};

// Runs build/PROG in DIR on a pseudo-terminal of COLS x ROWS; once OUTPUT
// shows READY, types KEYS (raw bytes), and LATER half a second after them,
// and collects the output until the program ends (at most 20 seconds).
pty_run run_in_pty(const std::string& prog, const tempdir& dir, int cols, int rows,
                   const std::string& ready, const std::string& keys,
                   const std::vector<std::string>& env, std::string later = "") {
    pty_run res;
    struct winsize ws = {};
    ws.ws_col = static_cast<unsigned short>(cols);
    ws.ws_row = static_cast<unsigned short>(rows);
    int master = -1;
    std::string exe = std::string(TARN_BUILD_DIR) + "/" + prog;
    pid_t pid = forkpty(&master, nullptr, nullptr, &ws);
    if (pid == 0) {
        if (chdir(dir.path().c_str()) != 0) _exit(126);
        setenv("TERM", "xterm-256color", 1);
        unsetenv("TARN_KEYS");
        for (const auto& e : env) {
            auto eq = e.find('=');
            setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
        }
        execl(exe.c_str(), exe.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    EXPECT_GT(pid, 0);
    bool sent = false;
    auto start = std::chrono::steady_clock::now();
    auto sent_at = start;
    for (;;) {
        struct pollfd p = {master, POLLIN, 0};
        if (poll(&p, 1, 50) > 0) {
            char buf[4096];
            ssize_t n = read(master, buf, sizeof buf);
            if (n <= 0) break;  // the program has ended and closed the terminal
            res.output.append(buf, static_cast<size_t>(n));
        }
        if (!sent && res.output.find(ready) != std::string::npos) {
            EXPECT_EQ(write(master, keys.data(), keys.size()), static_cast<ssize_t>(keys.size()));
            sent = true;
            sent_at = std::chrono::steady_clock::now();
        }
        if (sent && !later.empty() &&
            std::chrono::steady_clock::now() - sent_at > std::chrono::milliseconds(500)) {
            EXPECT_EQ(write(master, later.data(), later.size()),
                      static_cast<ssize_t>(later.size()));
            later.clear();
        }
        if (std::chrono::steady_clock::now() - start > std::chrono::seconds(20)) {
            ADD_FAILURE() << prog << " did not end in the terminal";
            kill(pid, SIGKILL);
            break;
        }
    }
    int status = 0;
    waitpid(pid, &status, 0);
    close(master);
    res.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return res;
}

TEST(terminal, draws_the_title_decodes_keys_and_restores_the_terminal) {
    tempdir dir;
    dir.write("tarn.sys", "1 1\n");
    // F1 (as xterm sends it), three spaces through the help panels, F10.
    pty_run r = run_in_pty("onevar", dir, 80, 25, "Press Space Bar", "\033OP   \033[21~",
                           {"TARN_RECORD=" + dir.file("rec.txt"),
                            "TARN_SCREENLOG=" + dir.file("term.log"), "LC_ALL=C.UTF-8"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("╔"), std::string::npos);
    EXPECT_NE(r.output.find("UNIVARIATE"), std::string::npos);
    // The alternate screen is left again at the end.
    auto enter = r.output.rfind("\033[?1049h");
    auto leave = r.output.rfind("\033[?1049l");
    ASSERT_NE(leave, std::string::npos);
    EXPECT_TRUE(enter == std::string::npos || leave > enter);

    // The recorded keys, after a first line naming the program and the
    // date, replayed headless give the same screens.
    std::string recorded = dir.read("rec.txt");
    EXPECT_EQ(recorded.rfind("# onevar, keys recorded 20", 0), 0u) << recorded;
    EXPECT_EQ(recorded.substr(recorded.find('\n') + 1), "<F1>\n<Space>\n<Space>\n<Space>\n<F10>\n");
    run_result replay = run_program("onevar", dir, recorded);
    EXPECT_EQ(replay.status, 0);
    EXPECT_EQ(dir.read("screen.log"), dir.read("term.log"));
    EXPECT_GE(replay.screens.size(), 6u);
}

// A terminal whose locale is not UTF-8 (LANG=C) gets each cell as one
// byte: the frames from the terminal's line-drawing set (switched on with
// ESC ( 0 on an xterm, its corners and lines the letters l k m j q x), no
// byte of UTF-8, and the words as they are.
TEST(terminal, without_utf8_the_frames_are_the_terminals_line_drawing) {
    tempdir dir;
    dir.write("tarn.sys", "1 1\n");
    pty_run r =
        run_in_pty("onevar", dir, 80, 25, "Press Space Bar", "\033[21~", {"LC_ALL=C", "LANG=C"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("UNIVARIATE"), std::string::npos);
    EXPECT_NE(r.output.find("\033(0"), std::string::npos);
    // The top left corner and a line after it, the bottom left corner
    // likewise (curses may write the rest of a line as a repeat).
    EXPECT_NE(r.output.find("lq"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("mq"), std::string::npos) << r.output;
    for (unsigned char c : r.output) ASSERT_LT(c, 0x80) << r.output;
}

// Letters typed where the locale is not UTF-8 (a UTF-8 terminal under
// LANG=C sends them as UTF-8 all the same): each is one key, a byte that is
// no UTF-8 the code page's own, and the keys after them still arrive. They
// used to be held as the start of a character that never completed,
// taking every later key with them.
TEST(terminal, without_utf8_typed_letters_are_keys) {
    tempdir dir;
    dir.write("tarn.sys", "1 1\n");
    pty_run r =
        run_in_pty("onevar", dir, 80, 25, "Press Space Bar", "n\xC3\xA9x\xE9y\033[21~\033[21~",
                   {"LC_ALL=C", "LANG=C", "TARN_RECORD=" + dir.file("rec.txt")});
    EXPECT_EQ(r.status, 0) << r.output;
    std::string recorded = dir.read("rec.txt");
    EXPECT_EQ(recorded.substr(recorded.find('\n') + 1),
              "\"n\"\n\"\xC3\xA9\"\n\"x\"\n\"\xCE\x98\"\n\"y\"\n<F10>\n<F10>\n")
        << recorded;
}

// Runs that record into the same name each get a file of their own
// (rec.txt, rec.txt.2, ...; an empty file is taken as new), never adding
// to another run's keys, and each replays to the screens it was made on.
TEST(terminal, each_run_records_into_a_file_of_its_own) {
    tempdir dir;
    dir.write("tarn.sys", "1 1\n");
    dir.write("rec.txt.2", "");
    struct run_case {
        const char* prog;
        const char* ready;
        std::string keys;  // as the terminal sends them
        const char* file;  // the recording it makes
        const char* recorded;
    };
    const run_case runs[] = {
        {"onevar", "Press Space Bar", "\033OP   \033[21~", "rec.txt",
         "<F1>\n<Space>\n<Space>\n<Space>\n<F10>\n"},
        {"toolbox", "Press a Capital Letter", "\033[B\033[B\033[21~", "rec.txt.2",
         "<Down>\n<Down>\n<F10>\n"},
        {"onevar", "Press Space Bar", "\033[21~", "rec.txt.3", "<F10>\n"},
    };
    for (const auto& c : runs) {
        std::remove(dir.file("term.log").c_str());
        pty_run r = run_in_pty(
            c.prog, dir, 80, 25, c.ready, c.keys,
            {"TARN_RECORD=" + dir.file("rec.txt"), "TARN_SCREENLOG=" + dir.file("term.log")});
        EXPECT_EQ(r.status, 0) << c.prog << ": " << r.output;
        std::string recorded = dir.read(c.file);
        EXPECT_EQ(recorded.rfind(std::string("# ") + c.prog + ", keys recorded ", 0), 0u)
            << c.file << ": " << recorded;
        EXPECT_EQ(recorded.substr(recorded.find('\n') + 1), c.recorded) << c.file;
        run_result replay = run_program(c.prog, dir, recorded);
        EXPECT_EQ(replay.status, 0) << c.file;
        EXPECT_EQ(dir.read("screen.log"), dir.read("term.log")) << c.file;
    }
    EXPECT_FALSE(dir.exists("rec.txt.4"));
    // A recording of a run the terminal refused is not left behind.
    pty_run r = run_in_pty("onevar", dir, 80, 25, "", "",
                           {"TERM=dumb", "TARN_RECORD=" + dir.file("rec.txt")});
    EXPECT_EQ(r.status, 2);
    EXPECT_FALSE(dir.exists("rec.txt.4"));
}

TEST(terminal, keys_arrive_in_the_forms_common_terminals_send) {
    // Each case: the terminal type, and the bytes its Home, End, Up, Down
    // and F1 keys send. The keys move the bar of TOOLBOX's main menu; the
    // recorded keys show how they were decoded.
    struct term_case {
        const char* term;
        const char* home;
        const char* end;
        const char* up;
        const char* down;
        const char* f1;
    };
    constexpr term_case cases[] = {
        {"xterm-256color", "\033OH", "\033OF", "\033OA", "\033OB", "\033OP"},
        {"xterm-256color", "\033[H", "\033[F", "\033[A", "\033[B", "\033OP"},
        {"screen", "\033[1~", "\033[4~", "\033OA", "\033OB", "\033OP"},
        {"linux", "\033[1~", "\033[4~", "\033[A", "\033[B", "\033[[A"},
        {"tmux-256color", "\033[1~", "\033[4~", "\033OA", "\033OB", "\033OP"},
    };
    for (const auto& c : cases) {
        tempdir dir;
        dir.write("tarn.sys", "1 1\n");
        // F1 shows two windows and Esc the two credits screens: two
        // spaces each. A lone Esc must not swallow the key after it.
        std::string keys =
            std::string(c.end) + c.home + c.up + c.down + c.f1 + "  " + "\033" + "  " + "\033[21~";
        pty_run r =
            run_in_pty("toolbox", dir, 80, 25, "Press a Capital Letter", keys,
                       {"TERM=" + std::string(c.term), "TARN_RECORD=" + dir.file("rec.txt")});
        EXPECT_EQ(r.status, 0) << c.term;
        std::string recorded = dir.read("rec.txt");
        EXPECT_EQ(recorded.substr(recorded.find('\n') + 1),
                  "<End>\n<Home>\n<Up>\n<Down>\n<F1>\n<Space>\n<Space>\n<Esc>\n<Space>\n"
                  "<Space>\n<F10>\n")
            << c.term << " " << c.home;
    }
}

// A named pipe that no program writes to, named as the data file: the
// program waits for data without blocking, and Ctrl-C typed meanwhile ends
// it with the terminal restored. It used to hang in the open, deaf to
// Ctrl-C, which the terminal delivers as a key.
TEST(terminal, ctrl_c_ends_a_wait_for_a_named_pipe) {
    tempdir dir;
    dir.write("tarn.sys", "1 1\n");
    ASSERT_EQ(mkfifo(dir.file("pipe.raw").c_str(), 0600), 0);
    // n at the title, the name, Space at the diskette prompt; Ctrl-C later.
    pty_run r = run_in_pty("onevar", dir, 80, 25, "Press Space Bar", "npipe.raw\r ", {}, "\003");
    EXPECT_EQ(r.status, 130) << r.output;
    auto enter = r.output.rfind("\033[?1049h");
    auto leave = r.output.rfind("\033[?1049l");
    ASSERT_NE(leave, std::string::npos);
    EXPECT_TRUE(enter == std::string::npos || leave > enter);
}

// Ctrl-C during a data pass that never ends: a writer feeds the named pipe
// numbers without end (opened afresh each time the program opens it). The
// pass reads on and on; Ctrl-C ends it between two blocks.
TEST(terminal, ctrl_c_ends_an_endless_data_pass) {
    tempdir dir;
    dir.write("tarn.sys", "1 1\n");
    const std::string fifo = dir.file("endless.raw");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    pid_t writer = fork();
    if (writer == 0) {
        signal(SIGPIPE, SIG_IGN);
        std::string numbers;
        for (int i = 0; i < 4096; ++i) numbers += "1.5 ";
        for (;;) {
            int fd = open(fifo.c_str(), O_WRONLY);
            if (fd < 0) _exit(1);
            const std::string head = "Endless\n0 1 R\nX\n";
            bool ok = write(fd, head.data(), head.size()) > 0;
            while (ok) ok = write(fd, numbers.data(), numbers.size()) > 0;
            close(fd);
        }
    }
    ASSERT_GT(writer, 0);
    // n at the title, the name, Space at the diskette prompt, y to the
    // file, y to keep every variable; Ctrl-C once the pass runs.
    // (What the terminal is sent shows no text that could be waited for
    // reliably: curses writes only the cells that change.)
    pty_run r =
        run_in_pty("onevar", dir, 80, 25, "Press Space Bar", "nendless.raw\r yy", {}, "\003");
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
    EXPECT_EQ(r.status, 130) << r.output;
}

TEST(terminal, smaller_than_80_by_25_is_refused_with_a_message) {
    tempdir dir;
    dir.write("tarn.sys", "1 1\n");
    pty_run r = run_in_pty("toolbox", dir, 70, 20, "", "", {});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.output.find("70x20"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("80 columns by 25 rows"), std::string::npos) << r.output;
    EXPECT_FALSE(dir.exists("printer.wrk"));
}

// A terminal type that cannot address the cursor, an unknown one or none:
// one line naming the problem and status 2, and the screen never taken
// over (curses itself would end an unknown type with status 1, and draw a
// dumb terminal's screen as a stream of text).
TEST(terminal, a_terminal_type_that_cannot_be_driven_is_refused_with_status_2) {
    struct term_case {
        const char* term;
        const char* says;
    };
    constexpr term_case cases[] = {
        {"dumb", "TERM=dumb names a terminal that cannot address the cursor"},
        {"no-such-terminal", "TERM=no-such-terminal names a terminal type unknown here"},
        {"", "TERM is not set"},
    };
    for (const auto& c : cases) {
        tempdir dir;
        dir.write("tarn.sys", "1 1\n");
        pty_run r = run_in_pty("onevar", dir, 80, 25, "", "", {"TERM=" + std::string(c.term)});
        EXPECT_EQ(r.status, 2) << c.term << ": " << r.output;
        EXPECT_EQ(r.output.rfind(std::string("onevar: ") + c.says, 0), 0u) << r.output;
        EXPECT_EQ(r.output.find('\n'), r.output.size() - 1) << r.output;
        EXPECT_FALSE(dir.exists("printer.wrk"));
    }
}

TEST(terminal, without_a_terminal_or_key_script_the_program_says_so) {
    tempdir dir;
    dir.write("tarn.sys", "1 1\n");
    std::string cmd = "cd '" + dir.path() + "' && env -u TARN_KEYS '" + TARN_BUILD_DIR +
                      "/rtable' </dev/null >out.txt 2>&1";
    int status = std::system(cmd.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_NE(dir.read("out.txt").find("no terminal"), std::string::npos);
}

}  // namespace
