// The frame of the command-line programs (import, export): no screen and
// no keys, files named on the command line as host paths in the terminal's
// encoding, "-" for standard input. What the full-screen programs get from
// startup, these get from cli_start.
#pragma once

#include <cstddef>
#include <cstdint>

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
