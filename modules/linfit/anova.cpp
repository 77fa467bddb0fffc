// The ordered sets of independent variables and the ANALYSIS OF VARIANCE
// table with its hierarchical step-down F-ratios.
#include "modules/linfit/anova.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "frame/ask.h"
#include "frame/keys.h"
#include "frame/screen.h"
#include "frame/screens.h"
#include "modules/linfit/anova_rows.h"
#include "modules/linfit/linfit.h"
#include "modules/linfit/table.h"

namespace {

// A whole number of 16 bits as the line TEXT holds it: blanks, an optional
// sign, digits, blanks; nothing else.
bool wholenumber(const char* text, int* value) {
    while (*text == ' ' || *text == '\t') ++text;
    // Testing for a digit past an optional sign turns down an empty line, a lone sign and the line
    // breaks that strtol would skip by itself, so strtol has at least one digit to convert.
    const char* digits = text + (*text == '+' || *text == '-');
    if (*digits < '0' || *digits > '9') return false;
    char* end;
    // strtol sets errno on overflow but does not clear it; a leftover ERANGE would turn down a
    // good number.
    errno = 0;
    long v = std::strtol(text, &end, 10);
    while (*end == ' ' || *end == '\t') ++end;
    // On failure VALUE stays untouched: " +7 " gives 7, while "7x" and "40000" are refused. The
    // 16-bit bounds let ask_ordered_sets store the size in an int16_t unchanged.
    if (*end != 0 || errno == ERANGE || v < -32768 || v > 32767) return false;
    *value = static_cast<int>(v);
    return true;
}

// The size of set K, typed as a line at row 12, column 45; asked again
// until the line holds a whole number.
int ask_size(int k) {
    for (;;) {
        char text[64];
        std::snprintf(text, sizeof text, "     How many variables are in Set %2d ?", k);
        // Typed characters keep the attribute of their cells: on the
        // screen cleared in black they would not show.
        fillcells(0x0E, 12, 1, 77, ' ');
        putat(0x0E, 12, 1, text);
        locate(12, 45);
        char line[80];
        lineinput(line, sizeof line - 1);
        fillcells(0x0E, 12, 1, 77, ' ');
        int size;
        if (wholenumber(line, &size)) return size;
    }
}

// The key that statusline returns is dropped, because ask_ordered_sets starts again from the first
// set whatever was pressed.
void too_many() {
    clearlines();
    setline(2, " Too many variables. Try again. ");
    clearscreen(0);
    window(2, 0x4F, 25, 80, 3);
    bell();
    statusline(0x30, 0, 1, 1);
}

}  // namespace

void ordered_sets_help() {
    static const char* const lines[] = {
        "        ORDERED SETS OF INDEPENDENT VARIABLES",
        "",
        " If you elect this option, your ordered  independent ",
        " variables will be organized into sets of variables.",
        " You will then obtain effect sizes and  F-ratios for",
        " each set of variables.",
    };
    helpwindow(lines, 6, 3, 5, 0x30);
}

// Settles first whether to group at all, then the sizes. Only the first question can return -1;
// the second loop repeats until the sizes fit and then returns 0.
int ask_ordered_sets(int16_t* sets, int nv) {
    for (;;) {
        static const char* const lines[] = {"", " Would you like to group your ordered ",
                                            " independent variables into sets?     ", ""};
        int key = askwindow(lines, {.attr = 0x4F, .hints = 1, .prompt = 4});
        if (key == '*') return -1;
        if (key == '?') {
            ordered_sets_help();
            continue;
        }
        if (key == 'y' || key == 'Y') break;
        // Any other key puts all nv - 1 independent variables into one set. Later elements keep
        // what the caller had in them, which anova_pages does not read: set 1 closes only at its
        // last variable.
        sets[1] = static_cast<int16_t>(nv - 1);
        return 0;
    }
    for (;;) {
        static const char* const lines[] = {"", " Indicate the number of variables  ",
                                            " in each ordered set of variables. ", ""};
        askwindow(lines, {.attr = 0x4F, .top = 4, .wait = 0, .prompt = 8});
        // Each round starts from zeros, so sizes of a rejected round do not linger in sets that
        // this round never reaches.
        for (int k = 1; k < nv; ++k) sets[k] = 0;
        int total = 0;
        bool over = false;
        // Asking stops once all nv - 1 independent variables are placed. With nv = 6, sizes 2 and
        // 3 make 5 and end the loop, leaving sets[3] to sets[5] at 0; sizes 2 and 4 make 6, one
        // too many, and the whole round is repeated.
        for (int k = 1; k < nv && total < nv - 1; ++k) {
            sets[k] = static_cast<int16_t>(ask_size(k));
            total += sets[k];
            if (total >= nv) {
                over = true;
                break;
            }
        }
        if (!over) return 0;
        too_many();
    }
}

void anova_table(const analysis& a) {
    // Shown first because anova_pages works out every row before show_pages puts up the first
    // page.
    onemoment("Your ANOVA Table is being prepared.");
    static const char* const head[4] = {
        "                            ANALYSIS OF VARIANCE",
        "                                                       Hierarchical",
        "    VARIANCE                 SUM OF         MEAN         Step-down",
        "     SOURCE          df      SQUARES       SQUARES        F-ratio    p <=     ",
    };
    show_pages(head, anova_pages(a));
}

void show_pages(const char* const head[4], const std::vector<table_page>& pages) {
    resulttable table(head);
    for (const table_page& page : pages) {
        for (const std::string& row : page) {
            if (row.empty())
                table.blank();
            else
                table.row(row);
        }
        // Each page is closed here, the last one too, before finish is called once for the whole
        // table.
        table.endpage();
    }
    table.finish();
}
