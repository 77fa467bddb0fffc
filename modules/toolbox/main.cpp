// TOOLBOX: calculator, file cipher, random numbers, base conversion and the
// ASCII table.
#include "frame/dos.h"
#include "frame/startup.h"
#include "modules/toolbox/toolbox.h"

int main(int argc, char** argv) {
    startup(argc, argv, "toolbox",
            "holds an RPN calculator, a text file cipher, random integers and normal variables, "
            "base conversion and an ASCII table");
    toolbox_run();
    endprogram(0);
}
