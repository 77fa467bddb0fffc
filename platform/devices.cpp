// DOS device and drive names on a Linux file system.
#include "platform/devices.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/cp437.h"
#include "platform/sys.h"

namespace {

// A print command at work: its process, and the unnamed file its
// standard error goes to.
struct print_job {
    pid_t pid;
    FILE* errors;
};
std::map<FILE*, print_job> print_jobs;

// Why the last print job failed, as code page 437 text; empty after one
// that worked.
std::string print_error;

// TEXT (UTF-8, as commands write) as code page 437 for the screen: each
// character the code page has becomes its byte, any other a '?', control
// characters a blank.
std::string screen_text(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size();) {
        unsigned char b = static_cast<unsigned char>(text[i]);
        int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
        char32_t u = len == 1 ? b : len == 2 ? b & 0x1F : len == 3 ? b & 0x0F : b & 0x07;
        bool ok = len > 0 && i + len <= text.size();
        for (int k = 1; ok && k < len; ++k) {
            unsigned char c = static_cast<unsigned char>(text[i + k]);
            ok = (c >> 6) == 2;
            u = (u << 6) | (c & 0x3F);
        }
        if (!ok) {
            out.push_back('?');
            ++i;
            continue;
        }
        i += len;
        if (u < 0x20 || u == 0x7F) {
            out.push_back(' ');
            continue;
        }
        int cp = cp437_byte(u);
        out.push_back(cp > 0 ? static_cast<char>(cp) : '?');
    }
    return out;
}

// The first line that is not blank of what a failed command wrote on its
// standard error, trimmed.
std::string first_error_line(FILE* errors) {
    if (!errors || std::fflush(errors) != 0 || std::fseek(errors, 0, SEEK_SET) != 0) return "";
    char buf[1024];
    while (std::fgets(buf, sizeof buf, errors)) {
        std::string line(buf);
        while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back())))
            line.pop_back();
        size_t start = line.find_first_not_of(" \t");
        if (start != std::string::npos) return line.substr(start);
    }
    return "";
}

