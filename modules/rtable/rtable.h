// RTABLE: means, standard deviations and the correlation matrix of up to 51
// variables of a raw data file, with listwise or pairwise deletion, shown
// page by page, appended to the report file and offered for storing as a
// summary data file.
#pragma once

#include <cstdint>

#include "data/rawfile.h"
#include "stats/crossprod.h"

// The results of one run, in the order the user gave the variables.
struct rtable_results {
    bool pairwise = false;
    int k = 0;      // retained variables
    int64_t n = 0;  // complete cases listwise, every case pairwise
    char names[raw_max_vars][raw_name_len + 1] = {};
    double means[crossprod_max_vars] = {};
    double sds[crossprod_max_vars] = {};
    double corr[crossprod_max_packed] = {};
    int64_t counts[crossprod_max_packed] = {};  // cases behind each packed entry
};

// The title menu, in a loop until F10; then returns.
void rtable_title();

// The three pages of the module help.
void rtable_help();

// One run, listwise or PAIRWISE: the file, retention and order of the
// variables, the data pass with any continuation files, the report and the
// offer to store the results. Returns to the title whatever happens.
void rtable_run(bool pairwise);

// The summary statistics pages and the correlation pages of R on screen,
// each page waiting for a key, and the same appended to the open report
// file.
void rtable_report(const rtable_results& r);
