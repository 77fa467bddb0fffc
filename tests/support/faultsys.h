// A stand-in for the platform's file and system calls (platform/sys.h)
// that injects faults into the files whose path ends with a given name, as
// a storage engine tests its environment: a write that fails at byte N (at
// byte 0, a full disk), a rename that fails, reads cut short, a read that
// fails at byte N, a file that may not be read or written. Every other call, and every call on
// another file, is the system's own. In force for the life of a faultsys object; the counts tell a
// test that the fault was met.
#pragma once

#include <cstdint>
#include <string>

struct faultplan {
    std::string name;             // the files it touches: paths ending in NAME ("" every file)
    int64_t write_fails_at = -1;  // bytes such a file opened for writing takes in all; the
                                  // write that would go beyond fails (ENOSPC); -1: none
    bool rename_fails = false;    // a rename onto such a file fails (EIO)
    int read_chunk = 0;           // a read of such a file gives at most this many bytes
    int64_t read_fails_at = -1;   // a read of such a file at or beyond this byte fails (EIO)
    bool deny_reading = false;    // such a file cannot be opened for reading (EACCES)
    bool deny_writing = false;    // nor opened for writing, made, renamed onto, removed or cut
};

class faultsys {
public:
    explicit faultsys(const faultplan& plan);
    ~faultsys();
    faultsys(const faultsys&) = delete;
    faultsys& operator=(const faultsys&) = delete;

    int writes_failed() const;   // writes that failed
    int renames_failed() const;  // renames that failed
    int reads_short() const;     // reads cut short by read_chunk
    int reads_failed() const;    // reads that failed
};
