// Sums that keep the rounding errors of their additions aside. A plain
// running sum of a million values drifts by up to a rounding per value; kept
// this way, a sum is within a rounding or two of the exact sum of its terms.
#pragma once

#include <cmath>

// Adds X to the sum *S, keeping in *C what the addition rounds away. The
// error-free two-sum: Knuth, The Art of Computer Programming, vol. 2 (1969),
// 4.2.2, theorem B; Møller, BIT 5 (1965) 37-50.
inline void twosum_add(double* s, double* c, double x) {
    double a = *s + x;
    double z = a - *s;
    *c += (*s - (a - z)) + (x - z);
    *s = a;
}

// A sum with the rounding errors of its additions.
struct ksum {
    double s = 0.0;  // the running sum
    double c = 0.0;  // what its additions rounded away
    void add(double x) { twosum_add(&s, &c, x); }
    // The sum; a sum that overflowed stays infinite.
    double value() const { return std::isfinite(s) ? s + c : s; }
};
