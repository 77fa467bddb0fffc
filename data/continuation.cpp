// The continuation dialog and its help.
#include "data/continuation.h"

#include "frame/keys.h"
#include "frame/screen.h"

void continuation_help() {
    clearlines();
    setline(1, "        CONTINUATION DATA FILES");
    setline(2, "");
    setline(3, " A lengthy set of data that is stored in two or");
    setline(4, " more files with different names can be read as");
    setline(5, " one set: when the end of a file is reached, you");
    setline(6, " give the information about the next continuation");
    setline(7, " file.  You may give as many continuation files");
    setline(8, " as you wish, one after the other.");
    window(2, 0x0B, 3, 5, 8);
    statusline(0x30, 0, 1, 1);
    clearlines();
    setline(1, " Each continuation file must have exactly the");
    setline(2, " same format or structure as the first file.");
    setline(3, "");
    setline(4, " Each file may have a different number of cases,");
    setline(5, " but each must have the same number of variables,");
    setline(6, " in the same order and with the same names.");
    setline(7, "");
    window(2, 0x0B, 6, 8, 7);
    statusline(0x30, 0, 1, 1);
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
