// Retention of variables.
#include "data/retention.h"

#include "frame/screens.h"

void selecting_help(bool retain_question) {
    const char* keep_key = retain_question ? " If you press y or Y, all of the variables in"
                                           : " If you press n or N, all of the variables in";
    const char* select_key = retain_question ? " If you press n or N, each variable name will"
                                             : " If you press y or Y, each variable name will";
    const char* const lines[] = {
        "            SELECTING VARIABLES",
        "",
        " You must identify the variables that you wish",
        " to RETAIN for your analysis.",
        keep_key,
        " your input file will be retained.",
        "",
        select_key,
        " be presented to you in turn, and you will",
        " decide for each whether it is to be retained.",
        "",
    };
    helpwindow(lines, 11, 3, 5);
}
