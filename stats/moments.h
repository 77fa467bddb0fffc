// Running sums of one variable and the descriptive statistics made from them.
// No drawing and no keys here: the report formats what moments_stats gives.
//
// Values far from zero beside their spread (10000000.1, 10000000.3, ...)
// lose every digit of their spread in x^2 .. x^4. So besides the raw sums,
// which the report shows, the deviations d = x - c from the first value c
// accumulated are summed too, and the moments come from those: the same
// formulas, applied to numbers whose spread is not cancelled away.
//
// The values and the deviations are summed scaled by powers of two chosen
// from the data, x' = x 2^-f and d' = d 2^-e, so that their fourth powers
// neither overflow (values from about 1e77 on) nor vanish (values about
// 1e-170): every statistic that a double can hold comes out right, and a
// sum of powers beyond the range is infinite only at the end. A power of two scales without
// rounding, so where nothing overflows the results are those of unscaled sums to the last bit.
//
// Every sum keeps the rounding errors of its additions aside (stats/sums.h):
// a plain running sum of a million values would drift in the printed digits
// of "Sum X" and of the moments. The values of a variable are added a run at
// a time, with the sums held in registers over the run.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

#include "stats/sums.h"

// The product of the values, for the geometric mean: a double in [1, 2^256)
// times 2 to a counted power, so that it neither overflows nor underflows;
// each step multiplies by a value's mantissa and counts its exponent, which
// costs much less than a logarithm and rounds no worse.
struct logprod {
    double p = 1.0;        // the product of the mantissas (folded into e now and then)
    int64_t e = 0;         // the sum of the exponents
    int64_t n = 0;         // values in the product
    double value() const;  // the natural logarithm of the product: the sum of ln x
};

// Two lanes are summed side by side: lane 0 the values x, lane 1 their
// deviations d = x - c from the first value c. Each lane is scaled by its
// own power of two: x' = x 2^-f, d' = d 2^-e.
struct moments {
    int64_t n = 0;                // values accumulated
    double shift = 0.0;           // c: the first value accumulated, unless anchored
    bool anchored = false;        // c was given before the first value (moments_anchor)
    int scale[2] = {};            // f and e
    double down[2] = {1.0, 1.0};  // 2^-f and 2^-e
    double cdown[2] = {};         // 0 and c 2^-e: what is taken off before scaling
    double limit[2] = {};         // a scaled value beyond this moves its scale up;
                                  // 0 until one is not 0
    // Sums by power k = 1..4, each a pair {of x'^k, of d'^k}, with what
    // their additions rounded away.
    double s[4][2] = {}, c[4][2] = {};
    logprod logsum;           // of ln x, while logrefused is false
    ksum recsum;              // of 1/x, while recrefused is false
    bool logrefused = false;  // a value of 0 or below was seen
    bool recrefused = false;
    double minimum = 0.0, maximum = 0.0;  // meaningful once n > 0
    // The sum of x^K, K from 1 to 4; infinite when it exceeds the range.
    double sum(int k) const { return std::ldexp(s[k - 1][0] + c[k - 1][0], k * scale[0]); }
};

// Adds the values X[0], X[STRIDE], ..., COUNT of them, skipping those equal
// to MISSING and NaN (pass a NaN as MISSING when no value is missing). The
// sums of logarithms and reciprocals are kept only when MEANS is set (they
// serve the geometric and harmonic means alone); a value of 0 or below
// refuses both for good (stats/means.h keeps them). Powers are formed by
// repeated multiplication.
void moments_add_run(moments* m, const double* x, size_t stride, int count, double missing,
                     bool means);

// Adds COUNT cases of a run to the records M[0] .. M[NVARS - 1]: value k of
// case c, at X[c * WIDTH + k], to M[k], as moments_add_run adds column k
// (stride WIDTH), to the last bit; a column whose M[k] is null is skipped.
// Several columns go side by side where the processor can: the moments
// four at a time with AVX-512, the means' sums four at a time with AVX2.
void moments_add_cases(moments* const* m, int nvars, const double* x, size_t width, int count,
                       double missing, bool means);

// Adds to A the values of B, which follow A's, as if they had been added to
// A one by one (up to rounding): B's sums of powers of its deviations are
// moved to A's first value by the binomial expansion, worked to about 32
// digits, and every lane is brought to the larger of the two scales; the
// compensated sums are added with what their additions round away.
void moments_merge(moments* a, const moments& b);

// Makes the empty record M take its deviations from C instead of from its
// first value. The sums of a piece of a file anchored to the first value of
// the cases before it hold the very powers that the cases would have given
// added one by one, so merged they come out as the sums of those cases
// added one by one, not just as close to them as the binomial expansion
// comes.
void moments_anchor(moments* m, double c);

// Accumulates the one value X.
inline void moments_add(moments* m, double x, bool means) {
    moments_add_run(m, &x, 1, 1, std::numeric_limits<double>::quiet_NaN(), means);
}

// The descriptive statistics of one variable. A value too large for a double
// is infinite here (the report shows a word for it); none is NaN.
struct onestats {
    bool constant = false;  // no value, or all values equal: nothing else is meaningful
    double mean = 0.0;
    double m2 = 0.0, m3 = 0.0, m4 = 0.0;  // sums of squared, cubed, 4th-power deviations
    double sums[4] = {};                  // the sums of x, x^2, x^3, x^4
    double sd = 0.0;                      // sqrt(M2 / (N - 1))
    double se = 0.0;                      // sd / sqrt(N)
    double bsd = 0.0;                     // biased: sqrt(M2 / N)
    double skew = 0.0;                    // M3 / (M2 * bsd)
    double kurt = 0.0;                    // N * M4 / M2^2 - 3
    double range = 0.0;
    bool cv_ok = false;    // false when the mean is 0
    double cv = 0.0;       // sd / mean
    bool geo_ok = false;   // false when the log sum was refused
    double geo = 0.0;      // exp(L / N)
    bool harm_ok = false;  // false when refused or the reciprocal sum is not above 0
    double harm = 0.0;     // N / R
};

// The statistics of M. With Sk the sums of the deviations d from the first
// value and N the count (worked to about 32 digits, rounded to doubles at the
// end):
//   mean = c + S1/N
//   M2 = S2 - S1^2/N
//   M3 = (S3 - S1^3/N^2) - (S2 - S1^2/N)(3 S1/N)
//   M4 = (S4 - 4 S3 S1/N) + (2 S2 - S1^2/N)(3 S1^2/N^2)
// (M3 = S3 - 3 S1 S2/N + 2 S1^3/N^2 and M4 = S4 - 4 S1 S3/N + 6 S1^2 S2/N^2
// - 3 S1^4/N^3, evaluated in that order.) A variable with no value, or whose
// values are all equal, is a constant. The sums of x .. x^4 are infinite
// when they are beyond the range.
void moments_stats(const moments& m, onestats* s);
