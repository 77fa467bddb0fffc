// Numbers of about 32 digits as the unevaluated sum of two doubles
// ("double-double"). Differences of sums that agree in their leading digits
// keep, worked this way, the digits the sums themselves carry; worked in
// plain doubles they keep only what is left of 16 digits.
// Dekker, A floating-point technique for extending the available precision,
// Numerische Mathematik 18 (1971) 224-242.
#pragma once

#include <cmath>

struct dd {
    double hi = 0.0, lo = 0.0;
};

// a + b exactly as hi + lo, for |a| >= |b|: Dekker's fast two-sum.
inline dd quick_sum(double a, double b) {
    double s = a + b;
    return {s, b - (s - a)};
}

// a + b exactly as hi + lo, for any a and b: the two-sum of Knuth (TAOCP
// vol. 2, 4.2.2, theorem B) and Møller (BIT 5, 1965).
inline dd two_sum(double a, double b) {
    double s = a + b;
    double z = s - a;
    return {s, (a - (s - z)) + (b - z)};
}

inline dd operator+(dd x, dd y) {
    dd s = two_sum(x.hi, y.hi);
    return quick_sum(s.hi, s.lo + x.lo + y.lo);
}

inline dd operator-(dd x, dd y) { return x + dd{-y.hi, -y.lo}; }

// The product's rounding error from a fused multiply-add (exact: the
// error of a product is a double).
inline dd operator*(dd x, dd y) {
    double p = x.hi * y.hi;
    double e = std::fma(x.hi, y.hi, -p);
    return quick_sum(p, e + (x.hi * y.lo + x.lo * y.hi));
}

// One step of long division: the quotient of the high parts, then the
// remainder divided for the low part.
inline dd operator/(dd x, dd y) {
    double q = x.hi / y.hi;
    dd r = x - dd{q, 0.0} * y;
    return quick_sum(q, (r.hi + r.lo) / y.hi);
}

inline double val(dd x) { return x.hi + x.lo; }
