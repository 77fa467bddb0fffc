// FREQDIST: frequency distributions, percentiles and scatter plots.
#include "frame/dos.h"
#include "frame/startup.h"
#include "modules/freqdist/freqdist.h"

// Runs startup with the program's name and description, then the title menu until it returns, and
// ends through endprogram.
int main(int argc, char** argv) {
    startup(argc, argv, "freqdist",
            "gives frequency tables with bars and exact percentiles of the variables of a raw "
            "data file, and scatter plots of two of them");
    freqdist_title();
    endprogram(0);
}
