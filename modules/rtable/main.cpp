// RTABLE: the correlation matrix.
#include "frame/dos.h"
#include "frame/startup.h"
#include "modules/rtable/rtable.h"

// Passes the command line to startup before the title menu runs; endprogram is reached only once
// that menu returns.
int main(int argc, char** argv) {
    startup(argc, argv, "rtable",
            "computes the means, standard deviations and correlation matrix of the variables of a "
            "raw data file, listwise or pairwise");
    rtable_title();
    endprogram(0);
}
