// Test helpers over the real platform layer.
#include "tests/support/harness.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "frame/keys.h"
#include "frame/startup.h"
#include "platform/backend.h"
#include "platform/cp437.h"
#include "platform/video.h"

namespace fs = std::filesystem;

// mkdtemp fills in the six X's in place, so the template is copied into a writable buffer that
// ends in a zero byte. Without a folder the whole test program aborts.
tempdir::tempdir() {
    std::string tmpl = (fs::temp_directory_path() / "tarn-test-XXXXXX").string();
    std::vector<char> buf(tmpl.begin(), tmpl.end());
    buf.push_back(0);
    if (!mkdtemp(buf.data())) std::abort();
    path_ = buf.data();
}

tempdir::~tempdir() {
    // Passing an error code keeps remove_all from throwing out of the destructor when something
    // cannot be removed.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

void tempdir::write(const std::string& name, const std::string& content) const {
    std::ofstream out(file(name), std::ios::binary);
    out << content;
}

// A file that is missing reads as "", the same as an empty one; run_program relies on this when a
// program left no screen log.
std::string tempdir::read(const std::string& name) const {
    std::ifstream in(file(name), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

bool tempdir::exists(const std::string& name) const { return fs::exists(file(name)); }

// Looks one level down, in folders whose names begin with ".tarn-", and gives the path relative to
// DIR, or "" when no such folder holds NAME.
std::string work_file(const tempdir& dir, const std::string& name) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir.path(), ec)) {
        std::string folder = e.path().filename().string();
        if (folder.rfind(".tarn-", 0) == 0 && fs::exists(e.path() / name))
            return folder + "/" + name;
    }
    return "";
}

bool no_work_left(const tempdir& dir) {
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(dir.path(), ec))
        if (e.path().filename().string().rfind(".tarn-", 0) == 0) return false;
    return !dir.exists("corr.wrk") && !dir.exists("bcoeff.wrk");
}

// The working directory belongs to the whole process, so these objects must end in the reverse
// order of their making. If getcwd fails, old_ is "." and the destructor leaves the process where
// it is.
in_dir::in_dir(const tempdir& dir) {
    char buf[4096];
    old_ = getcwd(buf, sizeof buf) ? buf : ".";
    EXPECT_EQ(chdir(dir.path().c_str()), 0);
}

in_dir::~in_dir() { EXPECT_EQ(chdir(old_.c_str()), 0); }

void script(const std::string& keys) {
    std::string err;
    keyslot = 0;
    // A failed ASSERT returns from this function only; the calling test goes on unless it checks
    // for the failure itself.
    ASSERT_EQ(backend_start_script(keys, &err), 0) << err;
}

void script_logged(const tempdir& dir, const std::string& keys) {
    std::remove(dir.file("screen.log").c_str());
    // This sets the variable in the test process itself, where it stays after the call and is
    // inherited by programs started later.
    setenv("TARN_SCREENLOG", dir.file("screen.log").c_str(), 1);
    dispmode = 1;
    outdrive = 1;
    script(keys);
}

std::string quoted(const std::string& text) { return "\"" + text + "\""; }

// Columns count from 1 and both ends are included. A glyph may take several bytes in UTF-8, so the
// string can be longer than c2 - c1 + 1.
std::string screen_row(int r, int c1, int c2) {
    std::string out;
    for (int c = c1; c <= c2; ++c) utf8_append(&out, cp437_glyph(video_char(r, c)));
    return out;
}

std::string screen_row(int r) { return screen_row(r, 1, 80); }

uint8_t screen_attr(int r, int c) { return video_attr(r, c); }

std::string logged_screen::text() const {
    std::string out;
    for (const auto& r : rows) out += r + "\n";
    return out;
}

// An attribute row holds two hex digits for each of 80 columns, hence 160 characters: column 3 is
// read from offset 4. A screen logged without attributes gives -1. ROW and COL count from 1 and
// are not checked.
int logged_screen::attr(int row, int col) const {
    const std::string& a = attrs[static_cast<size_t>(row - 1)];
    if (a.size() != 160) return -1;
    return std::stoi(a.substr(static_cast<size_t>((col - 1) * 2), 2), nullptr, 16);
}

// Searches from the last screen back, so the latest match wins. The pointer leads into this
// result's own screens and is good only while they live unchanged.
const logged_screen* run_result::find(const std::string& needle) const {
    for (auto it = screens.rbegin(); it != screens.rend(); ++it)
        if (it->text().find(needle) != std::string::npos) return &*it;
    return nullptr;
}

