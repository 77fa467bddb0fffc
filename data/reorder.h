// Reordering of the retained variables by order codes (the variable given
// code c stands at position c afterwards), for raw data through retain_map
// and for summary data by moving the names, means, standard deviations and
// correlations themselves; and the retention step of summary data.
#pragma once

#include <cstdint>

#include "data/rawfile.h"

// Asks whether the K retained variables of a raw data file of NVARS
// variables are to be reordered and, if so, takes one order code per
// retained variable (NAMES in file order) until the codes are 0 to K-1,
// each once; then the m-th retained variable in file order gets its code in
// RETAIN_MAP (dropped variables stay -1). Returns 0 (RETAIN_MAP unchanged
// when the user did not want to reorder), -1 when the user left.
int reorder_variables(int k, int nvars, const char (*names)[raw_name_len + 1], int16_t* retain_map);

// The retention step of summary data: asks whether variables are to be
// deleted and, if so, asks for each of the *N variables whether to keep it,
// then compacts NAMES, MEANS, SDS and the packed correlations CORR in place
// to the kept ones in their order and sets *N (which may become 0). Returns
// 0, or -1 when the user left at the question.
int retain_summary_variables(int* n, char (*names)[raw_name_len + 1], double* means, double* sds,
                             double* corr);

// Asks whether the N variables of summary data are to be reordered and, if
// so, takes one order code per variable until they are 0 to N-1, each once,
// and moves names, MEANS, SDS and the packed correlations CORR (with their
// rows and columns) to the positions the codes give. SCRATCH holds
// N*(N+1)/2 doubles. Returns 0, or -1 when the user left.
int reorder_summary_variables(int n, char (*names)[raw_name_len + 1], double* means, double* sds,
                              double* corr, double* scratch);

// True when CODES (N of them) hold each of 0 to N-1 exactly once.
bool order_codes_valid(const int* codes, int n);

// The help screens of reordering, over the current screen.
void reordering_help();
void order_codes_help();
void improper_codes_help();
