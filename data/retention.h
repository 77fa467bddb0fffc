// Retention of variables: which variables of a raw data file an analysis
// keeps, and the reading of a raw data file's names that ends in that choice.
#pragma once

#include <cstdint>

#include "data/rawfile.h"

// Variables an analysis of raw data may retain.
constexpr int max_retained = 51;

// The SELECTING VARIABLES help over the current screen. The keys it names
// follow the question it helps with: by default " Do you wish to delete one
// or more variables?", where n or N keeps every variable; with
// RETAIN_QUESTION the question whether to retain all variables, where y or
// Y keeps every variable.
void selecting_help(bool retain_question = false);

// The retention dialog for the NVARS variables NAMES of a raw data file:
// with more than max_retained variables the user must select; otherwise
// the user may delete some. Sets RETAIN_MAP (NVARS entries: -1 dropped,
// else the position among the retained) and *NRETAINED. Returns 0, or -1
// when the user left.
int retain_variables(int nvars, const char (*names)[raw_name_len + 1], int16_t* retain_map,
                     int* nretained);

// The retention of a univariate analysis, which keeps any number of
// variables: " Do you wish to  retain " / " all of your variables?" (F1 its
// help), and for any answer but yes each of the NVARS variables NAMES in
// turn with the count kept so far. KEEP is called for each variable kept,
// in file order, with its number from 1; when it returns false (after its
// own screen) the dialog ends. Returns the number kept, or -1 when the user
// left or KEEP refused.
int retain_each(int nvars, const char (*names)[raw_name_len + 1],
                bool (*keep)(void* ctx, int number), void* ctx);

// Chooses a raw data file (open_raw_file, FILENAME of 56 bytes), reads its
// names into VAR_NAMES (raw_max_vars slots) and runs retain_variables.
// *CASES gets the header's number of cases and *NVARS the number of file
// variables. Returns 0, or -1 when the user left or the file has too few
// names (after the VARIABLE NAMES ERROR help).
int read_variable_names(char* filename, int64_t* cases, int* nretained, int* nvars,
                        char (*var_names)[raw_name_len + 1], int16_t* retain_map);
