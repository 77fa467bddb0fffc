// ONEVAR: descriptive statistics of the chosen variables of a raw data file.
// A run builds a list of one record per chosen variable, reads every case
// once into the records' running sums, reports, and releases the list.
#pragma once

#include <cstdint>

#include "data/rawfile.h"
#include "stats/moments.h"

// One chosen variable.
struct onevar_var {
    char name[raw_name_len + 1] = {};
    int number = 0;  // its position in the file's cases, from 1
    moments m;
    onevar_var* next = nullptr;
};

// The head of a run's variable list.
struct onevar_list {
    int64_t count = 0;          // records in the list
    int means = 0;              // 1 when the geometric and harmonic means are wanted
    bool has_code = false;      // a missing-data code is in force
    double missing_code = 0.0;  // the code of the latest file that gave one
    onevar_var* first = nullptr;
    onevar_var* last = nullptr;
};

// The title menu, in a loop until F10; then returns.
void onevar_title();

// The three help panels of the title menu.
void onevar_help();

// One run: the file, the variables, the data pass with any continuation
// files, the report. MEANS is 1 when the geometric and harmonic means are
// wanted. Returns to the title whatever happens.
void onevar_run(int means);

// Releases every record and the head. Without a head it says so and ends
// the program, as only a fault of the program can bring that about.
void freeall(onevar_list* head);

// Shows the statistics of every variable of the list, one screen each, and
// appends them to the report file.
void onevarreport(const onevar_list* head);
