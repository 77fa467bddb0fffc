// FREQDIST's title menu: A frequency distributions and percentiles, B a
// scatter plot of two variables.
#include "modules/freqdist/freqdist.h"

#include <cctype>

#include "frame/keys.h"
#include "frame/screen.h"
#include "frame/screens.h"

// Shows the title menu and starts the chosen part. freqdist_title redraws both windows on each
// turn of its loop, since help, credits and the two runs come back to it, and it returns just on
// the key code '*'. freqdist_help walks through three pages of text.
void freqdist_help() {
    static const char* const pages[3][6] = {
        {"             FREQUENCY DISTRIBUTIONS", "",
         " This program counts the values of each variable ",
         " you choose into a frequency table with a bar",
         " chart, and finds its median, quartiles and other",
         " percentiles exactly, whatever the number of cases."},
        {" Option B plots one variable against another on a",
         " grid of cells, each marked by the number of cases",
         " that fall in it, and gives their correlation.",
         " Plot the residuals of a regression against its",
         " estimated values to see whether the fit holds", " over the whole range."},
        {" The procedure requires use of a raw data input  ",
         " file.  Values equal to the missing data code of",
         " their file are left out.  Continuation files are",
         " read as one set of data.  Data that cannot be",
         " read twice (a pipe) are held in memory, up to", " 8 million values a variable."},
    };
    // helpwindow is told there are six lines, so a page needs six strings: a missing one would be
    // a null pointer. The two numbers after it run 1, 4, 7.
    for (int p = 0; p < 3; ++p) helpwindow(pages[p], 6, 1 + 3 * p, 1 + 3 * p, 0x30);
}

void freqdist_title() {
    for (;;) {
        clearscreen(0);
        clearlines();
        setline(2, "              FREQUENCY DISTRIBUTIONS              ");
        window(2, 0x1F, 4, 80, 3);
        setline(1, " A  Frequencies and Percentiles   ");
        setline(2, " B  Scatter Plot of Two Variables");
        window(2, 0x4F, 10, 80, 2);
        int key = statusline(0x30, 1, 1, 7);
        if (key == '?') {
            freqdist_help();
            menuassist();
            continue;
        }
        if (key == '*') return;
        if (key == 27) {
            credits();
            continue;
        }
        // tolower is defined for character codes, not for key codes of 256 and up, so those are
        // left as they are.
        if (key < 256) key = std::tolower(key);
        if (key == 'a') freqdist_run();
        if (key == 'b') freqdist_plot();
    }
}
