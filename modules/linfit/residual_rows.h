// The residuals of a regression case by case, free of screens and files:
// the estimated value of the dependent variable, the residual and the
// residual over the standard error of regression, as a line of the residual
// file, and the rule that picks a percentage of the cases.
#pragma once

#include <string>

// One case of the residual file.
struct residual_value {
    double y = 0.0;     // the dependent variable
    double yhat = 0.0;  // Y' = b[0] + sum of x[i] b[i], i = 1 to p
    double e = 0.0;     // Y - Y'
    double t = 0.0;     // e / see; 0 when see is 0 (a perfect fit)
};

// The residual of the case X (X[0] the dependent variable, X[1..p] the
// independent variables) for the coefficients B[0..p] and the standard
// error of regression SEE.
residual_value residual_case(const double* b, int p, const double* x, double see);

// The line of the residual file for V: "%lf      %lf      %lf      %lf\n",
// a value that rounds to zero without a minus sign.
std::string residual_line(const residual_value& v);

// Whether the case whose draw is U (uniform in [0, 1)) is taken when the
// user asked for FRACTION of the cases: always for FRACTION 1 or more, else
// when U < FRACTION.
bool residual_taken(double fraction, double u);