// A regular file that may be run.
bool runnable(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

bool executable(const std::string& word) {
    if (word.empty()) return false;
    if (word.find('/') != std::string::npos) return runnable(word);
    const char* path = std::getenv("PATH");
    if (!path) return false;
    std::stringstream dirs(path);
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (runnable((dir.empty() ? "." : dir) + "/" + word)) return true;
    return false;
}

// What TARN_PRINTER names: an existing file that is not a program is a file
// even when its name holds blanks; a value whose first word is a program is
// a print command (WORDS); any other value without blanks is a file to be
// created; the rest is refused with the reason in *ERR.
enum class printer_kind { file, command, refused };

printer_kind classify_printer(const char* setting, std::vector<std::string>* words,
                              std::string* err) {
    std::stringstream ss(setting);
    std::string w;
    while (ss >> w) words->push_back(w);
    struct stat st;
    bool exists = stat(setting, &st) == 0;
    if (exists && S_ISDIR(st.st_mode)) {
        *err = std::string("TARN_PRINTER names the directory ") + setting +
               "; it must name a file or a print command";
        return printer_kind::refused;
    }
    if (exists && S_ISREG(st.st_mode) && access(setting, X_OK) != 0) return printer_kind::file;
    if (!words->empty() && executable((*words)[0])) return printer_kind::command;
    if (words->empty()) {
        *err = "TARN_PRINTER holds only blanks; it must name a file or a print command";
        return printer_kind::refused;
    }
    if (words->size() > 1 || std::strpbrk(setting, " \t\n\v\f\r")) {
        *err = "TARN_PRINTER: no command " + (*words)[0] +
               " can be run, and a printer file name holds no blanks";
        return printer_kind::refused;
    }
    return printer_kind::file;
}

FILE* start_print_command(const std::vector<std::string>& words) {
    // What the command says on its standard error is kept, to be shown
    // should it fail.
    FILE* errors = std::tmpfile();
    int fds[2];
    if (pipe(fds) != 0) {
        print_error = screen_text(words[0] + ": " + std::strerror(errno));
        if (errors) std::fclose(errors);
        return nullptr;
    }
    // A command that stops reading early must fail the print job, not end
    // the program: writes to its pipe then fail with EPIPE instead.
    std::signal(SIGPIPE, SIG_IGN);
    pid_t pid = fork();
    if (pid < 0) {
        print_error = screen_text(words[0] + ": " + std::strerror(errno));
        close(fds[0]);
        close(fds[1]);
        if (errors) std::fclose(errors);
        return nullptr;
    }
    if (pid == 0) {
        std::signal(SIGPIPE, SIG_DFL);
        dup2(fds[0], STDIN_FILENO);
        close(fds[0]);
        close(fds[1]);
        // On the terminal the screen belongs to the program: what the
        // command says ("request id is ...") would be written over it and
        // stay there. It goes nowhere; its errors go to the file that is
        // shown should the job fail.
        if (isatty(STDOUT_FILENO)) {
            int null = open("/dev/null", O_WRONLY);
            if (null >= 0) {
                dup2(null, STDOUT_FILENO);
                if (null > STDERR_FILENO) close(null);
            }
        }
        if (errors) {
            dup2(fileno(errors), STDERR_FILENO);
            if (fileno(errors) != STDERR_FILENO) close(fileno(errors));
        } else if (isatty(STDERR_FILENO)) {
            int null = open("/dev/null", O_WRONLY);
            if (null >= 0) {
                dup2(null, STDERR_FILENO);
                if (null > STDERR_FILENO) close(null);
            }
        }
        std::vector<char*> argv;
        for (const auto& w : words) argv.push_back(const_cast<char*>(w.c_str()));
        argv.push_back(nullptr);
        execvp(argv[0], argv.data());
        std::fprintf(stderr, "%s cannot be run: %s\n", argv[0], std::strerror(errno));
        _exit(127);
    }
    close(fds[0]);
    FILE* f = fdopen(fds[1], "w");
    if (!f) {
        close(fds[1]);
        waitpid(pid, nullptr, 0);
        if (errors) std::fclose(errors);
        print_error = screen_text(words[0] + ": " + std::strerror(errno));
        return nullptr;
    }
    print_jobs[f] = {pid, errors};
    return f;
}

// The printer file NAME opened for adding a job; on failure the reason is
// kept.
FILE* open_printer_file(const char* name) {
    FILE* f = sys_fopen(name, "a");
    if (!f) print_error = screen_text(std::string(name) + ": " + std::strerror(errno));
    return f;
}

FILE* open_printer() {
    print_error.clear();
    const char* setting = std::getenv("TARN_PRINTER");
    if (!setting || !*setting) return open_printer_file("prn.txt");
    std::vector<std::string> words;
    std::string err;
    switch (classify_printer(setting, &words, &err)) {
        case printer_kind::command:
            return start_print_command(words);
        case printer_kind::file:
            return open_printer_file(setting);
        default:
            print_error = screen_text(err);
            return nullptr;
    }
}

// The temporary files: a slot is taken by setting its path and then its
// flag, and given back by clearing the flag first, so that a handler that
// interrupts either never reads a path half written.
struct temp_slot {
    volatile sig_atomic_t used = 0;
    char path[4096] = {};
};
temp_slot temps[dev_temp_slots];

// The files being added to, likewise: the flag is set last and cleared
// first.
struct append_slot {
    volatile sig_atomic_t used = 0;
    int fd = -1;
    off_t size = 0;
};
append_slot appends[dev_temp_slots];

// The temporary folders, likewise.
temp_slot tempdirs[2];

// The report being written: its private file (the path, the stream the
// report is written to and a descriptor to read it back) and the report
// file it is for, open for adding. The flag is set last and cleared first,
// as above.
struct report_slot {
    volatile sig_atomic_t used = 0;
    int fd = -1;      // the private file, for reading
    int target = -1;  // the report file
    FILE* f = nullptr;
    char path[4096] = {};
};
report_slot pending;
std::string pending_target;  // the report file's host path

// Takes or gives back the write lock of the report file TARGET. A file
// system without locks still takes the report, unlocked. The lock belongs
// to TARGET's open file, not to the process: a process lock would go with
// the close of the stream the append writes through, before a failed
// append is cut back, and another program's report appended meanwhile
// would be cut with it. A system without such locks takes a process lock.
void lock_report(int target, bool take) {
    struct flock lk = {};
    lk.l_type = take ? F_WRLCK : F_UNLCK;
    lk.l_whence = SEEK_SET;
    int r;
#ifdef F_OFD_SETLKW
    while ((r = fcntl(target, take ? F_OFD_SETLKW : F_OFD_SETLK, &lk)) != 0 && errno == EINTR) {
    }
    if (r == 0 || errno != EINVAL) return;
#endif
    while ((r = fcntl(target, take ? F_SETLKW : F_SETLK, &lk)) != 0 && errno == EINTR) {
    }
}

// Appends what the descriptor FROM holds to TARGET (open with O_APPEND)
// under the lock; a failure cuts TARGET back to its length before. Only
// calls that a signal handler may make: the way of a signal or an exit.
int append_raw(int from, int target) {
    lock_report(target, true);
    struct stat st;
    const bool regular = fstat(target, &st) == 0 && S_ISREG(st.st_mode);
    const off_t old = regular ? st.st_size : 0;
    static char buf[16384];
    bool ok = true;
    for (off_t at = 0; ok;) {
        ssize_t n = pread(from, buf, sizeof buf, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        at += n;
        for (ssize_t done = 0; ok && done < n;) {
            ssize_t w = write(target, buf + done, static_cast<size_t>(n - done));
            if (w < 0 && errno == EINTR) continue;
            if (w <= 0)
                ok = false;
            else
                done += w;
        }
    }
    if (!ok && regular && ftruncate(target, old) != 0) {
        // Nothing more can be done on the way out.
    }
    lock_report(target, false);
    return ok ? 0 : -1;
}

// The same on the way of a report closed in the run, through the
// platform's calls: the report file opened for adding as a stream, its
// writes and the sync checked.
int append_stream(int from, int target, const std::string& path) {
    lock_report(target, true);
    struct stat st;
    const bool regular = sys_fstat(target, &st) == 0 && S_ISREG(st.st_mode);
    const off_t old = regular ? st.st_size : 0;
    FILE* to = sys_fopen(path.c_str(), "a");
    bool ok = to != nullptr;
    static char buf[16384];
    for (int64_t at = 0; ok;) {
        long n = sys_pread(from, buf, sizeof buf, at);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = n == 0;
            break;
        }
        at += n;
        ok = std::fwrite(buf, 1, static_cast<size_t>(n), to) == static_cast<size_t>(n);
    }
    if (to) {
        if (std::fflush(to) != 0 || std::ferror(to)) ok = false;
        // The disk may take the bytes and find no room for them only later.
        if (ok && regular && fdatasync(target) != 0 && errno != EINVAL) ok = false;
        if (std::fclose(to) != 0) ok = false;
    }
    if (!ok && regular && ftruncate(target, old) != 0) {
        // The report file could not be cut back; the caller says it failed.
    }
    lock_report(target, false);
    return ok ? 0 : -1;
}

// Ends the pending report, with the private file appended on the way of a
// signal or an exit (APPEND), removed and closed; its stream stays to its
// owner (what it still buffers goes to the removed file). Only calls that
// a signal handler may make.
void finish_pending(bool append) {
    if (!pending.used) return;
    pending.used = 0;
    if (append) append_raw(pending.fd, pending.target);
    unlink(pending.path);
    close(pending.fd);
    close(pending.target);
}

// The file a path leads to, so that the private file of a report goes on
// the disk of the file it is for.
std::string resolved(const std::string& path) {
    char buf[PATH_MAX];
    struct stat st;
    if (sys_lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && realpath(path.c_str(), buf))
        return buf;
    return path;
}

}  // namespace

