// RTABLE's title menu: A listwise, B pairwise deletion.
#include "modules/rtable/rtable.h"

#include <cctype>

#include "frame/keys.h"
#include "frame/screen.h"
#include "frame/screens.h"

// The pages are static because they are fixed text; the menu loop calls this on '?' and redraws
// itself afterwards.
void rtable_help() {
    static const char* const pages[3][6] = {
        {"               CORRELATION MATRIX", "",
         " This program enables you to compute the means, ",
         " standard deviations, and correlations for 51",
         " or fewer variables. Final results are stored",
         " on an external file which you must designate."},
        {" You may input a raw data file that has 200 or ",
         " fewer variables. From them you select the ones",
         " to be used in computing the correlation matrix.",
         " There is no limit on the number of cases that",
         " may be read from the input data file or", " file(s)."},
        {" The procedure requires use of a raw data input  ",
         " file.  To learn how to construct such a file,",
         " and how to use missing data codes and the case",
         " or variable deletion options, select the 'Learn'",
         " option of the main menu.  It explains missing data",
         " codes and case or variable deletion options."},
    };
    // The two arguments 1 + 3 * p both run 1, 4, 7 over the three pages, and the 6 must match the
    // second dimension of pages.
    for (int p = 0; p < 3; ++p) helpwindow(pages[p], 6, 1 + 3 * p, 1 + 3 * p, 0x30);
}

// Each pass draws the whole menu again, since help, credits and a run put their own screens over
// it. A key that matches nothing just causes a redraw.
void rtable_title() {
    for (;;) {
        clearscreen(0);
        clearlines();
        setline(2, "                CORRELATION MATRIX                 ");
        window(2, 0x1F, 4, 80, 3);
        // This and the next call reuse line slots 1 and 2, the second of which held the title, so
        // the title window has to be drawn first.
        setline(1, " A  Use Listwise Deletion Option ");
        setline(2, " B  Use Pairwise Deletion Option");
        window(2, 0x4F, 10, 80, 2);
        int key = statusline(0x30, 1, 1, 7);
        if (key == '?') {
            rtable_help();
            menuassist();
            continue;
        }
        if (key == '*') return;
        if (key == 27) {
            credits();
            continue;
        }
        // Keys of 256 and up lie outside the range std::tolower accepts, so they skip it and match
        // neither letter.
        if (key < 256) key = std::tolower(key);
        if (key == 'a' || key == 'b') rtable_run(key == 'b');
    }
}
