// Residuals case by case.
#include "modules/linfit/residual_rows.h"

#include "frame/numtext.h"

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
    // The residuals of a close fit are often a little below zero: they are
    // written as 0.000000, without the sign of a zero.
    return numtext("%f      %f      %f      %f\n", v.y, v.yhat, v.e, v.t);
}

bool residual_taken(double fraction, double u) { return fraction >= 1.0 || u < fraction; }
