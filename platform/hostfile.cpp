// Host files for the command-line programs, through the calls of
// platform/sys where it has them.
#include "platform/hostfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "platform/sys.h"

int host_open_read(const char* path) {
    if (path[0] == '-' && path[1] == 0) return STDIN_FILENO;
    int fd = sys_open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st;
    // A directory opens for reading without an error and would fail only at the first read, so it
    // is turned down here. errno is set after close, which could overwrite it.
    if (sys_fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        close(fd);
        errno = EISDIR;
        return -1;
    }
    return fd;
}

long host_read(int fd, char* buf, size_t n) {
    for (;;) {
        long got = sys_read(fd, buf, n);
        if (got >= 0) return got;
        if (errno != EINTR) return -1;
    }
}

int host_write(int fd, const char* buf, size_t n) {
    // write may take only part of the bytes, as on a pipe, so the rest is offered again; with N
    // zero nothing is written and the result is 0.
    while (n > 0) {
        ssize_t put = write(fd, buf, n);
        if (put < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        buf += put;
        n -= static_cast<size_t>(put);
    }
    return 0;
}

int host_rewind(int fd) { return lseek(fd, 0, SEEK_SET) == 0 ? 0 : -1; }

int host_close(int fd) {
    if (fd == STDIN_FILENO) return 0;
    return close(fd) == 0 ? 0 : -1;
}

int host_scratch() {
    const char* dir = std::getenv("TMPDIR");
    std::string base = dir && *dir ? dir : "/tmp";
    int fd = -1;
#ifdef O_TMPFILE
    // A file made this way never has a name. Where the file system does not support it the open
    // fails, and the named file below takes over.
    fd = sys_open(base.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0) return fd;
#endif
    std::string path = base + "/tarn-XXXXXX";
    fd = mkstemp(path.data());
    if (fd < 0) return -1;
    unlink(path.c_str());
    return fd;
}

int host_stamp_of(int fd, host_stamp* st) {
    struct stat s;
    if (sys_fstat(fd, &s) != 0) return -1;
    st->regular = S_ISREG(s.st_mode);
    st->size = static_cast<int64_t>(s.st_size);
    // Seconds and nanoseconds in one number: 2 s and 5 ns give 2000000005.
    st->mtime_ns = static_cast<int64_t>(s.st_mtim.tv_sec) * 1000000000 + s.st_mtim.tv_nsec;
    return 0;
}

bool host_exists(const char* path) {
    struct stat st;
    return sys_lstat(path, &st) == 0;
}

bool host_is_file(const char* path, int fd) {
    struct stat a, b;
    // Inode numbers are unique only within one device, so both must match.
    return sys_stat(path, &a) == 0 && sys_fstat(fd, &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}
