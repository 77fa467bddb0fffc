// RTABLE: the correlation matrix.
#include "frame/dos.h"
#include "frame/startup.h"
#include "modules/rtable/rtable.h"

int main(int argc, char** argv) {
    startup(argc, argv);
    rtable_title();
    endprogram(0);
}
