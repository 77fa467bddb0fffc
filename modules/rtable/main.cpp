// RTABLE: the correlation matrix.
#include "frame/startup.h"
#include "modules/rtable/rtable.h"
#include "platform/backend.h"

int main(int argc, char** argv) {
    startup(argc, argv);
    rtable_title();
    backend_exit(0);
}
