// The backend dispatcher: chooses the terminal or the key script, logs the
// screen at every key wait, records typed keys, and ends the program.
#include "platform/backend.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <thread>
#include <vector>

#include "platform/backend_impl.h"
#include "platform/console.h"
#include "platform/cp437.h"
#include "platform/devices.h"
#include "platform/video.h"

namespace {

enum class kind { none, terminal, script };

kind active = kind::none;
std::vector<int> script_keys;
size_t script_next = 0;
FILE* screenlog = nullptr;
bool screenlog_attrs = false;
long screenlog_count = 0;
FILE* record = nullptr;
std::string record_name;            // the file the keys go to
std::string program_name = "tarn";  // for the first line of a recording
long bell_count = 0;
std::chrono::steady_clock::time_point last_render;
void (*exit_hook)(int status) = nullptr;

constexpr auto render_interval = std::chrono::milliseconds(40);

void log_screen(const std::string& title) {
    if (!screenlog) return;
    std::string out = title + "\n";
    const uint8_t* v = video_memory();
    for (int r = 0; r < video_rows; ++r) {
        for (int c = 0; c < video_cols; ++c) utf8_append(&out, cp437_glyph(v[r * 160 + c * 2]));
        out.push_back('\n');
    }
    if (screenlog_attrs) {
        static const char hex[] = "0123456789ABCDEF";
        for (int r = 0; r < video_rows; ++r) {
            for (int c = 0; c < video_cols; ++c) {
                uint8_t a = v[r * 160 + c * 2 + 1];
                out.push_back(hex[a >> 4]);
                out.push_back(hex[a & 15]);
            }
            out.push_back('\n');
        }
    }
    struct stat st;
    const bool file = fstat(fileno(screenlog), &st) == 0 && S_ISREG(st.st_mode);
    if (std::fwrite(out.data(), 1, out.size(), screenlog) == out.size() &&
        std::fflush(screenlog) == 0)
        return;
    // A log that misses screens is no record of the run: the run ends here
    // as with any setting that cannot be used, once the terminal is back.
    // The log keeps its whole screens, not the part of this one.
    int e = errno;
    if (file && ftruncate(fileno(screenlog), st.st_size) != 0) {
        // Nothing more can be done for the log; the message says why.
    }
    std::fclose(screenlog);
    screenlog = nullptr;
    const char* name = std::getenv("TARN_SCREENLOG");
    backend_stop();
    std::fprintf(stderr, "%s: TARN_SCREENLOG names %s, which cannot be written: %s\n",
                 program_name.c_str(), name ? name : "", std::strerror(e));
    backend_exit(2);
}

void log_wait_screen() {
    if (!screenlog) return;
    int r, c;
    bios_getcursor(&r, &c);
    log_screen("=== screen " + std::to_string(++screenlog_count) + " cursor " +
               std::to_string(r + 1) + "," + std::to_string(c + 1) + " ===");
}

// A file for this run's keys alone: NAME when it is new or empty, else the
// first of NAME.2, NAME.3, ... that is, so that no other run's keys are
// written over or added to. A name that is no plain file (a pipe, a
// device) is written as it is. Created exclusively, so that two programs
// started at once take two files.
FILE* new_record(const std::string& name, std::string* used) {
    struct stat st;
    if (stat(name.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        *used = name;
        return std::fopen(name.c_str(), "a");
    }
    for (int n = 1; n <= 9999; ++n) {
        std::string path = n == 1 ? name : name + "." + std::to_string(n);
        int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno == EEXIST) {
            if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size != 0) continue;
            fd = open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
            if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size != 0)) {
                close(fd);
                continue;
            }
        }
        if (fd < 0) return nullptr;
        *used = path;
        FILE* f = fdopen(fd, "a");
        if (!f) close(fd);
        return f;
    }
    errno = EEXIST;
    return nullptr;
}

// Opens the recording of this run, whose first line, a comment, names the
// program and the time it started. Returns 0, or -1 with the reason.
int open_record(const char* name, std::string* err) {
    record = new_record(name, &record_name);
    if (!record) {
        *err = std::string("TARN_RECORD names ") + name +
               ", which cannot be written: " + std::strerror(errno);
        return -1;
    }
    char when[64] = "";
    std::time_t now = std::time(nullptr);
    struct tm local;
    if (localtime_r(&now, &local)) std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S %z", &local);
    std::fprintf(record, "# %s, keys recorded %s\n", program_name.c_str(), when);
    std::fflush(record);
    return 0;
}