namespace {

// A screen is a line beginning "=== screen", its text rows and, when logged, 25 attribute rows;
// lines outside that pattern are skipped.
std::vector<logged_screen> parse_log(const std::string& text) {
    std::vector<logged_screen> out;
    std::stringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("=== screen", 0) != 0) continue;
        logged_screen s;
        s.title = line;
        for (auto& r : s.rows)
            if (!std::getline(in, r)) break;
        // Whether attribute rows follow shows only by reading one more line, so the position is
        // kept to go back to.
        auto mark = in.tellg();
        std::string next;
        if (std::getline(in, next) && next.size() == 160 && next.rfind("===", 0) != 0) {
            s.attrs[0] = next;
            for (int i = 1; i < 25; ++i)
                if (!std::getline(in, s.attrs[i])) break;
        } else {
            // Reading past the last screen sets the fail state, and seekg does nothing until that
            // is cleared.
            in.clear();
            in.seekg(mark);
        }
        out.push_back(s);
    }
    return out;
}

// Under make asan the sanitizers write their reports to files named by
// log_path in ASAN_OPTIONS and UBSAN_OPTIONS, with the process id appended:
// a report of the program just run fails the test that ran it.
void sanitizer_report(const std::string& prog, pid_t pid) {
    std::string seen;
    for (const char* var : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
        const char* opts = std::getenv(var);
        if (!opts) continue;
        std::string o = opts;
        auto at = o.find("log_path=");
        if (at == std::string::npos) continue;
        at += 9;
        // With no ':' after the path, find gives npos and the count runs to the end of the string.
        // "log_path=/tmp/a:x=1" and process 42 give "/tmp/a.42".
        std::string path = o.substr(at, o.find(':', at) - at) + "." + std::to_string(pid);
        // Both variables may name the same file; its report is then added once.
        if (path == seen) continue;
        seen = path;
        std::ifstream in(path);
        if (!in) continue;
        std::stringstream ss;
        ss << in.rdbuf();
        ADD_FAILURE() << prog << ": sanitizer report in " << path << "\n" << ss.str();
    }
}

}  // namespace

