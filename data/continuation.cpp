// The continuation dialog and its help.
#include "data/continuation.h"

#include "frame/keys.h"
#include "frame/screen.h"
#include "frame/screens.h"

void continuation_help() {
    static const char* const page1[] = {
        "        CONTINUATION DATA FILES",
        "",
        " A lengthy set of data that is stored in two or",
        " more files with different names can be read as",
        " one set: when the end of a file is reached, you",
        " give the information about the next continuation",
        " file.  You may give as many continuation files",
        " as you wish, one after the other.",
    };
    static const char* const page2[] = {
        " Each continuation file must have exactly the",
        " same format or structure as the first file.",
        "",
        " Each file may have a different number of cases,",
        " but each must have the same number of variables,",
        " in the same order and with the same names.",
        "",
    };
    helpwindow(page1, 8, 3, 5, 0x30);
    helpwindow(page2, 7, 6, 8, 0x30);
}

int ask_continuation() {
    for (;;) {
        clearlines();
        setline(2, " End of file has been reached.   ");
        setline(4, " Do you wish to read more data");
        setline(5, " from another file.");
        setline(7, " NOTE: The next file MUST have");
        setline(8, " the same structure and content.");
        clearscreen(0);
        window(2, 0x4F, 25, 80, 9);
        int key = statusline(0x30, 1, 1, 4);
        if (key == '?') {
            continuation_help();
            continue;
        }
        if (key == '*') return -1;
        if (key != 'y' && key != 'Y') return 0;
        clearlines();
        setline(2, " You will now be asked to provide");
        setline(3, " information about the continuation ");
        setline(4, " file.");
        clearscreen(0);
        window(2, 0x4F, 25, 80, 5);
        statusline(0x30, 0, 1, 1);
        return 1;
    }
}