bool dev_isprinter(const char* name) {
    return std::strcmp(name, "PRN") == 0 || std::strcmp(name, "prn") == 0;
}

namespace {

// A name as typed is code page 437 bytes; the file system's names are in
// the terminal's encoding, UTF-8. Printable ASCII stays as it is; every
// other byte becomes the character the screen shows for it (a control code
// typed into a name shows as its glyph, and the file is named by that).
std::string host_text(const std::string& dos) {
    std::string out;
    for (char c : dos) {
        uint8_t b = static_cast<uint8_t>(c);
        if (b >= 0x20 && b < 0x7F)
            out.push_back(c);
        else
            utf8_append(&out, cp437_glyph(b));
    }
    return out;
}

}  // namespace

std::string dev_path(const char* name) {
    if (std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':') {
        char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
        std::string var = std::string("TARN_DRIVE_") + letter;
        const char* dir = std::getenv(var.c_str());
        std::string rest = host_text(name + 2);
        for (char& c : rest)
            if (c == '\\') c = '/';
        while (!rest.empty() && rest[0] == '/') rest.erase(0, 1);
        std::string base = (dir && *dir) ? dir : ".";
        if (rest.empty()) return base;
        return base + "/" + rest;
    }
    return host_text(name);
}

FILE* dev_fopen(const char* name, const char* mode) {
    if (dev_isprinter(name) && (mode[0] == 'w' || mode[0] == 'a')) return open_printer();
    return sys_fopen(dev_path(name).c_str(), mode);
}

