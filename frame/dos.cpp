// The PC and DOS services of the modules, passed on to the platform layer.
#include "frame/dos.h"

#include <cstdio>

#include "platform/backend.h"
#include "platform/console.h"
#include "platform/devices.h"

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

FILE* workfile_open(const char* name) {
    // dev_temp_fopen opens exclusively, so an old file of this name has to be gone first.
    workfile_remove(name);
    return dev_temp_fopen(name);
}

void workfile_remove(const char* name) {
    // The file goes before its name is dropped, so a signal in between still finds it registered.
    std::remove(name);
    dev_temp_drop(name);
}
