// Sums and cross-products of up to 51 variables over the complete cases of
// a data pass (listwise deletion) carried in double-double, and the means,
// standard deviations and correlations they give, each to about 32
// significant digits. A regression on a near-perfect fit lives on the
// digits of its correlations beyond the seventh or the tenth: 1 - R^2 of
// 1e-9 keeps only those, and a sum held in a double has none to give.
//
// The values are shifted and scaled as crossprod.h describes (the first
// accepted value of each variable, a power of two near the inverse of the
// first deviation that is not 0), but nothing is rounded on the way: the
// deviation x - shift is taken exactly as a double-double (a two-sum),
// every product of two deviations exactly (Dekker's product of their high
// parts, and the cross terms of their low parts), and every sum keeps what
// its additions round away (with AVX2, stats/isa, four products at a time,
// each error from a fused multiply-subtract: the same to the bit). What is
// left is a rounding of 2^-106 or so of each term, a few units of the 32nd
// digit of the sums.
#pragma once

#include <cstdint>

#include "stats/dd.h"

constexpr int crossdd_max_vars = 51;
constexpr int crossdd_max_packed = crossdd_max_vars * (crossdd_max_vars + 1) / 2;

struct crossdd {
    int nvars = 0;
    int64_t cases = 0;     // cases added, complete or not
    int64_t complete = 0;  // cases with every value present
    int unshifted = 0;     // variables whose shift is still to be set
    bool shifted[crossdd_max_vars] = {};
    double shift[crossdd_max_vars] = {};
    int unscaled = 0;  // shifted variables whose scale is still to be set
    bool scaled[crossdd_max_vars] = {};
    double scale[crossdd_max_vars] = {};  // a power of two
    // Over the complete cases, each sum as hi + lo: sum of d_i, and the
    // cross-products d_i d_j packed by packed_index (the diagonal holds the
    // sums of squares). lo gathers what the additions to hi round away and
    // the low parts of the products; it is not kept below half an ulp of hi.
    double sum[crossdd_max_vars] = {};
    double sumlo[crossdd_max_vars] = {};
    double cp[crossdd_max_packed] = {};
    double cplo[crossdd_max_packed] = {};
};

// Empties A for NVARS variables (1 to crossdd_max_vars).
void crossdd_start(crossdd* a, int nvars);

// Gives A, empty, the shifts and scales of FROM (same variables): A's
// sums then move to FROM's, or to those of a total it was taken from, by a
// plain addition.
void crossdd_take_shifts(crossdd* a, const crossdd* from);

// Adds one case: the NVARS values X. A value equal to MISSING is missing
// (pass a NaN when no value is missing): the case is counted in cases and
// otherwise ignored.
void crossdd_add(crossdd* a, const double* x, double missing);

// Adds to A the cases of B, which follow A's: B's sums are moved to A's
// shifts and scales by the algebra of shifted sums, in double-double.
void crossdd_merge(crossdd* a, const crossdd* b);

// The complete cases.
inline int64_t crossdd_n(const crossdd* a) { return a->complete; }

// MEANS, standard deviations SDS (divisor n - 1) and correlations CORR
// packed by packed_index, as double-doubles, with the rules of
// crossprod_results: no case gives means of 0; fewer than two cases, or a
// sum of squared deviations at or below 0, gives a standard deviation of 0
// and correlations of 0; correlations are clamped to -1..1; the diagonal
// is 1, or 0 for a variable without variance.
void crossdd_results(const crossdd* a, dd* means, dd* sds, dd* corr);
