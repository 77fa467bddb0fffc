// tarn.sys holds the display mode and the output drive flag on its first
// line, read as by "%d %1d".
#include "frame/startup.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/backend.h"

int16_t dispmode = 0;
int16_t outdrive = 0;

int readsys(char* msg) {
    dispmode = 0;
    outdrive = 0;
    FILE* f = std::fopen("tarn.sys", "r");
    if (!f) {
        std::snprintf(msg, 160, "tarn.sys cannot be opened: %s", std::strerror(errno));
        return -1;
    }
    int mode = 0, drive = 0;
    int got = std::fscanf(f, "%d %1d", &mode, &drive);
    std::fclose(f);
    if (got >= 1) dispmode = static_cast<int16_t>(mode);
    if (got >= 2) outdrive = static_cast<int16_t>(drive);
    // A value that cannot be scanned keeps its start value 0.
    if (dispmode < 0 || dispmode > 2) {
        std::snprintf(msg, 160, "tarn.sys gives display mode %d; it must be 0, 1 or 2", mode);
        return -1;
    }
    return 0;
}

void startup(int argc, char** argv) {
    const char* prog = argc > 0 ? std::strrchr(argv[0], '/') : nullptr;
    prog = prog ? prog + 1 : (argc > 0 ? argv[0] : "tarn");
    char msg[160];
    if (readsys(msg) != 0) {
        std::fprintf(stderr, "%s: %s\n", prog, msg);
        std::exit(2);
    }
    if (argc > 1) {
        int mode = std::atoi(argv[1]);
        if (mode >= 0 && mode <= 2) dispmode = static_cast<int16_t>(mode);
    }
    std::string err;
    if (backend_start(&err) != 0) {
        std::fprintf(stderr, "%s: %s\n", prog, err.c_str());
        std::exit(2);
    }
}
