// The frame of the command-line programs (import, export): no screen and
// no keys, files named on the command line as host paths in the terminal's
// encoding, "-" for standard input. What the full-screen programs get from
// startup, these get from cli_start.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

// Arranges that a signal that ends the program first removes the output
// file being written under its temporary name.
void cli_start();

// Opens PATH for reading ("-": standard input). Returns the descriptor, or
// -1 with errno set.
int cli_open(const char* path);

// Reads up to N bytes: the bytes read, 0 at the end, -1 on failure.
long cli_read(int fd, char* buf, size_t n);

// Writes N bytes whole: 0, or -1 on failure.
int cli_write(int fd, const char* buf, size_t n);

// Back to the start of FD: 0, or -1 when it cannot seek.
int cli_rewind(int fd);

// Closes FD (standard input stays open).
int cli_close(int fd);

// A private scratch file, gone from its directory already (see
// host_scratch); a descriptor for reading and writing, or -1.
int cli_scratch();

// Size and time of change of FD, to see that a file did not change between
// two passes: 0, or -1. *REGULAR tells a regular file from a pipe.
int cli_stamp(int fd, bool* regular, int64_t* size, int64_t* mtime_ns);

// True when PATH exists; true when PATH names the file open as FD.
bool cli_exists(const char* path);
bool cli_is_file(const char* path, int fd);

// What every command-line program is given: one FILE, -o OUT, --force.
struct cli_args {
    const char* file = nullptr;
    const char* out = nullptr;
    bool force = false;
};

// An option of the program's own, with the value after it: NAME
// ("--missing") and TAKE, which gets the value and CTX (the program's
// data) and returns 0, or -1 after saying on ERR why the value is wrong.
struct cli_option {
    const char* name;
    int (*take)(const char* value, void* ctx, FILE* err);
    void* ctx;
};

// Parses ARGV of the program PROG: FILE, -o OUT, --force and the program's
// own OPTIONS (N of them); -h or --help prints USAGE and HELP on OUT,
// --version the package's version. Returns -1 when the program is to run
// with *ARGS, else its exit status: 0 after the help or the version (1
// when OUT cannot take them), 2 after a line on ERR saying what is wrong
// and USAGE.
int cli_parse(int argc, char** argv, const char* prog, const char* usage, const char* help,
              const cli_option* options, int n, cli_args* args, FILE* out, FILE* err);

// The output's name when none is given: FILE with its extension (if any,
// after its last slash) replaced by EXT (".dat").
std::string cli_outname(const char* file, const char* ext);
