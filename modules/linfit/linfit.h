// LINFIT: simultaneous and hierarchical multiple regression of one dependent
// variable on up to 50 independent variables, from a raw data file or a
// summary data file. Both inputs end in the correlation work file corr.wrk;
// the analysis runs from that file alone and leaves the coefficients in
// bcoeff.wrk for the residual step. Analysis position 0 is the dependent
// variable, positions 1 to p the independent variables in their order.
#pragma once

#include <cstdint>

#include "data/rawfile.h"
#include "stats/dd.h"

constexpr int lf_max_vars = 51;                                     // analysis variables
constexpr int lf_max_packed = lf_max_vars * (lf_max_vars + 1) / 2;  // 1326
constexpr const char* corr_work = "corr.wrk";
constexpr const char* bcoeff_work = "bcoeff.wrk";

// The state of the main loop: what an input step hands to the analysis and
// the analysis to the residual step of the same run.
struct linfit_state {
    int64_t n = 0;                     // N: complete cases, or the summary file's cases
    int nv = 0;                        // analysis variables, p + 1
    int nfile = 0;                     // P: variables of the raw data file
    int16_t retain_map[raw_max_vars];  // per file variable its analysis position, or -1
    char filename[56] = {};            // the raw data file (the last continuation file)
    double see = 0.0;                  // standard error of regression
    bool completed = false;            // the analysis ran to its end and bcoeff.wrk exists
};

// The arrays of one analysis, fixed for 51 variables. Packed matrices hold
// the upper triangle by rows, element (i, j), i <= j, at packed_index(i, j, nv).
// Every number is a double-double (about 32 digits), rounded to the printed
// digits only when shown: a near-perfect fit lives on the digits beyond a
// double's (1 - R2 of 1e-9 keeps only the correlations' digits after the
// ninth).
struct analysis {
    int64_t n = 0;  // N
    int nv = 0;     // p + 1
    char names[lf_max_vars][raw_name_len + 1] = {};
    dd mean[lf_max_vars] = {};
    dd sd[lf_max_vars] = {};
    dd r[lf_max_packed] = {};  // correlations; rows 1 to p become the factor U
    dd t[lf_max_packed] = {};  // T = inverse of U, rows and columns 1 to p
    dd w[lf_max_vars] = {};    // w = T'r: hierarchical semi-partial correlations
    dd beta[lf_max_vars] = {};
    dd b[lf_max_vars] = {};          // b[0] the intercept
    dd red[lf_max_vars] = {};        // percentage redundancies, later the tolerances
    int16_t sets[lf_max_vars] = {};  // sets[k], k from 1: variables in ordered set k
    dd r2 = 0.0;                     // squared multiple correlation
    dd det = 1.0;                    // determinant of Rxx
    dd see = 0.0;                    // standard error of regression
    int p() const { return nv - 1; }
    double df() const { return static_cast<double>(n - nv); }  // error degrees of freedom
};

// ---- the main loop and the input ----

// The input menu: A raw data input, B summary data input. Leaves corr.wrk
// written and ST->n, nv (and for raw data nfile, retain_map, filename) set.
// Data that allow no regression (N of 0 or 1, N not above nv, no
// independent variable) are explained in a window and the menu comes back.
// Returns 1 after raw data, 0 after a summary data file, -1 when the module
// is to end.
int linfit_menu(linfit_state* st);

// The summary data path: choose, read, retain and reorder a summary data
// file into corr.wrk. Returns 0, -1 when the user left or it failed, 1 when
// the data allow no regression (the user has been told).
int summary_to_workfile(linfit_state* st);

// Data that allow no regression: fewer than two analysis variables, or N
// not above 1 and not above NV. Each shows a window that says why, waits,
// and returns true.
bool no_independent(int nv);
bool too_few_cases(int64_t n, int nv);

// The data pass over a raw data file (ST->filename) and its continuation
// files: listwise sums of the analysis variables, corr.wrk and the report
// sections SUMMARY STATISTICS and CORRELATION MATRIX. Returns 0, or -1 when
// the user left or a value was not a number (nothing is kept then).
int raw_correlations(linfit_state* st);

// ---- the analysis sequence ----

// Runs every step from the ordered sets to the summary statistics from
// corr.wrk; sets ST->completed and ST->see when it ran to its end. A
// singular matrix ends the module.
void run_analysis(linfit_state* st);

// Reads corr.wrk into A (n, nv, names, means, standard deviations,
// correlations). Returns 0, or -1 when the file is missing or short, or
// holds what the input step never writes (fewer than two variables, N not
// above nv, a value that is not finite, a negative standard deviation, a
// correlation outside -1..1).
int read_corr_work(analysis* a);

// Writes corr.wrk from the N, NV and arrays of A. Returns 0, or -1 when it
// could not be written.
int write_corr_work(const analysis& a);

// Writes bcoeff.wrk: b[0] to b[p] of A. Returns 0 or -1.
int write_bcoeff_work(const analysis& a);

// Tells the user that the work file NAME could not be written; waits.
void workfile_failed(const char* name);

// Removes both work files; files that do not exist are ignored.
void remove_work_files();

// The grouping of the independent variables into ordered sets: fills
// SETS[1..] for NV analysis variables. Returns -1 after F10 (the analysis is
// abandoned), else 0.
int ask_ordered_sets(int16_t* sets, int nv);
void ordered_sets_help();

// The SINGULAR MATRIX screen, and the fatal error window naming variable K;
// after it the work files are removed and the module ends.
void singular_matrix_screen();
[[noreturn]] void singular_matrix(int k);

// Result tables, each shown page by page and appended to the open report.
void redundancy_table(const analysis& a);
// Computes the t-ratios and probabilities and shows the SIMULTANEOUS
// MULTIPLE REGRESSION RESULTS; replaces the redundancies by the tolerances.
void coefficient_table(analysis* a);
void anova_table(const analysis& a);
void hierarchical_correlations(const analysis& a);
// The simultaneous correlations and the SUMMARY STATISTICS screen; sets
// A->see, the standard error of regression.
void final_results(analysis* a);

// ---- the residual step ----

// Estimated values and residuals of a raw data file as a new raw data
// file, from bcoeff.wrk and ST->see. Returns 0, or -1 after an input data
// error.
int residual_analysis(const linfit_state& st);
void residual_help();

// ---- a perfect fit, and probabilities as the tables show them ----

// 1 - R2 at or below this is a perfect fit: R2 counts as 1, the error sum of
// squares and the standard error as 0, and every ratio that would divide by
// the error is shown as perfect_word, right-aligned in its column.
constexpr double perfect_limit = 1e-12;
constexpr const char* perfect_word = "perfect";
bool perfect_fit(dd r2);

// The probability of a single-variable test, F = t squared with 1 and DF
// degrees of freedom: the F form for fewer than 120 cases, else the two
// tails of the normal deviate sqrt(F).
double step_probability(double f, int64_t n, double df);

// f_probability with the refusal of a negative F: "Can't have a negative
// F-ratio", a key, and -1.0.
double f_ratio_probability(double f, double df1, double df2);
