// tarn import: a delimited text file (CSV and its kin) to a raw data file
// that the analysis programs read. Two passes over the file: the first
// finds the columns that hold numbers, counts rows and missing cells and
// checks the shape; the second writes the raw data file through the output
// file unit, so that nothing half written is left. Standard input is
// copied to a private scratch file on the first pass and read again from
// there.
#pragma once

#include <cstdio>

// Exit statuses of the command-line programs.
enum { cli_done = 0, cli_refused = 1, cli_usage = 2 };

struct importopts {
    const char* file = nullptr;  // the text file, "-" for standard input
    const char* out = nullptr;   // the raw data file; null: FILE with .dat
    bool has_code = false;       // --missing given
    double code = 0.0;           // its value
    bool force = false;          // an existing OUT may be written over
};

// Imports as OPTS say: the summary goes to SUMMARY, every message of a
// column left out or of a refusal to ERR. Returns cli_done, or cli_refused
// with nothing written.
int import_run(const importopts& opts, FILE* summary, FILE* err);

// The program: parses ARGV (cli_usage with a usage line on ERR when they
// are wrong) and runs the import.
int import_main(int argc, char** argv, FILE* summary, FILE* err);