int dev_fclose(FILE* f) {
    auto job = print_jobs.find(f);
    int rc = std::fclose(f);
    if (job == print_jobs.end()) return rc == 0 ? 0 : EOF;
    print_job pj = job->second;
    print_jobs.erase(job);
    int status = 0;
    pid_t waited;
    while ((waited = waitpid(pj.pid, &status, 0)) < 0 && errno == EINTR) {
    }
    bool ok = waited == pj.pid && rc == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!ok) {
        // The command's own word for it, else how it ended.
        std::string why = first_error_line(pj.errors);
        if (why.empty()) {
            if (waited != pj.pid)
                why = "the print command could not be waited for";
            else if (WIFSIGNALED(status))
                why = "the print command was ended by signal " + std::to_string(WTERMSIG(status));
            else if (WIFEXITED(status) && WEXITSTATUS(status) != 0)
                why = "the print command ended with exit status " +
                      std::to_string(WEXITSTATUS(status));
            else
                why = "the print command stopped reading before the end of the job";
        }
        print_error = screen_text(why);
    } else {
        print_error.clear();
    }
    if (pj.errors) std::fclose(pj.errors);
    return ok ? 0 : EOF;
}

const std::string& dev_print_error() { return print_error; }

int dev_open_read(const char* name) {
    return sys_open(dev_path(name).c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
}

long dev_read(int fd, char* buf, size_t n) {
    backend_checkbreak();
    for (;;) {
        // A named pipe, a terminal or a device may have nothing yet (and a
        // pipe no writer has opened reads as ended): wait for it first.
        if (backend_waitfd(fd) != 0) return -1;
        long got = sys_read(fd, buf, n);
        if (got >= 0) return got;
        if (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) return -1;
    }
}

bool dev_samefile(const char* a, const char* b) {
    if (std::strcmp(a, b) == 0) return true;
    struct stat sa, sb;
    if (sys_stat(dev_path(a).c_str(), &sa) != 0 || sys_stat(dev_path(b).c_str(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

int dev_remove(const char* name) { return std::remove(dev_path(name).c_str()); }

int dev_check(std::string* err) {
    const char* printer = std::getenv("TARN_PRINTER");
    if (printer && *printer) {
        std::vector<std::string> words;
        if (classify_printer(printer, &words, err) == printer_kind::refused) return -1;
    }
    return 0;
}

FILE* dev_temp_fopen(const char* path) {
    size_t n = std::strlen(path);
    temp_slot* slot = nullptr;
    for (temp_slot& t : temps)
        if (!t.used && n < sizeof t.path) {
            slot = &t;
            break;
        }
    if (!slot) {
        errno = n >= sizeof slot->path ? ENAMETOOLONG : EMFILE;
        return nullptr;
    }
    sigset_t all, old;
    sigfillset(&all);
    sys->threadmask(SIG_BLOCK, &all, &old);
    FILE* f = sys_fopen(path, "wx");
    int e = errno;
    if (f) {
        std::memcpy(slot->path, path, n + 1);
        slot->used = 1;
    }
    sys->threadmask(SIG_SETMASK, &old, nullptr);
    errno = e;
    return f;
}

void dev_temp_drop(const char* path) {
    for (temp_slot& t : temps)
        if (t.used && std::strcmp(t.path, path) == 0) {
            t.used = 0;
            return;
        }
}

int dev_append_guard(int fd, long size) {
    for (append_slot& a : appends)
        if (!a.used) {
            a.fd = fd;
            a.size = static_cast<off_t>(size);
            a.used = 1;
            return 0;
        }
    return -1;
}

void dev_append_done(int fd) {
    for (append_slot& a : appends)
        if (a.used && a.fd == fd) {
            a.used = 0;
            return;
        }
}

std::string dev_temp_dir(const char* templ) {
    size_t n = std::strlen(templ);
    temp_slot* slot = nullptr;
    for (temp_slot& t : tempdirs)
        if (!t.used && n < sizeof t.path) {
            slot = &t;
            break;
        }
    if (!slot) return "";
    std::string path(templ);
    sigset_t all, old;
    sigfillset(&all);
    sys->threadmask(SIG_BLOCK, &all, &old);
    bool made = mkdtemp(path.data()) != nullptr;
    if (made) {
        std::memcpy(slot->path, path.c_str(), n + 1);
        slot->used = 1;
    }
    sys->threadmask(SIG_SETMASK, &old, nullptr);
    return made ? path : "";
}

int dev_temp_dir_drop(const std::string& path) {
    int rc = rmdir(path.c_str());
    bool gone = rc == 0 || errno == ENOENT;
    for (temp_slot& t : tempdirs)
        if (t.used && path == t.path) {
            if (gone) t.used = 0;
            break;
        }
    return rc;
}

FILE* dev_report_begin(const char* name) {
    if (pending.used) return nullptr;
    const std::string target = dev_path(name);
    const int t = sys_open(target.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (t < 0) return nullptr;
    // Beside the file a symbolic link leads to, on its disk; beside the
    // link when that folder takes no file of ours (a link to a device).
    auto folder = [](const std::string& p) {
        const size_t slash = p.rfind('/');
        return slash == std::string::npos ? std::string() : p.substr(0, slash + 1);
    };
    const std::string dirs[2] = {folder(resolved(target)), folder(target)};
    sigset_t all, old;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &old);
    FILE* f = nullptr;
    int fd = -1;
    std::string path;
    for (int d = 0; d < 2 && !f; ++d) {
        if (d == 1 && dirs[1] == dirs[0]) break;
        for (int i = 0; i < 100 && !f; ++i) {
            path = dirs[d] + ".printer.wrk." + std::to_string(getpid()) + "-" +
                   std::to_string(i) + ".tmp";
            if (path.size() >= sizeof pending.path) break;
            f = sys_fopen(path.c_str(), "wx");
            if (!f && errno != EEXIST) break;
        }
    }
    if (f) fd = sys_open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        std::memcpy(pending.path, path.c_str(), path.size() + 1);
        pending.fd = fd;
        pending.target = t;
        pending.f = f;
        pending_target = target;
        pending.used = 1;
    }
    sigprocmask(SIG_SETMASK, &old, nullptr);
    if (fd < 0) {
        if (f) {
            std::fclose(f);
            unlink(path.c_str());
        }
        close(t);
        return nullptr;
    }
    return f;
}

int dev_report_end(FILE* f) {
    if (!pending.used || pending.f != f) return -1;
    bool ok = std::fflush(f) == 0 && !std::ferror(f);
    // No signal meanwhile: the handler would add the report a second time.
    sigset_t all, old;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &old);
    if (ok && append_stream(pending.fd, pending.target, pending_target) != 0) ok = false;
    finish_pending(false);
    sigprocmask(SIG_SETMASK, &old, nullptr);
    std::fclose(f);
    return ok ? 0 : -1;
}

void dev_report_drop(FILE* f) {
    if (!pending.used || pending.f != f) return;
    sigset_t all, old;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &old);
    finish_pending(false);
    sigprocmask(SIG_SETMASK, &old, nullptr);
    std::fclose(f);
}

void dev_temp_remove_all() {
    // What a report shows has been written out page by page: it is added
    // to the report file as when the user leaves it.
    finish_pending(true);
    for (temp_slot& t : temps)
        if (t.used) {
            unlink(t.path);
            t.used = 0;
        }
    for (temp_slot& t : tempdirs)
        if (t.used) {
            rmdir(t.path);
            t.used = 0;
        }
    for (append_slot& a : appends)
        if (a.used) {
            // On an exit the streams are flushed after this: what is still
            // buffered for the file then goes nowhere instead of after the
            // cut.
            bool cut = ftruncate(a.fd, a.size) == 0;
            int null = open("/dev/null", O_WRONLY);
            if (cut && null >= 0) dup2(null, a.fd);
            if (null >= 0) close(null);
            a.used = 0;
        }
}
