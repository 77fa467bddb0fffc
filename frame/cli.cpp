// The command-line programs' frame, over the host files of the platform.
#include "frame/cli.h"

#include <cerrno>
#include <cstring>

#include "frame/version.h"
#include "platform/backend.h"
#include "platform/hostfile.h"

// Gives command-line programs their file access and their argument parsing. The file functions
// hand straight on to the platform's host layer, and cli_stamp also spreads the layer's record
// over separate results. cli_parse walks the arguments once, from left to right, and its result
// tells the caller to go on or to exit. cli_outname then serves a run that was given no output
// name.
void cli_start() { backend_handlers(); }

int cli_open(const char* path) { return host_open_read(path); }

long cli_read(int fd, char* buf, size_t n) { return host_read(fd, buf, n); }

int cli_write(int fd, const char* buf, size_t n) { return host_write(fd, buf, n); }

int cli_rewind(int fd) { return host_rewind(fd); }

int cli_close(int fd) { return host_close(fd); }

int cli_scratch() { return host_scratch(); }

int cli_stamp(int fd, bool* regular, int64_t* size, int64_t* mtime_ns) {
    host_stamp st;
    // On failure the three results keep what the caller had in them.
    if (host_stamp_of(fd, &st) != 0) return -1;
    *regular = st.regular;
    *size = st.size;
    *mtime_ns = st.mtime_ns;
    return 0;
}

bool cli_exists(const char* path) { return host_exists(path); }

bool cli_is_file(const char* path, int fd) { return host_is_file(path, fd); }

int cli_parse(int argc, char** argv, const char* prog, const char* usage, const char* help,
              const cli_option* options, int n, cli_args* args, FILE* out, FILE* err) {
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        const bool version = std::strcmp(a, "--version") == 0;
        if (version || std::strcmp(a, "-h") == 0 || std::strcmp(a, "--help") == 0) {
            if (version)
                std::fprintf(out, "%s (The TARN System) %s, commit %s\n", prog, tarn_version(),
                             tarn_commit());
            else
                std::fprintf(out, "%s%s", usage, help);
            // A full disk or a closed standard output is no help given.
            if (std::fflush(out) != 0 || std::ferror(out)) {
                std::fprintf(err, "%s: standard output cannot be written: %s\n", prog,
                             std::strerror(errno));
                return 1;
            }
            return 0;
        }
        const cli_option* own = nullptr;
        for (int k = 0; k < n; ++k)
            if (std::strcmp(a, options[k].name) == 0) own = &options[k];
        // A value is taken whatever it looks like: "-o --force" names the output "--force" and
        // does not set the force flag.
        bool valued = own || std::strcmp(a, "-o") == 0;
        if (valued && i + 1 >= argc) {
            std::fprintf(err, "%s: %s needs a value\n%s", prog, a, usage);
            return 2;
        }
        if (own) {
            if (own->take(argv[++i], own->ctx, err) != 0) {
                std::fprintf(err, "%s", usage);
                return 2;
            }
        } else if (valued) {
            args->out = argv[++i];
        } else if (std::strcmp(a, "--force") == 0) {
            // A lone "-" fails this test and so becomes FILE, the name of standard input.
            args->force = true;
        } else if (a[0] == '-' && a[1] != 0) {
            std::fprintf(err, "%s: unknown option %s\n%s", prog, a, usage);
            return 2;
        } else if (!args->file) {
            args->file = a;
        } else {
            std::fprintf(err, "%s: one FILE only (%s)\n%s", prog, a, usage);
            return 2;
        }
    }
    if (!args->file) {
        std::fprintf(err, "%s", usage);
        return 2;
    }
    // -1 cannot be confused with an exit status, as those are 0, 1 or 2.
    return -1;
}

std::string cli_outname(const char* file, const char* ext) {
    std::string s = file;
    size_t slash = s.rfind('/');
    size_t dot = s.rfind('.');
    // A dot counts only past the first character after the last slash. "a/b.txt" (slash 1, dot 3)
    // gives "a/b.dat"; "v1.2/raw" (slash 4, dot 2) and "d/.raw" (slash 1, dot 2) keep their names
    // and get EXT added.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash + 1)) s.erase(dot);
    return s + ext;
}
