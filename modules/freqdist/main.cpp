// FREQDIST: frequency distributions, percentiles and scatter plots.
#include "frame/dos.h"
#include "frame/startup.h"
#include "modules/freqdist/freqdist.h"

int main(int argc, char** argv) {
    startup(argc, argv);
    freqdist_title();
    endprogram(0);
}
