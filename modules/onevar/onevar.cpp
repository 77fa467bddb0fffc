// ONEVAR's title menu and its help. A key other than F1, F10 and Esc at the
// title starts a run; y or Y there also asks for the geometric and harmonic
// means.
#include "modules/onevar/onevar.h"

#include "frame/keys.h"
#include "frame/screen.h"
#include "frame/screens.h"

// Draws the panels in turn, each three rows lower and four columns further right than the one
// before, with a status line call after each. Nothing here clears the screen between them.
void onevar_help() {
    struct panel {
        int top, left, height, width;
        int text_row, text_col;
        const char* lines[7];
        int n;
    };
    // Text starts one row below and two columns right of a panel's corner, and the height is the
    // line count plus two: 4 lines need 6 rows, 7 need 9.
    static const panel panels[] = {
        {5,
         8,
         6,
         50,
         6,
         10,
         {"This procedure enables you to select variables",
          "from raw data input records having  any number",
          "of variables.  The upper limit depends on  the", "memory available on your system."},
         4},
        {8,
         12,
         6,
         52,
         9,
         14,
         {"The  procedure  then  computes  the   arithmetic",
          "mean, biased and  unbiased  standard deviations,",
          "skewness,  kurtosis, minimum and maximum values,",
          "the range, and the geometric and harmonic means."},
         4},
        {11,
         16,
         9,
         45,
         12,
         18,
         {"The  procedure  requires  use  of  a  raw", "data  input file.  If you want  to  learn",
          "about constructing such input data files,", "return to the main  menu  and  select the",
          "'Instruction'  option.  Information about", "missing data codes and variable selection",
          "is presented there."},
         7},
    };
    for (const auto& p : panels) {
        frame(0x0B, p.top, p.left, p.height, p.width, ' ');
        // The bound is n, not the array's size, because the unused entries of a shorter panel are
        // null pointers.
        for (int i = 0; i < p.n; ++i) putat(0x0E, p.text_row + i, p.text_col, p.lines[i]);
        statusline(0x4F, 0, 1, 1);
    }
}

// Each pass redraws the whole title, since help, credits and a run may all have drawn over it.
void onevar_title() {
    for (;;) {
        clearlines();
        setline(2, "         UNIVARIATE DESCRIPTIVE STATISTICS         ");
        clearscreen(0);
        window(2, 0x1F, 4, 13, 3);
        setline(1, " Do you want geometric ");
        setline(2, " and harmonic means?");
        window(2, 0x4F, 12, 80, 2);
        int key = statusline(0x30, 1, 1, 1);
        // F10 arrives as '*' and F1 as '?'; this is the loop's only exit.
        if (key == '*') return;
        if (key == '?') {
            onevar_help();
            continue;
        }
        if (key == 27) {
            credits();
            continue;
        }
        onevar_run(key == 'y' || key == 'Y' ? 1 : 0);
    }
}