// A recording of a run that never began (the terminal was refused) goes.
void drop_record() {
    if (!record) return;
    std::fclose(record);
    record = nullptr;
    struct stat st;
    if (stat(record_name.c_str(), &st) == 0 && S_ISREG(st.st_mode)) unlink(record_name.c_str());
}

// Opens the screen log and (in a terminal) the key record the settings
// name. Returns 0, or -1 with a one-line reason naming the setting.
int open_logs(bool terminal, std::string* err) {
    if (const char* f = std::getenv("TARN_SCREENLOG"); f && *f) {
        screenlog = std::fopen(f, "a");
        if (!screenlog) {
            *err = std::string("TARN_SCREENLOG names ") + f +
                   ", which cannot be written: " + std::strerror(errno);
            return -1;
        }
    }
    if (const char* a = std::getenv("TARN_SCREENLOG_ATTRS"); a && *a && *a != '0')
        screenlog_attrs = true;
    if (const char* f = std::getenv("TARN_RECORD"); terminal && f && *f) return open_record(f, err);
    return 0;
}

void restore_at_exit() {
    backend_stop();
    dev_temp_remove_all();
}

// What each signal did before the program took it over.
struct sigaction before[NSIG];

// A signal that ends the program: the terminal is given back and the files
// being written are removed, then the signal is handed on to what it did
// before, as a rule the default that ends the program (so that the status
// shows which signal it was); a handler that was there first, such as a
// memory checker's, still gets it.
extern "C" void on_signal(int sig) {
    term_restore_now();
    dev_temp_remove_all();
    sigaction(sig, &before[sig], nullptr);
    raise(sig);
}

// Every signal whose default is to end the program, but one that was
// ignored when the program started (nohup) stays ignored. A file size limit
// is ignored, so that the write that passes it fails and is reported as any
// failed write. Crashes get a stack of their own, since a stack overflow
// leaves none for the handler.
void install_handlers() {
    static bool done = false;
    if (done) return;
    done = true;
    std::atexit(restore_at_exit);
    signal(SIGXFSZ, SIG_IGN);
    static char altstack[64 * 1024];
    stack_t ss = {};
    ss.ss_sp = altstack;
    ss.ss_size = sizeof altstack;
    sigaltstack(&ss, nullptr);
    std::vector<int> fatal = {
        SIGHUP,    SIGINT,  SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,    SIGFPE,  SIGUSR1,
        SIGSEGV,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM, SIGXCPU, SIGVTALRM, SIGPROF, SIGSYS,
#ifdef SIGSTKFLT
        SIGSTKFLT,
#endif
#ifdef SIGPWR
        SIGPWR,
#endif
#ifdef SIGIO
        SIGIO,
#endif
    };
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; ++sig) fatal.push_back(sig);
    for (int sig : fatal) {
        if (sig <= 0 || sig >= NSIG) continue;
        struct sigaction& old = before[sig];
        if (sigaction(sig, nullptr, &old) != 0) continue;
        if (!(old.sa_flags & SA_SIGINFO) && old.sa_handler == SIG_IGN) continue;
        struct sigaction sa = {};
        sa.sa_handler = on_signal;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_ONSTACK;
        sigaction(sig, &sa, nullptr);
    }
}

constexpr size_t max_script = 64u << 20;

// The key script the setting names, whole. Returns 0, or -1 with a one-line
// reason naming the setting.
int read_key_script(const char* name, std::string* text, std::string* err) {
    FILE* f = std::fopen(name, "rb");
    struct stat st;
    if (f && fstat(fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::fclose(f);
        errno = EISDIR;
        f = nullptr;
    }
    if (!f) {
        *err = std::string("TARN_KEYS names ") + name +
               ", which cannot be read as a key script: " + std::strerror(errno);
        return -1;
    }
    // An endless input (/dev/zero) must not be read for ever.
    char buf[65536];
    size_t n;
    while (text->size() <= max_script && (n = std::fread(buf, 1, sizeof buf, f)) > 0)
        text->append(buf, n);
    bool failed = std::ferror(f);
    int e = errno;
    std::fclose(f);
    if (failed) {
        *err = std::string("TARN_KEYS names ") + name +
               ", which cannot be read as a key script: " + std::strerror(e);
        return -1;
    }
    if (text->size() > max_script) {
        *err = std::string("TARN_KEYS names ") + name +
               ", which is longer than a key script may be (64 MiB)";
        return -1;
    }
    return 0;
}

int start_script_keys(const std::string& text, std::string* err) {
    script_keys.clear();
    script_next = 0;
    if (script_parse(text, &script_keys, err) != 0) return -1;
    active = kind::script;
    return 0;
}

}  // namespace

