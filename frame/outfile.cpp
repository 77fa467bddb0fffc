// Output files that are complete or absent, and the window that reports one
// that is not.
#include "frame/outfile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "frame/keys.h"
#include "frame/screen.h"
#include "platform/devices.h"
#include "platform/sys.h"

namespace {

// A name of our own beside PATH, opened exclusively so that no existing file
// is touched; should a signal end the program, the file is removed.
FILE* opentemp(const std::string& path, std::string* temp) {
    for (int i = 0; i < 100; ++i) {
        *temp = path + "." + std::to_string(getpid()) + "-" + std::to_string(i) + ".tmp";
        FILE* f = dev_temp_fopen(temp->c_str());
        if (f || errno != EEXIST) return f;
    }
    return nullptr;
}

// The file a path leads to, so that a symbolic link keeps pointing at the
// file that is replaced.
std::string resolve(const std::string& path) {
    char buf[PATH_MAX];
    struct stat st;
    if (sys_lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode) && realpath(path.c_str(), buf))
        return buf;
    return path;
}

// The end of a successful open: 0, or -1 when nothing was opened.
int opened(outfile* out) {
    out->open = out->f != nullptr;
    return out->open ? 0 : -1;
}

}  // namespace

int out_open(outfile* out, const char* name, bool append) {
    *out = outfile{};
    if (dev_isprinter(name)) {
        out->printer = true;
        out->f = dev_fopen(name, append ? "a" : "w");
        return opened(out);
    }
    return out_open_host(out, dev_path(name), append);
}

int out_open_host(outfile* out, const std::string& path, bool append) {
    *out = outfile{};
    out->target = resolve(path);
    struct stat st;
    bool exists = sys_stat(out->target.c_str(), &st) == 0;
    if (exists && !S_ISREG(st.st_mode)) {
        // A device or a pipe cannot be replaced by a renamed file; it is
        // written as it is (a directory fails to open here).
        out->device = true;
        out->f = sys_fopen(out->target.c_str(), append ? "a" : "w");
        return opened(out);
    }
    // A write-protected file stays as it is, as it would with a plain open.
    if (exists && sys_access(out->target.c_str(), W_OK) != 0) return -1;
    if (append && exists) {
        out->append = true;
        out->oldsize = static_cast<long>(st.st_size);
        out->f = sys_fopen(out->target.c_str(), "a");
        // Should a signal end the program meanwhile, the cases added so far
        // are taken off again.
        if (out->f) dev_append_guard(fileno(out->f), out->oldsize);
        return opened(out);
    }
    out->f = opentemp(out->target, &out->temp);
    if (out->f) {
        // A file written over keeps its permissions.
        if (exists) fchmod(fileno(out->f), st.st_mode & 07777);
        return opened(out);
    }
    out->temp.clear();
    if (!exists) return -1;
    // A writable file in a directory that takes no new name: written where
    // it is, and removed again if that fails.
    out->inplace = true;
    out->f = sys_fopen(out->target.c_str(), "w");
    return opened(out);
}

int out_write(outfile* out, const std::string& text) {
    if (text.empty()) return 0;
    return std::fwrite(text.data(), 1, text.size(), out->f) == text.size() ? 0 : -1;
}

int out_finish(outfile* out) {
    if (!out->open) return -1;
    if (!out->f) return out->failed ? -1 : 0;
    if (std::fflush(out->f) != 0 || std::ferror(out->f)) out->failed = true;
    if (out->append) dev_append_done(fileno(out->f));
    // dev_fclose, since the printer may be a print command to wait for.
    if (dev_fclose(out->f) != 0) out->failed = true;
    out->f = nullptr;
    return out->failed ? -1 : 0;
}

std::string out_readback(const outfile* out) {
    if (out->printer || out->device) return "";
    return out->temp.empty() ? out->target : out->temp;
}

FILE* out_reopen(const std::string& path) { return sys_fopen(path.c_str(), "rb"); }

int out_close(outfile* out, bool ok) {
    if (!out->open) return -1;
    if (out_finish(out) != 0) ok = false;
    if (!out->temp.empty()) {
        if (ok && sys_rename(out->temp.c_str(), out->target.c_str()) != 0) ok = false;
        if (!ok) sys_remove(out->temp.c_str());
        dev_temp_drop(out->temp.c_str());
        out->temp.clear();
    } else if (out->append && !ok) {
        // Whatever part of the new cases reached the file is taken off again.
        if (sys_truncate(out->target.c_str(), out->oldsize) != 0) ok = false;
    } else if (out->inplace && !ok) {
        // In a directory that takes no new name the file may not be
        // removable either: it is emptied then.
        if (sys_remove(out->target.c_str()) != 0 && sys_truncate(out->target.c_str(), 0) != 0)
            ok = false;
    }
    out->open = false;
    return ok ? 0 : -1;
}

void outfile_failed(const char* name, bool append) {
    clearlines();
    int n = 5;
    if (dev_isprinter(name)) {
        setline(2, " The printer did not take all of the ");
        setline(3, " output; the printout is incomplete. ");
        n = 4;
    } else {
        setline(2, " Your output file shown below could ");
        setline(3, " not be created or written.  Nothing ");
        setline(4, " has been stored in it. ");
        if (append) {
            setline(5, " The file is left as it was. ");
            n = 6;
        }
    }
    clearscreen(0);
    window(2, 0x4F, 4, 8, n);
    if (!dev_isprinter(name)) {
        putat(0x0E, n + 7, 8, name);
    } else if (!dev_print_error().empty()) {
        // Why: the print command's own first line of error, or how it
        // ended, as far as the row holds it.
        putat(0x0E, n + 7, 8, dev_print_error().substr(0, 73).c_str());
    }
    statusline(0x30, 0, 1, 1);
}
