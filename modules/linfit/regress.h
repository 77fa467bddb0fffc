// The numerics of the regression, free of screens and files: the square-root
// (Cholesky) factorization of the correlations of the independent variables,
// the inverse of its triangular factor, and the coefficients. Matrices are
// packed upper triangles of NV analysis variables (packed_index); position 0
// is the dependent variable, 1 to p = NV - 1 the independent variables.
// Everything is worked in double-double.
#pragma once

#include "stats/dd.h"

// A squared pivot at or below this is taken for zero: the variable is a
// linear function of the variables before it (or has no variance).
constexpr double singular_limit = 1e-10;

// Factors Rxx, rows and columns 1 to p of R, in place into U with Rxx = U'U,
// row by row; row 0 is left alone. *DET gets the determinant of Rxx and
// RED[k] the percentage redundancy 100 (1 - D_k) of the first k independent
// variables, D_k the determinant of their correlations. Each variable's own
// squared pivot is tested before its square root is taken, the first one
// included. Returns 0, or the position k of the first variable whose squared
// pivot is below singular_limit (R, DET and RED are then incomplete).
int factor_correlations(dd* r, int nv, dd* det, dd* red);

// T = U^-1 for the factor U in rows 1 to p of R (upper triangular, packed
// like R; row and column 0 of T are not used). Rxx^-1 = T T'.
void invert_factor(const dd* r, dd* t, int nv);

// From U and T in R and T and the dependent variable's correlations in row
// 0 of R: w = T'r, beta = T w, R2 = sum of w[i]^2, and the raw-score
// coefficients b[i] = sd[0] beta[i] / sd[i] with the intercept
// b[0] = mean[0] - sum b[i] mean[i]. Index 0 of W and BETA is not used.
void compute_coefficients(int nv, const dd* r, const dd* t, dd* w, dd* beta, dd* b, const dd* mean,
                          const dd* sd, dd* r2);

// The diagonal element I of Rxx^-1 = T T': the sum of T[i][j]^2, j >= i.
dd inverse_diagonal(const dd* t, int nv, int i);