// Polls every 10 ms, so that a program that hangs is killed after about 60 seconds instead of
// holding up the tests. An exit gives its own code, a signal 128 plus its number: SIGKILL, 9,
// gives 137.
int wait_program(pid_t pid, const std::string& prog) {
    int status = 0;
    for (int waited = 0;; waited += 10) {
        if (waitpid(pid, &status, WNOHANG) == pid) break;
        if (waited >= 60000) {
            kill(pid, SIGKILL);
            // The killed child still has to be reaped, and this wait also fills in the status
            // returned below.
            waitpid(pid, &status, 0);
            ADD_FAILURE() << prog << " did not end within 60 seconds";
            break;
        }
        usleep(10000);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

namespace {

// The address space of the next program run_program starts, or 0: no limit.
long child_address_space = 0;

}  // namespace

run_result run_program(const std::string& prog, const tempdir& dir, const std::string& keys,
                       const std::vector<std::string>& env, const std::vector<std::string>& args) {
    dir.write("keys.txt", keys);
    // A log left by an earlier run in the same folder would otherwise be taken for this one's.
    std::remove(dir.file("screen.log").c_str());
    std::string errfile = dir.file("stderr.txt");
    // Standard output goes beside the run's folder, not into it, so that
    // what the program leaves there is what it wrote.
    char outfile[] = "/tmp/tarn-stdout-XXXXXX";
    int outfd = mkstemp(outfile);
    if (outfd >= 0) close(outfd);
    // A name without a slash is taken from the build folder. A relative path with one is resolved
    // by execv after the chdir, that is, from the run's folder.
    std::string exe =
        prog.find('/') != std::string::npos ? prog : std::string(TARN_BUILD_DIR) + "/" + prog;
    pid_t pid = fork();
    if (pid == 0) {
        // _exit leaves the child without running the exit handlers or flushing the stream buffers
        // it copied from the test process.
        if (chdir(dir.path().c_str()) != 0) _exit(126);
        // Set in the child, so the limit never binds the test process.
        if (child_address_space > 0) {
            struct rlimit lim = {static_cast<rlim_t>(child_address_space),
                                 static_cast<rlim_t>(child_address_space)};
            setrlimit(RLIMIT_AS, &lim);
        }
        setenv("TARN_KEYS", dir.file("keys.txt").c_str(), 1);
        setenv("TARN_SCREENLOG", dir.file("screen.log").c_str(), 1);
        // Values inherited from the test process are dropped here; ENV is applied afterwards, so
        // it can set them again or override the ones above.
        unsetenv("TARN_SCREENLOG_ATTRS");
        unsetenv("TARN_PRINTER");
        for (const auto& e : env) {
            // Split at the first '=', so a value may itself contain one.
            auto eq = e.find('=');
            setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
        }
        FILE* err = std::freopen(errfile.c_str(), "w", stderr);
        FILE* out = outfd >= 0 ? std::freopen(outfile, "w", stdout) : nullptr;
        (void)err;
        (void)out;
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(exe.c_str()));
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(exe.c_str(), argv.data());
        // Reached only when execv failed; the caller sees status 127.
        _exit(127);
    }
    run_result res;
    res.status = wait_program(pid, prog);
    sanitizer_report(prog, pid);
    res.err = dir.read("stderr.txt");
    if (outfd >= 0) {
        std::ifstream in(outfile, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        res.out = ss.str();
        unlink(outfile);
    }
    res.screens = parse_log(dir.read("screen.log"));
    return res;
}

fifo_writer::fifo_writer(const tempdir& dir, const std::string& name,
                         const std::string& content)
    : path_(dir.file(name)) {
    if (mkfifo(path_.c_str(), 0600) != 0) {
        ADD_FAILURE() << "no named pipe " << path_;
        return;
    }
    // Opening a pipe for writing blocks until a reader comes, so a child does it while the test
    // goes on.
    pid_ = fork();
    if (pid_ == 0) {
        // With the signal ignored, a reader that closes early makes write fail, and the child ends
        // with code 2 instead of being killed.
        signal(SIGPIPE, SIG_IGN);
        int fd = open(path_.c_str(), O_WRONLY);
        if (fd < 0) _exit(1);
        size_t at = 0;
        while (at < content.size()) {
            ssize_t got = write(fd, content.data() + at, content.size() - at);
            if (got <= 0) _exit(2);
            at += static_cast<size_t>(got);
        }
        close(fd);
        _exit(0);
    }
    if (pid_ < 0) ADD_FAILURE() << "no writer for " << path_;
}

fifo_writer::~fifo_writer() {
    // After a failed fork pid_ is -1, which kill and waitpid would take to mean many processes,
    // not one.
    if (pid_ <= 0) return;
    // A writer that no reader came for is still waiting to open: a reader
    // that opens and closes at once lets it go (it then fails to write).
    for (int i = 0; i < 500; ++i) {
        if (waitpid(pid_, nullptr, WNOHANG) != 0) return;
        // O_NONBLOCK lets this open return at once even when no writer has the pipe open.
        int fd = open(path_.c_str(), O_RDONLY | O_NONBLOCK);
        if (fd >= 0) close(fd);
        usleep(10000);
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
}

run_result run_program_limited(const std::string& prog, const tempdir& dir, const std::string& keys,
                               const std::vector<std::string>& env, long bytes) {
    // run_program's child reads this after the fork; it is put back to 0 so that later runs have
    // no limit.
    child_address_space = bytes;
    run_result r = run_program(prog, dir, keys, env);
    child_address_space = 0;
    return r;
}

std::string fixture(const std::string& name) {
    return std::string(TARN_SOURCE_DIR) + "/tests/fixtures/" + name;
}

std::string nist_file(const std::string& name) {
    return std::string(TARN_SOURCE_DIR) + "/tests/fixtures/nist/" + name;
}

std::string read_fixture(const std::string& name) {
    std::ifstream in(fixture(name), std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A last line counts with or without its newline, and empty lines are kept: "a\n\nb\n" gives "a",
// "" and "b".
std::vector<std::string> lines_in(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) out.push_back(line);
    return out;
}

// Calls the program's main inside the test process, in DIR, with temporary files for its two
// streams; the old working directory comes back on return.
main_result run_main(int (*main)(int, char**, FILE*, FILE*), const tempdir& dir,
                     const std::string& prog, std::vector<std::string> args) {
    in_dir here(dir);
    args.insert(args.begin(), prog);
    // The pointers are taken after the insert above, which may move the strings.
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    FILE* out = std::tmpfile();
    FILE* err = std::tmpfile();
    main_result r;
    r.status = main(static_cast<int>(argv.size()), argv.data(), out, err);
    for (auto [f, s] : {std::pair{out, &r.out}, std::pair{err, &r.err}}) {
        // The stream was just written; rewind flushes it and goes back to the start, so that it
        // can be read.
        std::rewind(f);
        char buf[4096];
        size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) s->append(buf, n);
        std::fclose(f);
    }
    return r;
}
