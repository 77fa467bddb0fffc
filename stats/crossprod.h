// Sums and cross-products of up to 51 variables over the cases of a data
// pass, and the means, standard deviations and correlations they give, with
// listwise or pairwise deletion of missing values.
//
// Every value is accumulated shifted by the first accepted value of its
// variable and scaled by a power of two near the inverse of the first
// deviation from that value that is not 0 (d = (x - shift) * scale), so that
// data far from 0 beside their spread keep their digits in the sums of
// squares and products, and deviations near 1e200 or 1e-200 neither overflow
// nor underflow there; until that deviation comes every d is 0, whatever the
// scale. A later deviation more than 2^400 times that first one moves the
// scale down to it, the sums following exactly, so that nothing overflows;
// where x - shift itself would overflow (values of both signs near the top
// of the range), d is x * scale - shift * scale. The formulas are
// those of plain sums, applied to d. A power of two scales without
// rounding, so the results are those of unscaled sums wherever those
// neither overflow nor underflow. All sums are doubles and
// all counts 64-bit.
//
// A case with every value present adds to one set of listwise sums in both
// modes. Pairwise deletion keeps, besides, per-pair sums over the cases that
// miss some value, so that the per-pair work is paid only for those cases;
// with nothing missing both modes give the same numbers to the last bit.
#pragma once

#include <cstdint>

constexpr int crossprod_max_vars = 51;
constexpr int crossprod_max_packed = crossprod_max_vars * (crossprod_max_vars + 1) / 2;

struct crossprod {
    int nvars = 0;
    bool pairwise = false;
    int64_t cases = 0;     // cases added, complete or not
    int64_t complete = 0;  // cases with every value present
    int unshifted = 0;     // variables whose shift is still to be set
    bool shifted[crossprod_max_vars] = {};
    double shift[crossprod_max_vars] = {};
    int unscaled = 0;  // shifted variables whose scale is still to be set
    bool scaled[crossprod_max_vars] = {};
    double scale[crossprod_max_vars] = {};  // a power of two
    // Over the complete cases: sum[i] = sum of d_i, cp[(i,j)] = sum of
    // d_i * d_j, packed by packed_index (the diagonal holds the sums of
    // squares).
    double sum[crossprod_max_vars] = {};
    double cp[crossprod_max_packed] = {};
    // Pairwise only, over the incomplete cases in which both i and j are
    // present (i <= j; the diagonal is then the variable alone): the count,
    // the sums of d_i, d_j, d_i^2, d_j^2 and of d_i * d_j.
    int64_t pn[crossprod_max_packed] = {};
    double pa[crossprod_max_packed] = {};
    double pb[crossprod_max_packed] = {};
    double paa[crossprod_max_packed] = {};
    double pbb[crossprod_max_packed] = {};
    double pcp[crossprod_max_packed] = {};
};

// Empties A for NVARS variables (1 to crossprod_max_vars), listwise or
// PAIRWISE.
void crossprod_start(crossprod* a, int nvars, bool pairwise);

// Adds one case: the NVARS values X. A value equal to MISSING is missing
// (pass a NaN when no value is missing: it equals nothing). Listwise, a case
// with a missing value is counted in cases and otherwise ignored.
void crossprod_add(crossprod* a, const double* x, double missing);

// Adds to A the cases of B, which follow A's, as if they had been added to A
// one by one (up to rounding): B's sums are moved from its shifts to A's
// exactly as the algebra of shifted sums says, with no second pass. A
// variable A has no shift for yet takes B's. Both have the same variables
// and deletion.
void crossprod_merge(crossprod* a, const crossprod* b);

// The number of cases the results stand for: the complete cases listwise,
// every case added pairwise.
int64_t crossprod_n(const crossprod* a);

// The results, each array for NVARS variables or packed_size(NVARS) pairs:
// MEANS, standard deviations SDS (divisor n - 1), correlations CORR packed
// by packed_index, and, when COUNTS is given, the number of cases behind
// each packed entry (listwise every entry holds the complete cases;
// pairwise the diagonal holds the cases in which the variable is present).
//
// Nothing is divided by zero and no NaN or infinity comes out: with no case
// a mean is 0; with fewer than two cases, or a sum of squared deviations
// that rounding leaves at or below 0, a standard deviation is 0 and the
// correlations of that variable or pair are 0. Correlations are clamped to
// -1..1. Values so large that their squares or sums overflow give 0 where
// the result would not be finite. On the diagonal, listwise gives 1, or 0 for a variable without
// variance; pairwise always gives 1.
void crossprod_results(const crossprod* a, double* means, double* sds, double* corr,
                       int64_t* counts = nullptr);
