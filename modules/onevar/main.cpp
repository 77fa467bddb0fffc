// ONEVAR: univariate descriptive statistics.
#include "frame/dos.h"
#include "frame/startup.h"
#include "modules/onevar/onevar.h"

// Runs startup before onevar_title, then ends through endprogram with 0.
int main(int argc, char** argv) {
    startup(argc, argv);
    onevar_title();
    endprogram(0);
}
