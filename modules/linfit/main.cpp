// LINFIT: multiple regression.
#include <cstdint>

#include "frame/startup.h"
#include "modules/linfit/linfit.h"
#include "platform/backend.h"

int main(int argc, char** argv) {
    startup(argc, argv);
    int16_t retain_map[200];
    while (linfit_menu(retain_map) != -1) {
    }
    backend_exit(0);
}
