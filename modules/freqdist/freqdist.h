// FREQDIST: frequency distributions and exact percentiles of the variables
// of a raw data file (A), and a scatter plot of two of its variables (B).
// Percentiles are found over several passes of the data (modules/freqdist/
// order.h), so that memory does not grow with the number of cases.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "data/rawlayout.h"
#include "modules/freqdist/classes.h"
#include "modules/freqdist/order.h"

// Values held a variable from a file that cannot be read twice (a pipe).
constexpr int64_t held_max = 8000000;

// What A shows of one variable.
struct fd_var {
    char name[raw_name_len + 1] = {};
    int number = 0;         // its position in the file's cases, from 1
    firstsums first;        // count, missing, extremes; the distinct values when few (sorted)
    bool overflow = false;  // too many values of a pipe to hold: no percentiles
    bool pct_ok = false;    // pct holds the percentiles
    double pct[pct_count] = {};
    bool table_ok = false;  // a table of classes (many distinct values)
    classes cls;
    std::vector<int64_t> counts;  // per class
};

// The title menu, in a loop until F10; then returns.
void freqdist_title();

// The three pages of the module help.
void freqdist_help();

// One run of A: the file, the variables, the data passes, the screens and
// the report. Returns to the title whatever happens.
void freqdist_run();

// One run of B: the file, two variables, the two passes, the plot.
void freqdist_plot();

// The screens of variable V, each waiting for a key, and the same appended
// to REPORT: its percentiles, then its frequency table in pages. Returns 0,
// or -1 when the user pressed F10 to leave.
int freqdist_show(const fd_var& v, FILE* report);

// The window that says a file changed while it was read again.
void changed_window();
