// Residuals case by case.
#include "modules/linfit/residual_rows.h"

#include <cstdio>

residual_value residual_case(const double* b, int p, const double* x, double see) {
    residual_value v;
    v.y = x[0];
    v.yhat = b[0];
    for (int i = 1; i <= p; ++i) v.yhat = x[i] * b[i] + v.yhat;
    v.e = x[0] - v.yhat;
    // A perfect fit has no error variance to scale by; its residuals are
    // rounding noise and their t values are written as 0.
    v.t = see > 0.0 ? v.e / see : 0.0;
    return v;
}

std::string residual_line(const residual_value& v) {
    // A value near the top of the range of a double takes some 300 digits.
    char text[1400];
    std::snprintf(text, sizeof text, "%f      %f      %f      %f\n", v.y, v.yhat, v.e, v.t);
    return text;
}

bool residual_taken(double fraction, double u) { return fraction >= 1.0 || u < fraction; }
