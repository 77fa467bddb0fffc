// The continuation dialog and its help.
#include "data/continuation.h"

#include "frame/ask.h"
#include "frame/keys.h"
#include "frame/screen.h"
#include "frame/screens.h"

// Asks at the end of a raw data file whether another file follows, and turns the key pressed into
// 1, 0 or -1 for the caller. A question mark shows two help pages and then puts the question
// again, so asking for help never settles the answer. No state is kept between calls and no file
// is opened here: after a 1 the caller has to get the name itself.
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
    // The counts 8 and 7 match the strings in page1 and page2; change them together.
    helpwindow(page1, 8, 3, 5, 0x30);
    helpwindow(page2, 7, 6, 8, 0x30);
}

int ask_continuation() {
    for (;;) {
        static const char* const lines[] = {"",
                                            " End of file has been reached.   ",
                                            "",
                                            " Do you wish to read more data",
                                            " from another file.",
                                            "",
                                            " NOTE: The next file MUST have",
                                            " the same structure and content.",
                                            ""};
        int key = askwindow(lines, {.attr = 0x4F, .hints = 1, .prompt = 4});
        if (key == '?') {
            continuation_help();
            continue;
        }
        if (key == '*') return -1;
        // Any key other than y, Y, ? or * counts as no and gives 0; the question is not repeated.
        if (key != 'y' && key != 'Y') return 0;
        static const char* const next[] = {"", " You will now be asked to provide",
                                           " information about the continuation ", " file.", ""};
        // The result of this window is ignored, so 1 is returned whatever key closes it.
        askwindow(next, {.attr = 0x4F});
        return 1;
    }
}
