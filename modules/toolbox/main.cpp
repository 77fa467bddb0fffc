// TOOLBOX: calculator, file cipher, random numbers, base conversion and the
// ASCII table.
#include "frame/startup.h"
#include "modules/toolbox/toolbox.h"
#include "platform/backend.h"

int main(int argc, char** argv) {
    startup(argc, argv);
    toolbox_run();
    backend_exit(0);
}
