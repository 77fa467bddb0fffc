// ONEVAR: univariate descriptive statistics.
#include "frame/dos.h"
#include "frame/startup.h"
#include "modules/onevar/onevar.h"

int main(int argc, char** argv) {
    startup(argc, argv, "onevar",
            "computes descriptive statistics of the variables of a raw data file");
    // The exit code 0 below is reached only once F10 has ended the title menu's loop.
    onevar_title();
    endprogram(0);
}
