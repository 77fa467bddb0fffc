// tarn.sys holds the display mode and the output drive flag on its first
// line, read as by "%d %1d".
#include "frame/startup.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "frame/version.h"
#include "platform/backend.h"
#include "platform/devices.h"
#include "platform/sys.h"
#include "stats/isa.h"

// Turns tarn.sys, the command line and the TARN_ environment settings into a program's starting
// state, or ends the program with a one-line message. Options are answered first, so help and
// version work without a tarn.sys. Then readsys fills the two globals here, a mode argument may
// replace the display mode, and the settings are checked before the backend starts. The thread and
// piece settings are not stored: the environment is read again at each call.
int16_t dispmode = 0;
int16_t outdrive = 0;

namespace {

// The set that isspace accepts in the C locale. Plain comparisons also take negative char values,
// which isspace does not.
bool blank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace

// Both globals are cleared first, so an empty file, or one that starts with a letter, returns 0
// with mode 0 and drive flag 0.
int readsys(char* msg) {
    dispmode = 0;
    outdrive = 0;
    FILE* f = sys_fopen("tarn.sys", "r");
    if (!f) {
        std::snprintf(msg, 160, "tarn.sys cannot be opened: %s", std::strerror(errno));
        return -1;
    }
    struct stat st;
    // On Linux, fopen for reading succeeds on a directory and only the read fails, so it is caught
    // here with a clearer reason. If the status call itself fails, the read below decides.
    if (sys_fstat(fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::fclose(f);
        std::snprintf(msg, 160,
                      "tarn.sys is a directory; it must be a file holding the display mode and "
                      "the output drive flag");
        return -1;
    }
    // The first line is all that is read; blanks before and between the two
    // values may run over line ends, as with "%d %1d".
    char text[4096];
    // One byte is held back for the terminator, so at most 4095 bytes are looked at.
    size_t len = std::fread(text, 1, sizeof text - 1, f);
    bool failed = std::ferror(f);
    // Saved before fclose, which may change errno.
    int err = errno;
    std::fclose(f);
    if (failed) {
        std::snprintf(msg, 160, "tarn.sys cannot be read: %s", std::strerror(err));
        return -1;
    }
    // The terminator is neither a blank nor a digit, so it ends each scanning loop below without a
    // length test.
    text[len] = '\0';
    const char* p = text;
    while (blank(*p)) ++p;
    const char* start = p;
    if (*p == '+' || *p == '-') ++p;
    const char* digits = p;
    while (*p >= '0' && *p <= '9') ++p;
    // A value that cannot be scanned keeps its start value 0.
    if (p == digits) return 0;
    // The sign goes along with the digits: "+1" gives mode 1, while "-1" is refused by the range
    // test.
    std::string number(start, p);
    errno = 0;
    long mode = std::strtol(number.c_str(), nullptr, 10);
    // All the digits count as one number, so "12" is refused as mode 12 and not split into 1 and
    // 2. The %.60s keeps a very long number from filling the message.
    if (errno == ERANGE || mode < 0 || mode > 2) {
        std::snprintf(msg, 160, "tarn.sys gives display mode %.60s; it must be 0, 1 or 2",
                      number.c_str());
        return -1;
    }
    dispmode = static_cast<int16_t>(mode);
    while (blank(*p)) ++p;
    // One digit only, as %1d takes it: "2 15" gives mode 2 and drive flag 1. A missing or
    // non-digit second value leaves the flag at 0.
    if (*p >= '0' && *p <= '9') outdrive = static_cast<int16_t>(*p - '0');
    return 0;
}

namespace {

// The last part of argv[0], the name the program was started by.
const char* progname(int argc, char** argv) {
    if (argc < 1 || !argv[0] || !*argv[0]) return "tarn";
    const char* slash = std::strrchr(argv[0], '/');
    // "bin/linfit" gives "linfit"; a name that ends in a slash is kept whole, so the result is
    // never empty.
    return slash && slash[1] ? slash + 1 : argv[0];
}

// TEXT with its blanks turned into line ends where a line would pass 76
// columns.
std::string wrapped(const std::string& text) {
    std::string out = text;
    size_t start = 0;
    while (out.size() - start > 76) {
        // The search starts at start + 76, so a blank there leaves a line of exactly 76. With 100
        // characters and blanks at 70 and 80, the cut falls at 70 and the remaining 29 need no
        // other.
        size_t cut = out.rfind(' ', start + 76);
        // With no blank inside the current line, the rest stays long; going on would cut an
        // earlier line again and never finish.
        if (cut == std::string::npos || cut <= start) break;
        // Swapping one character for another keeps the length, so the positions stay valid.
        out[cut] = '\n';
        start = cut + 1;
    }
    return out;
}

void help(FILE* out, const char* name, const char* what) {
    std::string first = wrapped(std::string(name) + " " + what + ".");
    std::fprintf(out,
                 "Usage: %s [MODE]\n"
                 "       %s --help | --version\n"
                 "\n"
                 "%s\n"
                 "It is a full-screen program of the TARN System for a terminal of at least\n"
                 "80 columns by 25 rows, usually started as \"tarn %s\"; it reads tarn.sys\n"
                 "in the current directory (\"tarn setup\" writes one).\n"
                 "\n"
                 "  MODE       display mode: 0 monochrome, 1 colour, 2 colour adapter with a\n"
                 "             monochrome display (otherwise the one tarn.sys gives)\n"
                 "  --help     show this help and exit\n"
                 "  --version  show the version and exit\n"
                 "\n"
                 "Settings: TARN_KEYS=FILE runs from a key script without a terminal;\n"
                 "TARN_SCREENLOG=FILE logs the screens; TARN_RECORD=FILE records the keys\n"
                 "typed; TARN_PRINTER is the printer, a file or a print command; TARN_DRIVE_B\n"
                 "is the folder of drive B; TARN_THREADS and TARN_PIECE shape the data pass.\n"
                 "\n"
                 "Exit status: 0 done, 1 the report file failed, 2 the program cannot start\n"
                 "or was called wrongly, 3 the key script ran out, 130 Ctrl-C.\n"
                 "Manual: man %s, man tarn.\n",
                 name, name, first.c_str(), name, name);
}

}  // namespace

// The first argument that starts with '-' decides and later ones are not looked at; arguments
// before it are skipped, so "1 --help" still shows the help.
int startopts(int argc, char** argv, const char* name, const char* what, FILE* out, FILE* err) {
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (a[0] != '-') continue;
        if (std::strcmp(a, "--help") == 0 || std::strcmp(a, "-h") == 0) {
            help(out, name, what);
        } else if (std::strcmp(a, "--version") == 0) {
            std::fprintf(out, "%s (The TARN System) %s, commit %s\n", name, tarn_version(),
                         tarn_commit());
        } else {
            std::fprintf(err, "%s: unknown option %.100s (%s --help lists the options)\n",
                         progname(argc, argv), a, name);
            return 2;
        }
        // Flushed here because buffered output to a full disk may fail only at this point, while
        // the status can still tell of it.
        if (std::fflush(out) != 0 || std::ferror(out)) {
            std::fprintf(err, "%s: standard output cannot be written: %s\n", progname(argc, argv),
                         std::strerror(errno));
            return 1;
        }
        return 0;
    }
    return -1;
}

void startup(int argc, char** argv) { startup(argc, argv, progname(argc, argv), "is a program"); }

void startup(int argc, char** argv, const char* name, const char* what) {
    if (int status = startopts(argc, argv, name, what, stdout, stderr); status >= 0)
        std::exit(status);
    const char* prog = progname(argc, argv);
    char msg[160];
    if (readsys(msg) != 0) {
        std::fprintf(stderr, "%s: %s\n", prog, msg);
        std::exit(2);
    }
    if (argc > 1) {
        long mode = std::strtol(argv[1], nullptr, 10);
        if (mode >= 0 && mode <= 2) dispmode = static_cast<int16_t>(mode);
    }
    backend_program(name);
    std::string err;
    // The chain stops at the first failure, so err holds one reason, and a bad setting is reported
    // before the backend is started.
    if (dev_check(&err) != 0 || threads_check(&err) != 0 || isa_check(&err) != 0 ||
        backend_start(&err) != 0) {
        std::fprintf(stderr, "%s: %s\n", prog, err.c_str());
        std::exit(2);
    }
}

namespace {

// TARN_THREADS as a count: the number, 0 when it is unset or empty, -1 when
// it is no whole number from 1 to 1024.
int threads_setting() {
    const char* s = std::getenv("TARN_THREADS");
    if (!s || !*s) return 0;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(s, &end, 10);
    // The *end test refuses trailing text such as "8x"; errno catches numbers too large for a
    // long.
    if (errno != 0 || *end != 0 || v < 1 || v > 1024) return -1;
    return static_cast<int>(v);
}

// TARN_PIECE as bytes: the number, 0 when it is unset or empty, -1 when it
// is no whole number from 1 to 2^30.
long long piece_setting() {
    const char* s = std::getenv("TARN_PIECE");
    if (!s || !*s) return 0;
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(s, &end, 10);
    if (errno != 0 || *end != 0 || v < 1 || v > (1LL << 30)) return -1;
    return v;
}

}  // namespace

// A bad setting falls through to the core count here; threads_check is what reports it.
int tarn_threads() {
    int v = threads_setting();
    if (v > 0) return v;
    // The cores this process may run on: fewer than the machine's when it
    // was started on a set of them (taskset, a container's cpuset).
    if (int cores = sys_cores(); cores > 0) return cores > 1024 ? 1024 : cores;
    // The library may return 0 when the count is unknown, which becomes one thread.
    unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? static_cast<int>(cores > 1024 ? 1024 : cores) : 1;
}

size_t tarn_piece() {
    long long v = piece_setting();
    return v > 0 ? static_cast<size_t>(v) : 0;
}

int threads_check(std::string* err) {
    if (threads_setting() < 0) {
        *err = "TARN_THREADS must be a whole number from 1 to 1024";
        return -1;
    }
    if (piece_setting() < 0) {
        *err = "TARN_PIECE must be a whole number of bytes from 1 to 1073741824";
        return -1;
    }
    return 0;
}

int isa_check(std::string* err) {
    const char* s = std::getenv("TARN_ISA");
    if (!s || !*s) return 0;
    const int level = isa_named(s);
    if (level < 0) {
        *err = "TARN_ISA must be plain, sse2, avx2 or avx512";
        return -1;
    }
    // More than a check: on success the level is in force from here on.
    if (isa_force(level) != 0) {
        *err = std::string("TARN_ISA is ") + isa_name(level) + ", but this processor has " +
               isa_name(isa_machine()) + " at most";
        return -1;
    }
    return 0;
}
