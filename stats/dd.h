// Numbers of about 32 digits as the unevaluated sum of two doubles
// ("double-double"). Differences of sums that agree in their leading digits
// keep, worked this way, the digits the sums themselves carry; worked in
// plain doubles they keep only what is left of 16 digits.
// Dekker, A floating-point technique for extending the available precision,
// Numerische Mathematik 18 (1971) 224-242.
#pragma once

#include <cmath>

// A double converts to one exactly (low part 0); back, only by val().
struct dd {
    double hi = 0.0, lo = 0.0;
    constexpr dd() = default;
    constexpr dd(double h, double l = 0.0) : hi(h), lo(l) {}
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

inline dd& operator+=(dd& x, dd y) { return x = x + y; }
inline dd& operator-=(dd& x, dd y) { return x = x - y; }
inline dd& operator*=(dd& x, dd y) { return x = x * y; }
inline dd& operator/=(dd& x, dd y) { return x = x / y; }

inline dd operator-(dd x) { return {-x.hi, -x.lo}; }

// A double split into two halves of 26 bits, hi + lo = A exactly
// (Veltkamp's splitting; Dekker 1971, 5.5). Exact for |A| below 2^996,
// where 134217729 A does not overflow. It needs every operation rounded
// once, as the build has it (no fused multiply-adds).
inline dd split(double a) {
    const double t = 134217729.0 * a;  // 2^27 + 1
    const double hi = t - (t - a);
    return {hi, a - hi};
}

// A B exactly as hi + lo from the halves of A and B (split): Dekker's
// product, whose four partial products are each exact. Both below 2^996
// and the product within the range of a double.
inline dd two_prod_split(double a, dd as, double b, dd bs) {
    const double p = a * b;
    const double e = ((as.hi * bs.hi - p) + as.hi * bs.lo + as.lo * bs.hi) + as.lo * bs.lo;
    return {p, e};
}

inline dd two_prod(double a, double b) { return two_prod_split(a, split(a), b, split(b)); }

// The square root: that of the high part, then one Newton step worked in
// double-double, s + (x - s^2) / 2s.
inline dd sqrt(dd x) {
    if (!(x.hi > 0.0)) return {std::sqrt(x.hi), 0.0};
    const double s = std::sqrt(x.hi);
    const dd r = x - dd{s, 0.0} * dd{s, 0.0};
    return quick_sum(s, (r.hi + r.lo) / (2.0 * s));
}

inline dd fabs(dd x) { return x.hi < 0.0 ? -x : x; }

// Comparisons, by the sign of the difference (hi carries it: |lo| is at
// most half an ulp of hi).
inline bool operator<(dd x, dd y) {
    const dd d = x - y;
    return d.hi < 0.0;
}
inline bool operator<=(dd x, dd y) { return !(y < x); }
inline bool operator>(dd x, dd y) { return y < x; }
inline bool operator>=(dd x, dd y) { return !(x < y); }
inline bool operator==(dd x, dd y) { return x.hi == y.hi && x.lo == y.lo; }
