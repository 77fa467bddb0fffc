// Running sums of one variable and the descriptive statistics made from them.
// No drawing and no keys here: the report formats what moments_stats gives.
//
// Values far from zero beside their spread (10000000.1, 10000000.3, ...)
// lose every digit of their spread in x^2 .. x^4. So besides the raw sums,
// which the report shows, the deviations d = x - c from the first value c
// accumulated are summed too, and the moments come from those: the same
// formulas, applied to numbers whose spread is not cancelled away.
//
// Every sum keeps the rounding errors of its additions aside (stats/sums.h):
// a plain running sum of a million values would drift in the printed digits
// of "Sum X" and of the moments.
#pragma once

#include <cmath>
#include <cstdint>

#include "stats/sums.h"

struct moments {
    int64_t n = 0;            // values accumulated
    double shift = 0.0;       // c: the first value accumulated
    ksums sums;               // 0 to 3: of x, x^2, x^3, x^4; 4 to 7: of d, d^2, d^3, d^4
    ksum logsum;              // of ln x, while logrefused is false
    ksum recsum;              // of 1/x, while recrefused is false
    bool logrefused = false;  // a value of 0 or below was seen
    bool recrefused = false;
    double minimum = 0.0, maximum = 0.0;                   // meaningful once n > 0
    double sum(int k) const { return sums.value(k - 1); }  // of x^k, K from 1 to 4
    double dev(int k) const { return sums.value(k + 3); }  // of d^k
};

// Accumulates the value X. The sums of logarithms and reciprocals are kept
// only when MEANS is set (they serve the geometric and harmonic means
// alone); a value of 0 or below refuses both for good.
inline void moments_add(moments* m, double x, bool means) {
    if (m->n == 0) {
        m->shift = x;
        m->minimum = x;
        m->maximum = x;
    }
    ++m->n;
    // Powers by repeated multiplication.
    double t[8];
    t[0] = x;
    t[1] = x * x;
    t[2] = t[1] * x;
    t[3] = t[2] * x;
    t[4] = x - m->shift;
    t[5] = t[4] * t[4];
    t[6] = t[5] * t[4];
    t[7] = t[6] * t[4];
    m->sums.add(t);
    if (x < m->minimum) m->minimum = x;
    if (x > m->maximum) m->maximum = x;
    if (!means) return;
    if (x > 0.0) {
        if (!m->logrefused) m->logsum.add(std::log(x));
        if (!m->recrefused) m->recsum.add(1.0 / x);
    } else {
        m->logrefused = true;
        m->recrefused = true;
    }
}

// The descriptive statistics of one variable.
struct onestats {
    bool constant = false;  // no value, or no spread: nothing else is meaningful
    double mean = 0.0;
    double m2 = 0.0, m3 = 0.0, m4 = 0.0;  // sums of squared, cubed, 4th-power deviations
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
// - 3 S1^4/N^3, evaluated in that order.) A variable with M2 of 0 or below,
// or no value at all, is a constant.
void moments_stats(const moments& m, onestats* s);
