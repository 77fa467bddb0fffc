// The data pass over a raw data file: the reading of the variable names,
// and the pass that reads every case of a file and its continuation files
// once, counting the cases on screen. The chooser that asks for the file is
// data/chooser.h, the help screens of the format data/rawhelp.h.
#pragma once

#include <cstdint>
#include <limits>

#include "data/pieces.h"
#include "data/rawfile.h"

// Reads the header, the counts line and the variable names of FILENAME, a
// file the chooser has confirmed, into HEAD and NAMES (raw_max_vars slots).
// The file may have changed since it was chosen. Returns 0, or -1 after the
// INPUT DATA ERROR help (the counts line does not read, or does not give 1
// to raw_max_vars variables) or after the VARIABLE NAMES ERROR help (the
// file ends before its last name).
int read_names(const char* filename, rawhead* head, char (*names)[raw_name_len + 1]);

// The record counter window a data pass puts up for each file: LINES[0] to
// LINES[N-1] as screen lines 1 to N, a window of style 2 in ATTR at TOP,
// column 1; the count is written with "%6d" at ROW, column 2, in ATTR.
struct rawcounter {
    const char* lines[5];
    int n;
    int attr;
    int top;
    int row;
};

// The counter window of RTABLE (LINFIT's reads " Record #").
constexpr rawcounter raw_counter_window = {
    {"", " Processing ", " Record #   ", "", ""}, 5, 0x4F, 16, 21};

// One data pass over a raw data file and its continuation files. The
// module fills the fields above the line; the pass keeps those below.
struct rawpass {
    char* filename = nullptr;             // the chosen file; takes each continuation file's name
    const int16_t* retain_map = nullptr;  // per file variable (raw_max_vars entries): its
                                          // position in the record, or -1 when dropped
    int nretained = 0;                    // values per record handed on
    int nvars = 0;                        // values per case in the file
    bool own_length = false;              // each file's counts line gives its own nvars
    char (*names)[raw_name_len + 1] = nullptr;  // when set: the retained names, by retain_map
    rawcounter counter = raw_counter_window;
    bool counting = true;  // put up the counter window and count the cases in it
    void* ctx = nullptr;   // the module's own data, for the hooks
    // Before each file's counter window: the module's reading screen.
    void (*onfile)(rawpass* pass, const rawhead& head) = nullptr;
    // Before each attempt to read a case, the one that meets the end of the
    // file included.
    void (*onrecord)(rawpass* pass) = nullptr;
    // Each complete case: the retained values in retained order. With
    // own_length, positions that the file's cases do not reach hold NaN.
    void (*oncase)(rawpass* pass, const double* values) = nullptr;
    // After the last case of each file, with the cases read from it.
    void (*onend)(rawpass* pass, const rawhead& head, int64_t cases) = nullptr;
    // When set, a regular file is read in pieces on every core (data/pieces.h):
    // the complete cases go to these hooks, and to oncase only those that span
    // pieces, all in the file's order. Not with onrecord, which wants every case
    // in turn.
    const rawsplit* split = nullptr;
    // When the pass cannot run for want of memory, not even on one thread:
    // the module's no-memory window, which waits for a key. Unset, the
    // pass shows a window of its own.
    void (*onnomem)(rawpass* pass) = nullptr;
    // ----
    bool has_code = false;      // a missing-data code is in force
    double missing_code = 0.0;  // the code of the latest file that gave one
    int64_t cases = 0;          // complete cases of all files so far
    bool regular = false;       // the file being read is a regular file: it can be read again
};

// The missing-data code in force for the cases of PASS, or NaN, which no
// value equals, when none is.
inline double pass_missing(const rawpass* pass) {
    return pass->has_code ? pass->missing_code : std::numeric_limits<double>::quiet_NaN();
}

// How a data pass ends when it does not end with 0.
enum {
    pass_left = -1,     // the user left: in the continuation dialog or at the next file's name
    pass_baddata = -2,  // a value was not a number, or the counts line no longer reads
                        // (after the INPUT DATA ERROR help)
    pass_readerr = -3,  // a file could not be opened or read again (after its screen)
    pass_nomem = -4,    // not even one thread of the pass could get its memory (after the
                        // module's no-memory window, or the pass's own)
};

// The data pass: opens FILENAME, reads its header, counts line and names,
// shows the counter window and reads case after case, calling the hooks; at
// the end of each file asks for a continuation file (ask_continuation, then
// open_raw_file) and goes on with it. A missing-data code is taken afresh
// from every file that gives one; a file without one keeps the code in
// force. An incomplete last case is dropped. Returns 0 when the user wants
// no more files, or pass_left, pass_baddata, pass_readerr or pass_nomem (the
// file is closed then).
int read_raw_cases(rawpass* pass);

// One file of a data pass and no dialog after it: FILENAME is read from its
// header to its end as read_raw_cases reads each file, the hooks called
// alike. For a module that reads again files the user has chosen before.
// Returns 0, pass_baddata or pass_readerr (after their screens).
int read_raw_file(rawpass* pass);

// Writes COUNT right-aligned in six or more characters (as "%6d" does)
// into OUT (at least 21 bytes); returns OUT.
char* format6(int64_t count, char* out);

// Counts TEXT, a count as format6 writes it (not negative), up by one in
// place, in room for one more digit; returns TEXT.
char* count_up(char* text);
