// The command-line programs' frame, over the host files of the platform.
#include "frame/cli.h"

#include "platform/backend.h"
#include "platform/hostfile.h"

void cli_start() { backend_handlers(); }

int cli_open(const char* path) { return host_open_read(path); }

long cli_read(int fd, char* buf, size_t n) { return host_read(fd, buf, n); }

int cli_write(int fd, const char* buf, size_t n) { return host_write(fd, buf, n); }

int cli_rewind(int fd) { return host_rewind(fd); }

int cli_close(int fd) { return host_close(fd); }

int cli_scratch() { return host_scratch(); }

int cli_stamp(int fd, bool* regular, int64_t* size, int64_t* mtime_ns) {
    host_stamp st;
    if (host_stamp_of(fd, &st) != 0) return -1;
    *regular = st.regular;
    *size = st.size;
    *mtime_ns = st.mtime_ns;
    return 0;
}

bool cli_exists(const char* path) { return host_exists(path); }

bool cli_is_file(const char* path, int fd) { return host_is_file(path, fd); }
