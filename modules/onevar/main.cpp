// ONEVAR: univariate descriptive statistics.
#include "frame/startup.h"
#include "modules/onevar/onevar.h"
#include "platform/backend.h"

int main(int argc, char** argv) {
    startup(argc, argv);
    onevar_title();
    backend_exit(0);
}
