// The PC and DOS services of the modules, passed on to the platform layer.
#include "frame/dos.h"

#include <unistd.h>

#include <cstdio>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/devices.h"
#include "platform/sys.h"

// Each call here goes straight to the platform layer, except for work files, where opening first
// removes an old file and removal takes two steps.
void endprogram(int status) { backend_exit(status); }

void delay(int ms) { backend_pause(ms); }

void putch(uint8_t c) { con_putch(c); }

void cputs(const char* s) { con_puts(s); }

int linechar() { return con_getchar(); }

bool linepending() { return con_line_pending(); }

void lineflush() { con_line_flush(); }

bool isprinter(const char* name) { return dev_isprinter(name); }

std::string hostpath(const char* name) { return dev_path(name); }

FILE* dosopen(const char* name, const char* mode) { return dev_fopen(name, mode); }

int dosclose(FILE* f) { return dev_fclose(f); }

int dosremove(const char* name) { return dev_remove(name); }

bool samefile(const char* a, const char* b) { return dev_samefile(a, b); }

namespace {

std::string workdir;  // the folder of the work files, or empty

}  // namespace

std::string workfile_path(const char* name) {
    // A folder taken away meanwhile (by a test's cleanup) is made anew.
    if (!workdir.empty() && sys_access(workdir.c_str(), F_OK) != 0) {
        dev_temp_dir_drop(workdir);
        workdir.clear();
    }
    if (workdir.empty()) workdir = dev_temp_dir("./.tarn-XXXXXX");
    if (workdir.empty()) return "";
    return workdir + "/" + name;
}

FILE* workfile_open(const char* name) {
    std::string path = workfile_path(name);
    if (path.empty()) return nullptr;
    sys_remove(path.c_str());
    dev_temp_drop(path.c_str());
    return dev_temp_fopen(path.c_str());
}

FILE* workfile_read(const char* name) {
    if (workdir.empty()) return nullptr;
    return sys_fopen((workdir + "/" + name).c_str(), "r");
}

void workfile_remove(const char* name) {
    if (workdir.empty()) return;
    std::string path = workdir + "/" + name;
    sys_remove(path.c_str());
    dev_temp_drop(path.c_str());
    // The folder goes once it holds no work file.
    if (dev_temp_dir_drop(workdir) == 0) workdir.clear();
}
