// Output files that are complete or absent.
#include "modules/toolbox/randout.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "platform/devices.h"

namespace {

// A name of our own beside PATH, opened exclusively so that no existing file
// is touched.
FILE* opentemp(const std::string& path, std::string* temp) {
    for (int i = 0; i < 100; ++i) {
        *temp = path + "." + std::to_string(getpid()) + "-" + std::to_string(i) + ".tmp";
        FILE* f = dev_fopen(temp->c_str(), "wx");
        if (f || errno != EEXIST) return f;
    }
    return nullptr;
}

// The file a path leads to, so that a symbolic link keeps pointing at the
// file that is replaced.
std::string resolve(const std::string& path) {
    char buf[PATH_MAX];
    struct stat st;
    if (lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && realpath(path.c_str(), buf))
        return buf;
    return path;
}

}  // namespace

int out_open(outfile* out, const char* name, bool append) {
    *out = outfile{};
    if (dev_isprinter(name)) {
        out->printer = true;
        out->f = dev_fopen(name, append ? "a" : "w");
        return out->f ? 0 : -1;
    }
    out->target = resolve(dev_path(name));
    struct stat st;
    bool exists = stat(out->target.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        // A device or a pipe cannot be replaced by a renamed file; it is
        // written as it is (a directory fails to open here).
        out->f = dev_fopen(out->target.c_str(), append ? "a" : "w");
        return out->f ? 0 : -1;
    }
    // A write-protected file stays as it is, as it would with a plain open.
    if (exists && access(out->target.c_str(), W_OK) != 0) return -1;
    if (append && exists) {
        out->append = true;
        out->oldsize = static_cast<long>(st.st_size);
        out->f = dev_fopen(out->target.c_str(), "a");
        return out->f ? 0 : -1;
    }
    out->f = opentemp(out->target, &out->temp);
    if (!out->f) {
        out->temp.clear();
        return -1;
    }
    // A file written over keeps its permissions.
    if (exists) fchmod(fileno(out->f), st.st_mode & 07777);
    return 0;
}

int out_write(outfile* out, const std::string& text) {
    if (text.empty()) return 0;
    return std::fwrite(text.data(), 1, text.size(), out->f) == text.size() ? 0 : -1;
}

int out_close(outfile* out, bool ok) {
    if (!out->f) return -1;
    if (std::fflush(out->f) != 0 || std::ferror(out->f)) ok = false;
    if (dev_fclose(out->f) != 0) ok = false;
    out->f = nullptr;
    if (!out->temp.empty()) {
        if (ok && std::rename(out->temp.c_str(), out->target.c_str()) != 0) ok = false;
        if (!ok) std::remove(out->temp.c_str());
    } else if (out->append && !ok) {
        // Whatever part of the new cases reached the file is taken off again.
        if (truncate(out->target.c_str(), out->oldsize) != 0) ok = false;
    }
    return ok ? 0 : -1;
}
