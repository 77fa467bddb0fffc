// The powers of two by which the cross-products (crossprod, crossdd) scale
// each variable's deviations from its shift, so that data near 1e200 or
// 1e-200 neither overflow nor underflow in their squares.
#pragma once

#include <cmath>

// The power of two that brings V near 1: 2^-e for V = m * 2^e, kept within
// the range where it and its inverse are normal doubles; 1 for 0.
inline double scale_for(double v) {
    if (v == 0.0 || !std::isfinite(v)) return 1.0;
    int e = 0;
    std::frexp(v, &e);
    if (e > 1000) e = 1000;
    if (e < -1000) e = -1000;
    return std::ldexp(1.0, -e);
}

// The scale for the deviation X - SHIFT. Where the difference itself would
// overflow (values of opposite signs near the top of the range) it is
// taken from the halved difference, which cannot.
inline double scale_between(double x, double shift) {
    const double v = x - shift;
    if (std::isfinite(v)) return scale_for(v);
    return scale_for(x * 0.5 - shift * 0.5) * 0.5;
}
