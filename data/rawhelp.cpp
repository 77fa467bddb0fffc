// The help screens of the raw data file format.
#include "data/rawhelp.h"

#include "frame/ask.h"
#include "frame/screens.h"

// Shows fixed texts that explain why a raw data file was refused. Four of the functions hand a
// constant table of lines, with its length, to helpwindow; the one for lack of memory uses
// askwindow instead. They share no state and return nothing, so a caller decides for itself how to
// go on afterwards.
void input_data_error() {
    static const char* const lines[] = {
        "             INPUT DATA ERROR",
        "",
        " The first two records of your input file do",
        " not follow the rules for raw data files.  The",
        " first record must be a 'Header' line that",
        " describes the file.  It must have at least one",
        " non-blank character and 80 or fewer characters.",
        "",
        " The second data line, which may be preceded by",
        " blank lines, must contain the number of cases,",
        " the number of variables and the letter R or S,",
        " in that order, each separated from the next by",
        " at least one blank.",
        "",
    };
    // The 14 is the number of strings in the table, blank ones included, and is kept by hand:
    // adding or removing a line means changing it too.
    helpwindow(lines, 14, 3, 5);
}

void names_error_help() {
    static const char* const lines[] = {
        "             VARIABLE NAMES ERROR",
        "",
        " Your input file does not have the proper number",
        " of variable names: it ends before the last one.",
        " Each variable needs a name of one word of no",
        " more than 15 characters.",
    };
    // The 15 in the text is raw_name_len written out. The reader does not refuse a longer name but
    // cuts it to that length.
    helpwindow(lines, 6, 3, 5);
}

void too_many_help() {
    static const char* const lines[] = {
        "              TOO MANY VARIABLES",
        "",
        " Your input data file has more variables than",
        " this procedure accepts.  A raw data file may",
        " hold up to 200 variables.  From such a file you",
        " will be able to retain the proper number for",
        " your analysis without revising the file.",
    };
    // The 200 in the text repeats raw_max_vars and does not follow it when the constant changes.
    helpwindow(lines, 7, 3, 5);
}

void improper_file_help() {
    static const char* const lines[] = {
        "             IMPROPER INPUT FILE",
        "",
        " You have tried to input a file other than a",
        " 'raw' data file.  Most likely it is a 'summary'",
        " data file.  Check the type of the file that you",
        " wish to use: its second line must hold an R.",
    };
    helpwindow(lines, 6, 3, 5);
}

void no_memory_help() {
    static const char* const lines[] = {"", " There is not enough memory to read ",
                                        " your data file. ", ""};
    // The key that askwindow returns is dropped, as there is nothing to choose here.
    askwindow(lines, {.attr = 0x4F});
}
