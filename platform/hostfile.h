// Files named on a command line (the import and export programs): host
// paths as the shell gives them, in the terminal's encoding, with no drive
// letters and no printer; "-" is standard input.
#pragma once

#include <cstddef>
#include <cstdint>

// Opens PATH for reading ("-": standard input). Returns the descriptor, or
// -1 with errno set.
int host_open_read(const char* path);

// Reads up to N bytes as read(2) does, a read cut short by a signal taken
// up again. Returns the bytes read, 0 at the end, -1 on failure.
long host_read(int fd, char* buf, size_t n);

// Writes N bytes whole; 0, or -1 on failure.
int host_write(int fd, const char* buf, size_t n);

// Goes back to the start of FD; 0, or -1 when it cannot seek.
int host_rewind(int fd);

// Closes FD (standard input is left open); 0, or -1 on failure.
int host_close(int fd);

// A private scratch file for reading again what a pipe gave: made in
// TMPDIR (or /tmp) and removed from the directory at once, so that nothing
// is left behind whatever ends the program. Returns a descriptor open for
// reading and writing, or -1.
int host_scratch();

// What tells a file that changed between two reads from one that did not.
struct host_stamp {
    bool regular = false;
    int64_t size = 0;
    int64_t mtime_ns = 0;
};
int host_stamp_of(int fd, host_stamp* st);

// True when PATH exists (as any kind of file, a dangling link included).
bool host_exists(const char* path);

// True when PATH names the file open as FD.
bool host_is_file(const char* path, int fd);