void backend_handlers() { install_handlers(); }

int backend_start(std::string* err) {
    video_reset();
    if (const char* f = std::getenv("TARN_KEYS"); f && *f) {
        std::string text;
        if (read_key_script(f, &text, err) != 0) return -1;
        if (start_script_keys(text, err) != 0) return -1;
        if (open_logs(false, err) != 0) return -1;
        install_handlers();
        return 0;
    }
    // The logs are opened first, so that a wrong setting is told before the
    // terminal has been taken over. The handlers come before curses, which
    // would otherwise put its own on the signals it finds at their default
    // and end the program from there.
    if (open_logs(true, err) != 0) return -1;
    install_handlers();
    if (term_start(err) != 0) {
        drop_record();
        return -1;
    }
    active = kind::terminal;
    last_render = std::chrono::steady_clock::now();
    return 0;
}

int backend_start_script(const std::string& script, std::string* err) {
    video_reset();
    if (start_script_keys(script, err) != 0) return -1;
    std::string ignored;
    open_logs(false, &ignored);
    return 0;
}

void backend_stop() {
    if (active == kind::terminal) term_stop();
    active = active == kind::terminal ? kind::none : active;
    if (record) {
        std::fflush(record);
    }
}

void backend_program(const char* name) { program_name = name; }

bool backend_scripted() { return active != kind::terminal; }

int backend_key() {
    log_wait_screen();
    if (active == kind::terminal) {
        term_render();
        last_render = std::chrono::steady_clock::now();
        int key = term_key();
        if (record) {
            std::string item = script_item(key);
            if (!item.empty()) {
                std::fprintf(record, "%s\n", item.c_str());
                std::fflush(record);
            }
        }
        return key;
    }
    if (script_next >= script_keys.size()) {
        std::fputs("key script ended\n", stderr);
        backend_exit(3);
    }
    return script_keys[script_next++];
}

void backend_checkbreak() {
    if (active != kind::terminal) return;
    struct pollfd keys = {STDIN_FILENO, POLLIN, 0};
    if (poll(&keys, 1, 0) > 0 && term_typed_break()) backend_exit(ctrl_c_status);
}

int backend_waitfd(int fd) {
    bool drawn = false;
    for (;;) {
        struct pollfd fds[2] = {{fd, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        const bool keys = active == kind::terminal;
        int n = poll(fds, keys ? 2 : 1, drawn || !keys ? -1 : 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (keys && (fds[1].revents & POLLIN) && term_typed_break()) backend_exit(ctrl_c_status);
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) return 0;
        // Nothing to read yet (a named pipe that no program writes to): the
        // screen is brought up to date before a wait that may be long.
        if (keys && !drawn) {
            term_render();
            last_render = std::chrono::steady_clock::now();
            drawn = true;
        }
    }
}

void backend_touch() {
    if (active != kind::terminal) return;
    auto now = std::chrono::steady_clock::now();
    if (now - last_render >= render_interval) {
        term_render();
        last_render = now;
    }
}

void backend_bell() {
    ++bell_count;
    if (active == kind::terminal) term_bell();
}

long backend_bells() { return bell_count; }

void backend_pause(int ms) {
    if (active != kind::terminal) return;
    term_render();
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    last_render = std::chrono::steady_clock::now();
}

void backend_exit_hook(void (*hook)(int status)) { exit_hook = hook; }

void backend_exit(int status) {
    if (screenlog) log_screen("=== screen END exit " + std::to_string(status) + " ===");
    backend_stop();
    if (exit_hook) exit_hook(status);
    std::exit(status);
}
