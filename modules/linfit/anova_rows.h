// The analysis of variance of a regression as text rows, free of screens: a
// hierarchical step-down F-ratio for each independent variable, a row for
// each ordered set of two or more variables, and the error and total rows,
// cut into the pages the table shows.
#pragma once

#include <string>
#include <vector>

#include "modules/linfit/linfit.h"

// Body rows of one page of a result table; an empty text is a blank row.
using table_page = std::vector<std::string>;

// Rows of a full page; a set row (and the blank row after it) can carry a
// page beyond it, to at most anova_max_rows.
constexpr int anova_page_rows = 13;
constexpr int anova_max_rows = 14;

// The step-down F of variable I (1 to p) of A: its increase of R2, w[i]^2,
// over the error variance of the full model, (1 - R2) / (N - p - 1).
// REQUIRES: the fit is not perfect.
dd stepdown_f(const analysis& a, int i);

// The pages of the ANALYSIS OF VARIANCE of A (n, nv, r2, w, sd[0], sets,
// names). Variables are grouped by A.sets: set k holds the next sets[k]
// variables; variables after the last set, or in a set of one, get no set
// row. The error block (a blank row, Error, Total) closes the last page
// when three more rows fit in anova_page_rows, else it is a page of its own.
std::vector<table_page> anova_pages(const analysis& a);
