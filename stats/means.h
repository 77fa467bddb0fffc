// The sums behind the geometric and harmonic means of a moments record
// (stats/moments.h): the product of the values, kept as a product of
// mantissas and a sum of exponents, and the compensated sum of their
// reciprocals. A value of 0 or below refuses both for good.
//
// means_add_run is the reference, a value at a time; means_add_cases adds
// several variables side by side with vector instructions where the
// processor has them (AVX2: four variables in the four lanes of a vector),
// each lane doing the operations of means_add_run in the same order, so
// that every record comes out the same to the last bit.
#pragma once

#include <cstddef>

struct moments;

// Adds the values X[0], X[STRIDE], ..., COUNT of them, to the means' sums
// of M, skipping those equal to MISSING and NaN (pass a NaN as MISSING when
// no value is missing). Touches nothing else of M.
void means_add_run(moments* m, const double* x, size_t stride, int count, double missing);

// Adds COUNT cases of a run to the means' sums of M[0] .. M[NVARS - 1]:
// value k of case c, at X[c * WIDTH + k], to M[k], as means_add_run adds
// column k (stride WIDTH); a column whose M[k] is null is skipped.
void means_add_cases(moments* const* m, int nvars, const double* x, size_t width, int count,
                     double missing);
