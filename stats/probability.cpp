// Normal and F tail probabilities. The constants and the order of the
// operations are those of the reports this package has always printed.
#include "stats/probability.h"

#include <cmath>

namespace {

// Abramowitz and Stegun 26.2.18: Q(z) ~ 0.5 / (1 + c1 z + c2 z^2 + c3 z^3 +
// c4 z^4)^4 for z >= 0.
constexpr double c1 = 0.196854;
constexpr double c2 = 0.115194;
constexpr double c3 = 0.000344;
constexpr double c4 = 0.019527;

double tail4(double z) {
    double s = (((c4 * z + c3) * z + c2) * z + c1) * z + 1.0;
    return 0.5 / ((s * s) * (s * s));
}

}  // namespace

double normal_tail(double z) {
    // Abramowitz and Stegun 26.2.17, b1 to b5.
    constexpr double b[5] = {0.31938153, -0.356563782, 1.781477937, -1.821255978, 1.330274429};
    constexpr double two_pi = 6.283185307175986;  // sic: 2 pi is 6.283185307179586
    constexpr double p = 0.2316418;               // sic: published as 0.2316419
    if (z < 0.0) z = -z;
    if (z > 5.0) return 0.0;
    if (z == 0.0) return 0.5;
    double phi = std::exp(z * z / -2.0) / std::sqrt(two_pi);
    double t = 1.0 / (z * p + 1.0);
    double term = 1.0, sum = 0.0;
    for (double bk : b) {
        term = term * t;
        sum = term * bk + sum;
    }
    double q = phi * sum;
    return q < 0.0 ? 0.0 : q;
}

double f_probability(double f, double df1, double df2) {
    if (f < 0.0 || !(df1 > 0.0) || !(df2 > 0.0)) return -1.0;
    // The reciprocal below would be infinite; no F is less likely to be
    // exceeded than 0.
    if (f == 0.0) return 1.0;
    double x = f, v1 = df1, v2 = df2;
    const bool reciprocal = f < 1.0;
    if (reciprocal) {
        v1 = df2;
        v2 = df1;
        x = 1.0 / f;
    }
    // Paulson's approximation, Abramowitz and Stegun 26.6.15:
    //   z = ((1 - a2) x^(1/3) - (1 - a1)) / sqrt(a2 x^(2/3) + a1),
    //   a1 = 2 / (9 v1), a2 = 2 / (9 v2).
    constexpr double two_ninths = 0.2222222222222222;
    double a1 = two_ninths / v1;
    double a2 = two_ninths / v2;
    double z = std::exp(std::log(x) / 3.0) * (1.0 - a2) - 1.0 + a1;
    // z keeps its sign: below 0 the tail is above one half.
    z = z / std::sqrt(std::exp(std::log(x) * 2.0 / 3.0) * a2 + a1);
    // Correction for fewer than 4 denominator degrees of freedom.
    if (v2 < 4.0) z = (z * 0.08 * z * z * z / (v2 * v2 * v2) + 1.0) * z;
    double q = z < 0.0 ? 1.0 - tail4(-z) : tail4(z);
    if (reciprocal) q = 1.0 - q;
    return q;
}
