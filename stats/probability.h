// Upper-tail probabilities of the normal and F distributions by closed-form
// approximations (no tables, no iteration), as the regression tables report
// them beside every t- and F-ratio.
#pragma once

// Upper-tail probability Q(|z|) of a standard normal deviate: 0.5 at 0, and
// 0.0 beyond |z| = 5.
// Abramowitz and Stegun, Handbook of Mathematical Functions (1964), 26.2.17:
// Q(z) = Z(z) (b1 t + b2 t^2 + ... + b5 t^5), t = 1 / (1 + p z), with
// |error| < 7.5e-8. This package uses p = 0.2316418 (the published value is
// 0.2316419) and 6.283185307175986 for 2 pi (2 pi is 6.283185307179586);
// both are kept so that the probabilities stay as they always were.
double normal_tail(double z);

// Probability that an F variate with DF1 and DF2 degrees of freedom exceeds
// F. Paulson's normal approximation, Abramowitz and Stegun 26.6.15, with its
// correction for DF2 below 4, turns F into a normal deviate z whose upper
// tail comes from Abramowitz and Stegun 26.2.18 (four coefficients,
// |error| < 2.5e-4). For F below 1 the reciprocal 1/F with the degrees of
// freedom exchanged is used and the complement returned.
// F = 0 gives 1.0. A negative F, or degrees of freedom that are not above
// 0, give -1.0.
double f_probability(double f, double df1, double df2);
