// The fault-injecting stand-in for the platform's calls: streams opened for
// writing are wrapped so that their bytes are counted, descriptors are
// known by the file they lead to.
#include "tests/support/faultsys.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <set>
#include <utility>

#include "platform/sys.h"

namespace {

std::atomic<int> failed_writes{0}, failed_renames{0}, short_reads{0}, failed_reads{0};

// The plan, the table of calls, and the files of the plan opened as
// descriptors, by device and inode (the descriptor's number may be taken
// by another file once it is closed); made at first use, so that a
// program can put the stand-in in place before its main.
struct state {
    faultplan plan;
    sysio table;
    std::mutex mutex;
    std::set<std::pair<dev_t, ino_t>> files;
};

state& the() {
    static state s;
    return s;
}

bool matches(const char* path) {
    const size_t n = std::strlen(path), k = the().plan.name.size();
    return n >= k && the().plan.name.compare(0, k, path + n - k) == 0;
}

bool planned(int fd) {
    struct stat st;
    if (::fstat(fd, &st) != 0) return false;
    std::lock_guard<std::mutex> lock(the().mutex);
    return the().files.count({st.st_dev, st.st_ino}) > 0;
}

// A stream of the plan opened for writing: the real one beneath it, and
// the bytes written so far.
struct counted {
    FILE* real;
    int64_t written;
};

ssize_t counted_write(void* c, const char* buf, size_t n) {
    auto* w = static_cast<counted*>(c);
    size_t room = n;
    if (the().plan.write_fails_at >= 0) {
        const int64_t left = the().plan.write_fails_at - w->written;
        room = left <= 0 ? 0 : static_cast<size_t>(left) < n ? static_cast<size_t>(left) : n;
    }
    // What the disk takes reaches the file; the write fails beyond it.
    if (room > 0 && std::fwrite(buf, 1, room, w->real) != room) return -1;
    w->written += static_cast<int64_t>(room);
    if (room < n) {
        ++failed_writes;
        errno = ENOSPC;
        return -1;
    }
    return static_cast<ssize_t>(n);
}

ssize_t counted_read(void* c, char* buf, size_t n) {
    return static_cast<ssize_t>(std::fread(buf, 1, n, static_cast<counted*>(c)->real));
}

int counted_seek(void* c, off64_t* at, int whence) {
    auto* w = static_cast<counted*>(c);
    if (std::fflush(w->real) != 0 || fseeko(w->real, *at, whence) != 0) return -1;
    *at = ftello(w->real);
    return 0;
}

int counted_close(void* c) {
    auto* w = static_cast<counted*>(c);
    const int rc = std::fclose(w->real);
    delete w;
    return rc;
}

// Whether opening PATH to read (or to write) is refused; errno is set then.
bool denied(const char* path, bool writing) {
    const faultplan& p = the().plan;
    if (!matches(path) || !(writing ? p.deny_writing : p.deny_reading)) return false;
    errno = EACCES;
    return true;
}

FILE* fault_fopen(const char* path, const char* mode) {
    const bool writing = mode[0] != 'r' || std::strchr(mode, '+');
    if (denied(path, writing)) return nullptr;
    FILE* real = sys_host.fopen(path, mode);
    if (!real || !matches(path) || (mode[0] != 'w' && mode[0] != 'a')) return real;
    auto* w = new counted{real, 0};
    FILE* f = fopencookie(w, mode, {counted_read, counted_write, counted_seek, counted_close});
    if (!f) {
        std::fclose(real);
        delete w;
    }
    return f;
}

int fault_open(const char* path, int flags, int mode) {
    if (denied(path, (flags & O_ACCMODE) != O_RDONLY || (flags & O_CREAT))) return -1;
    const int fd = sys_host.open(path, flags, mode);
    struct stat st;
    if (fd >= 0 && matches(path) && ::fstat(fd, &st) == 0) {
        std::lock_guard<std::mutex> lock(the().mutex);
        the().files.insert({st.st_dev, st.st_ino});
    }
    return fd;
}

// How much of a read of N bytes at byte AT of a planned file may be read:
// -1 when the read fails there.
long allowed(size_t n, int64_t at) {
    if (the().plan.read_fails_at >= 0 && at >= the().plan.read_fails_at) {
        ++failed_reads;
        errno = EIO;
        return -1;
    }
    long k = static_cast<long>(n);
    if (the().plan.read_fails_at >= 0 && at + k > the().plan.read_fails_at)
        k = static_cast<long>(the().plan.read_fails_at - at);
    if (the().plan.read_chunk > 0 && k > the().plan.read_chunk) {
        k = the().plan.read_chunk;
        ++short_reads;
    }
    return k;
}

long fault_read(int fd, void* buf, size_t n) {
    if (!planned(fd)) return sys_host.read(fd, buf, n);
    const long k = allowed(n, static_cast<int64_t>(::lseek(fd, 0, SEEK_CUR)));
    return k < 0 ? -1 : sys_host.read(fd, buf, static_cast<size_t>(k));
}

long fault_pread(int fd, void* buf, size_t n, int64_t at) {
    if (!planned(fd)) return sys_host.pread(fd, buf, n, at);
    const long k = allowed(n, at);
    return k < 0 ? -1 : sys_host.pread(fd, buf, static_cast<size_t>(k), at);
}

int fault_rename(const char* from, const char* to) {
    if (denied(to, true)) return -1;
    if (the().plan.rename_fails && matches(to)) {
        ++failed_renames;
        errno = EIO;
        return -1;
    }
    return sys_host.rename(from, to);
}

int fault_access(const char* path, int how) {
    if (((how & W_OK) && denied(path, true)) || ((how & R_OK) && denied(path, false))) return -1;
    return sys_host.access(path, how);
}

int fault_remove(const char* path) { return denied(path, true) ? -1 : sys_host.remove(path); }

int fault_truncate(const char* path, int64_t size) {
    return denied(path, true) ? -1 : sys_host.truncate(path, size);
}

sysio table() {
    sysio t = sys_host;
    t.access = fault_access;
    t.remove = fault_remove;
    t.truncate = fault_truncate;
    t.fopen = fault_fopen;
    t.open = fault_open;
    t.read = fault_read;
    t.pread = fault_pread;
    t.rename = fault_rename;
    return t;
}

}  // namespace

faultsys::faultsys(const faultplan& p) {
    the().plan = p;
    failed_writes = failed_renames = short_reads = failed_reads = 0;
    {
        std::lock_guard<std::mutex> lock(the().mutex);
        the().files.clear();
    }
    the().table = table();
    sys_use(&the().table);
}

faultsys::~faultsys() { sys_use(nullptr); }

int faultsys::writes_failed() const { return failed_writes; }
int faultsys::renames_failed() const { return failed_renames; }
int faultsys::reads_short() const { return short_reads; }
int faultsys::reads_failed() const { return failed_reads; }
