// tarn export: a raw data file (a user's, LINFIT's residual file, TOOLBOX's
// normal variables) as CSV: a header row of the names, then one row a
// case, each value written as the shortest text that reads back as the
// same double, a missing value (the file's code) as an empty cell. The
// file is read once, a case at a time, and written through the output
// file unit, so that nothing half written is left.
#pragma once

#include <cstdio>

struct exportopts {
    const char* file = nullptr;  // the raw data file, "-" for standard input
    const char* out = nullptr;   // the CSV file, "-" for standard output; null: FILE with .csv
    bool force = false;          // an existing OUT may be written over
};

// Exports as OPTS say: the summary goes to SUMMARY (to ERR when the CSV
// goes to standard output), a refusal to ERR. Returns 0, or 1 with nothing
// written.
int export_run(const exportopts& opts, FILE* summary, FILE* err);

// The program: parses ARGV (2 with a usage line on ERR when they are
// wrong) and runs the export.
int export_main(int argc, char** argv, FILE* summary, FILE* err);
