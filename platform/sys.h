// The file and system calls of the package (the opening, reading and
// renaming of files, their status, the cores the program may run on, the
// signal mask of a thread), made here only: through one table, the
// system's own calls unless a test has put a stand-in in its place that
// injects faults (a write that fails at byte N, a full disk, a rename that
// fails, a short read). Everything above the platform calls these and not
// the system.
#pragma once

#include <signal.h>
#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>

struct sysio {
    FILE* (*fopen)(const char* path, const char* mode);
    int (*open)(const char* path, int flags, int mode);
    long (*read)(int fd, void* buf, size_t n);
    long (*pread)(int fd, void* buf, size_t n, int64_t at);
    int (*fstat)(int fd, struct stat* st);
    int (*stat)(const char* path, struct stat* st);
    int (*lstat)(const char* path, struct stat* st);
    int (*access)(const char* path, int how);
    int (*rename)(const char* from, const char* to);
    int (*remove)(const char* path);
    int (*truncate)(const char* path, int64_t size);
    int (*cores)();  // the cores this process may run on; 0 when unknown
    int (*threadmask)(int how, const sigset_t* set, sigset_t* old);  // this thread's
};

// The system's own calls, and the table in force (sys_host unless a test
// replaced it with sys_use; nullptr puts the system's own back).
extern const sysio sys_host;
extern const sysio* sys;
void sys_use(const sysio* table);

inline FILE* sys_fopen(const char* path, const char* mode) { return sys->fopen(path, mode); }
inline int sys_open(const char* path, int flags, int mode = 0) {
    return sys->open(path, flags, mode);
}
// read(2) and pread(2): the bytes read, 0 at the end, -1 with errno set.
inline long sys_read(int fd, void* buf, size_t n) { return sys->read(fd, buf, n); }
inline long sys_pread(int fd, void* buf, size_t n, int64_t at) {
    return sys->pread(fd, buf, n, at);
}
inline int sys_fstat(int fd, struct stat* st) { return sys->fstat(fd, st); }
inline int sys_stat(const char* path, struct stat* st) { return sys->stat(path, st); }
inline int sys_lstat(const char* path, struct stat* st) { return sys->lstat(path, st); }
inline int sys_access(const char* path, int how) { return sys->access(path, how); }
inline int sys_rename(const char* from, const char* to) { return sys->rename(from, to); }
inline int sys_remove(const char* path) { return sys->remove(path); }
inline int sys_truncate(const char* path, int64_t size) { return sys->truncate(path, size); }
inline int sys_cores() { return sys->cores(); }

// Blocks on this thread every signal but those of a fault of its own
// (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS), keeping the mask it
// had in *OLD; sys_signals_back sets that mask again.
void sys_hold_signals(sigset_t* old);
void sys_signals_back(const sigset_t* old);
