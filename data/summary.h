// The summary data file: the number of cases, the names, means, standard
// deviations and packed correlations of up to 51 variables, as RTABLE
// stores them and LINFIT reads them.
//
// Layout (lines end in CR LF; after the header, white space separates the
// fields and the reader ignores line structure):
//   header line, empty line
//   "N n S " (cases, variables, type letter), empty line
//   each name and a blank, empty line
//   each mean as "%0.14f ", empty line
//   each standard deviation as "%0.14f ", empty line
//   each correlation of the packed upper triangle as "%0.15f ", each value
//   above 0.99999999 (the diagonal, as a rule) preceded by an empty line;
//   the file ends with the blank after the last correlation.
#pragma once

#include <cstdint>
#include <string>

#include "data/rawfile.h"

// Variables a summary data file may hold.
constexpr int summary_max_vars = 51;

// The whole text of a summary data file (header and names in UTF-8) for
// HEADER, CASES, the N variables NAMES, MEANS, SDS and the packed
// correlations CORR.
std::string summary_text(const char* header, int64_t cases, int n,
                         const char (*names)[raw_name_len + 1], const double* means,
                         const double* sds, const double* corr);

// The body of a summary data file after its counts line, read from RF into
// the arrays (N variables). Returns 0, or the group that failed (1 names,
// 2 means, 3 standard deviations, 4 correlations) with *INDEX the 0-based
// index of the item within its group.
int summary_body(rawfile* rf, int n, char (*names)[raw_name_len + 1], double* means, double* sds,
                 double* corr, int* index);

// Offers to store the results as a summary data file: asks, takes the file
// name (outputname; PRN is the printer) and a header line, and writes the
// file completely or not at all. Returns 0 when stored or declined, -1 when
// the user left at the name or the file could not be created or written
// (after a window saying so).
int write_summary_file(int64_t cases, int n, const double* corr, const double* means,
                       const double* sds, const char (*names)[raw_name_len + 1]);

// Reads the summary data file FILENAME (chosen and checked by
// open_summary_file) into *CASES, *N and the arrays (summary_max_vars
// variables), then runs the retention step of summary data, which may lower
// *N. A name, mean, standard deviation or correlation that is missing or
// not a number, a standard deviation below 0 and a correlation outside
// -1..1 are reported with their group and index and the file refused.
// Returns 0, or -1 after a read error or when the user left.
int read_summary_file(const char* filename, int64_t* cases, int* n, double* means, double* sds,
                      double* corr, char (*names)[raw_name_len + 1]);
