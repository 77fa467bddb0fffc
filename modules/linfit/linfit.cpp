// LINFIT's input menu: A raw data input, B summary data input.
#include "modules/linfit/linfit.h"

#include "frame/keys.h"
#include "frame/screen.h"
#include "frame/screens.h"

int linfit_menu(int16_t* /*retain_map*/) {
    for (;;) {
        clearlines();
        clearscreen(0);
        setline(1, "");
        setline(2, " SIMULTANEOUS AND HIERARCHICAL MULTIPLE REGRESSION ");
        setline(3, "");
        window(2, 0x1F, 4, 80, 3);
        clearlines();
        setline(1, " A  Raw Data Input");
        setline(2, " B  Summary Data Input ");
        window(2, 0x4F, 10, 80, 2);
        int key = statusline(0x30, 1, 1, 7);
        if (key == '?') {
            menuassist();
            continue;
        }
        if (key == '*') return -1;
        if (key == 27) {
            credits();
            continue;
        }
        // The raw data (A) and summary data (B) paths start here.
    }
}
