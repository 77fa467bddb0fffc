// Test helpers: temporary directories, in-process key scripts over video
// memory, and runs of the built programs with a key script and a screen log.
#pragma once

#include <sys/types.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

// A fresh directory under the system's temporary directory, removed with
// everything in it when the object goes.
class tempdir {
public:
    tempdir();
    ~tempdir();
    tempdir(const tempdir&) = delete;
    tempdir& operator=(const tempdir&) = delete;

    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }
    void write(const std::string& name, const std::string& content) const;
    std::string read(const std::string& name) const;
    bool exists(const std::string& name) const;

private:
    std::string path_;
};

// LINFIT's work file NAME (corr.wrk, bcoeff.wrk) of the run going on in DIR,
// as a path relative to DIR, found in the run's own work folder; empty when
// there is none.
std::string work_file(const tempdir& dir, const std::string& name);

// True when DIR holds no work folder of a run and no work file of that name
// (a run left nothing behind).
bool no_work_left(const tempdir& dir);

// Makes DIR the current directory for as long as the object lives.
class in_dir {
public:
    explicit in_dir(const tempdir& dir);
    ~in_dir();
    in_dir(const in_dir&) = delete;
    in_dir& operator=(const in_dir&) = delete;

private:
    std::string old_;
};

// Starts the script backend in this process on the key script KEYS, with
// video memory cleared (fails the test on a bad script).
void script(const std::string& keys);

// The same with the screen log in DIR/screen.log (emptied first), a colour
// display and reports in the current directory, so that a test can look at
// every screen a dialog showed.
void script_logged(const tempdir& dir, const std::string& keys);

// TEXT in double quotes, as a key script types it.
std::string quoted(const std::string& text);

// Row R (1-based) of video memory as UTF-8 text, 80 characters; or the
// columns C1 to C2 of it.
std::string screen_row(int r);
std::string screen_row(int r, int c1, int c2);

// The attribute of a cell.
uint8_t screen_attr(int r, int c);

// One screen of a screen log: its title line and 25 rows of UTF-8 text.
struct logged_screen {
    std::string title;
    std::array<std::string, 25> rows;
    std::array<std::string, 25> attrs;  // 160 hex digits a row, with TARN_SCREENLOG_ATTRS=1
    std::string text() const;           // the 25 rows joined with newlines
    int attr(int row, int col) const;   // 1-based; -1 without attributes
};

struct run_result {
    int status = -1;                     // exit status, or 128 + signal
    std::string err;                     // what the program wrote to stderr
    std::string out;                     // and to stdout
    std::vector<logged_screen> screens;  // the screen log, END screen last
    // The last screen whose text holds NEEDLE, or nullptr.
    const logged_screen* find(const std::string& needle) const;
};

// Runs build/PROG (or PROG itself, when it holds a slash) in DIR with
// TARN_KEYS set to KEYS (written to DIR/keys.txt) and TARN_SCREENLOG to
// DIR/screen.log, plus the NAME=VALUE settings in ENV and the arguments
// ARGS; standard error goes to DIR/stderr.txt, standard output to a file
// outside DIR.
// Gives up (killing it) after 60 seconds.
// Waits for the child PID running PROG, at most 60 seconds (then it is
// killed and the test fails); returns its exit status, or 128 + the signal
// that ended it.
int wait_program(pid_t pid, const std::string& prog);

run_result run_program(const std::string& prog, const tempdir& dir, const std::string& keys,
                       const std::vector<std::string>& env = {},
                       const std::vector<std::string>& args = {});

// run_program with the program's address space limited to BYTES (as by
// ulimit -v), which makes its allocations fail when memory runs short.
run_result run_program_limited(const std::string& prog, const tempdir& dir,
                               const std::string& keys, const std::vector<std::string>& env,
                               long bytes);

// A named pipe NAME in DIR and a child that writes CONTENT to it as a shell
// writer does: it opens the pipe for writing once (waiting for a reader),
// writes everything, closes it and ends.
class fifo_writer {
public:
    fifo_writer(const tempdir& dir, const std::string& name, const std::string& content);
    // Lets a writer still waiting for a reader go, and waits for it.
    ~fifo_writer();
    fifo_writer(const fifo_writer&) = delete;
    fifo_writer& operator=(const fifo_writer&) = delete;

private:
    std::string path_;
    pid_t pid_ = -1;
};

// What a command-line program's main gave: its status and what it wrote
// to its two streams.
struct main_result {
    int status = -1;
    std::string out, err;
};

// Runs MAIN (a program's main with its streams as arguments) in DIR as
// PROG with the arguments ARGS, its two streams caught.
main_result run_main(int (*main)(int, char**, FILE*, FILE*), const tempdir& dir,
                     const std::string& prog, std::vector<std::string> args);

// Path of a file under tests/fixtures, and of a NIST reference file (tests/fixtures/nist).
std::string fixture(const std::string& name);
std::string nist_file(const std::string& name);

// The contents of the file under tests/fixtures.
std::string read_fixture(const std::string& name);

// The lines of TEXT without their line ends.
std::vector<std::string> lines_in(const std::string& text);

// The white-space separated values of TEXT read as T, up to the first that
// does not read.
template <class T>
std::vector<T> values_in(const std::string& text) {
    std::vector<T> out;
    std::istringstream in(text);
    T v;
    while (in >> v) out.push_back(v);
    return out;
}
