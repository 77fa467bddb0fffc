// Semi-partial and partial correlations of the independent variables with
// the dependent variable, free of screens: hierarchical (each variable, and
// each ordered set, after the variables before it) and simultaneous (each
// variable after all the others), as the rows and pages of their tables.
#pragma once

#include <vector>

#include "modules/linfit/anova_rows.h"
#include "modules/linfit/linfit.h"

// One row of a correlation table. A partial whose divisor is zero (the
// variables before it, or all the others, leave nothing to explain) has no
// value: WORD is set and the partial columns show the word of a perfect fit.
struct partial_row {
    dd sr = 0.0;   // semi-partial correlation
    dd sr2 = 0.0;  // its square
    dd pr = 0.0;   // partial correlation, with the sign of sr
    dd pr2 = 0.0;  // its square
    bool word = false;
};

// Variable I (1 to p) of A after variables 1 to I - 1: sr = w[i], and
// pr = sqrt(w[i]^2 / (1 - sum of w[j]^2, j < i)) with the sign of w[i].
partial_row hierarchical_row(const analysis& a, int i);

// Variable I of A after all the other variables: sr = sqrt(tolerance[i])
// beta[i] (the tolerances are in A.red), and pr^2 = sr^2 / ((1 - R2) + sr^2).
partial_row simultaneous_row(const analysis& a, int i);

// The pages of the HIERARCHICAL SEMI-PARTIAL AND PARTIAL CORRELATIONS of A,
// with a row for each ordered set of two or more variables (A.sets): its
// semi-partial sqrt(S) for the sum S of its squared semi-partials, and its
// partial after the sets before it that had such a row.
std::vector<table_page> hierarchical_pages(const analysis& a);

// The pages of the SIMULTANEOUS SEMI-PARTIAL AND PARTIAL CORRELATIONS of A.
std::vector<table_page> simultaneous_pages(const analysis& a);

// Shows the simultaneous table of A and appends it to the open report file.
void simultaneous_correlations(const analysis& a);
