// The chooser of a data file to read: asks for the file name, checks the
// header line and the counts line, describes the file and asks whether it
// is the one wanted. Raw data files and summary data files are chosen by the
// same steps; what differs between them is held in a filekind.
#pragma once

#include "data/rawfile.h"

// What the chooser looks for, and the few screens in which the two kinds of
// file differ.
struct filekind {
    countsline counts;        // how the counts line reads
    char type;                // the type letter, upper case; its lower case is taken too
    int limit;                // the most variables a file of the kind may hold
    const char* limit_line;   // first line of the window that refuses a larger file
    const char* name_format;  // how the "does not exist" window shows the name
    int confirm_attr;         // status line attribute of "Is that the file you want?"
    void (*improper_help)();  // the help of the improper-type window
    void (*close_failed)();   // the screen when closing the checked file reports an error
};

extern const filekind raw_kind;
extern const filekind summary_kind;

// Asks for a file of KIND (the name goes into FILENAME, 56 bytes) until one
// is confirmed. Files that do not open, lack a header or a counts line, have
// no variables, are not of the kind's type or hold more than its limit of
// variables are refused with their screens and the name is asked again.
// Returns 0 for a confirmed file, -1 when the user left (or closing the file
// failed, after its screen).
int open_data_file(char* filename, const filekind& kind);

// The chooser of a raw data file (type R, up to raw_max_vars variables),
// also the chooser of each continuation file.
int open_raw_file(char* filename);

// The chooser of a summary data file (type S, up to summary_max_vars
// variables, data/summary.h).
int open_summary_file(char* filename);

// The IMPROPER INPUT FILE help of the summary file chooser: the file read
// is no summary data file. Waits for the space bar.
void summary_improper_help();
