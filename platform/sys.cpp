// The system's own file and system calls, and the table in force.
#include "platform/sys.h"

#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <initializer_list>

namespace {

long host_read_call(int fd, void* buf, size_t n) { return static_cast<long>(::read(fd, buf, n)); }

long host_pread(int fd, void* buf, size_t n, int64_t at) {
    // Reads at AT without moving the descriptor's file offset.
    return static_cast<long>(::pread(fd, buf, n, static_cast<off_t>(at)));
}

int host_open_call(const char* path, int flags, int mode) {
    // The mode counts only when FLAGS can create a file, so passing it every time is harmless.
    return ::open(path, flags, static_cast<mode_t>(mode));
}

int host_truncate(const char* path, int64_t size) {
    return ::truncate(path, static_cast<off_t>(size));
}

int host_cores() {
    cpu_set_t set;
    // Pid 0 means the calling thread, so a restricted affinity mask lowers the count.
    if (sched_getaffinity(0, sizeof set, &set) != 0) return 0;
    return CPU_COUNT(&set);
}

}  // namespace

// Filled by position: entries must keep the order of sysio's members, as stat and lstat share a
// type and could swap unnoticed.
const sysio sys_host = {
    [](const char* path, const char* mode) { return std::fopen(path, mode); },
    host_open_call,
    host_read_call,
    host_pread,
    [](int fd, struct stat* st) { return ::fstat(fd, st); },
    [](const char* path, struct stat* st) { return ::stat(path, st); },
    [](const char* path, struct stat* st) { return ::lstat(path, st); },
    [](const char* path, int how) { return ::access(path, how); },
    [](const char* from, const char* to) { return std::rename(from, to); },
    [](const char* path) { return std::remove(path); },
    host_truncate,
    host_cores,
    [](int how, const sigset_t* set, sigset_t* old) { return pthread_sigmask(how, set, old); },
};

const sysio* sys = &sys_host;

// Only the pointer is kept, so TABLE must outlive its use.
void sys_use(const sysio* table) { sys = table ? table : &sys_host; }

void sys_hold_signals(sigset_t* old) {
    sigset_t all;
    sigfillset(&all);
    // Linux kills the process, bypassing any handler, if a fault raises a signal its thread has
    // blocked.
    for (int sig : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS}) sigdelset(&all, sig);
    sys->threadmask(SIG_BLOCK, &all, old);
}

// Replaces the whole mask, so signals blocked before the hold stay blocked.
void sys_signals_back(const sigset_t* old) { sys->threadmask(SIG_SETMASK, old, nullptr); }
