// The arithmetic of a frequency table and of percentiles: where a
// percentile lies among the sorted values, the classes of round width a
// table of many distinct values is counted in, and the length of a bar.
// Nothing here draws or reads keys.
#pragma once

#include <cstdint>
#include <vector>

// The percentiles a variable's screen shows (the 5th to the 95th), as
// fractions.
constexpr int pct_count = 7;
extern const double pct_points[pct_count];

// Where the p-th percentile of N sorted values x[0] .. x[N-1] lies: at
// h = (N - 1) p, between x[lo] and x[lo + 1] at frac = h - lo (frac 0 at
// the last value). The median of an even count is thus the mean of the
// middle two.
struct pctpos {
    int64_t lo = 0;
    double frac = 0.0;
};
pctpos pct_position(int64_t n, double p);

// The value at FRAC between A = x[lo] and B = x[lo + 1].
double pct_between(double a, double b, double frac);

// The ranks of the order statistics the percentiles of N values need.
std::vector<int64_t> pct_ranks(int64_t n);

// The percentiles of N values into OUT (pct_count of them), RANK giving
// the value of each rank pct_ranks named.
template <class F>
void pct_values(int64_t n, F rank, double* out) {
    for (int i = 0; i < pct_count; ++i) {
        pctpos at = pct_position(n, pct_points[i]);
        const double a = rank(at.lo);
        out[i] = at.frac > 0.0 ? pct_between(a, rank(at.lo + 1), at.frac) : a;
    }
}

// The classes of a table of many distinct values: COUNT classes of a round
// WIDTH (mant times 10 to the power exp10, mant 1, 2 or 5) whose limits are
// multiples of the width, the first class starting at FIRST times the
// width. A class holds its lower limit and not its upper one; the last
// holds both.
struct classes {
    int mant = 1;
    int exp10 = 0;
    double width = 1.0;
    int64_t first = 0;
    int count = 1;
    int decimals = 0;            // the decimals the width needs, at most 5
    std::vector<double> limits;  // class_limit of 0 to count, for class_of
    double inverse = 1.0;        // 1 / width
};

// The width whose count of classes for the values MIN to MAX (MIN < MAX)
// is nearest 15 within 8 to 25 (of two as near, the fewer classes).
classes choose_classes(double min, double max);

// The lower limit of class J (0 to count; J = count gives the upper limit
// of the last class): the double nearest to (first + J) times the width.
double class_limit(const classes& c, int64_t j);

// The class of X (MIN to MAX of the choice): 0 to count - 1. A guess from
// the width, put right by the limits themselves.
inline int class_of(const classes& c, double x) {
    const double* lim = c.limits.data();
    const double guess = (x - lim[0]) * c.inverse;
    // Classes of subnormal width have an infinite inverse: the guess is
    // then NaN at the first limit, and taken as the first class.
    int j = !(guess > 0) ? 0 : guess >= c.count ? c.count - 1 : static_cast<int>(guess);
    if (j > 0 && x < lim[j])
        --j;
    else if (j < c.count - 1 && x >= lim[j + 1])
        ++j;
    while (j > 0 && x < lim[j]) --j;
    while (j < c.count - 1 && x >= lim[j + 1]) ++j;
    return j;
}

// The cells of a bar for COUNT when the largest count MAX fills CELLS, in
// half cells (2 * CELLS for the largest): at least one for a count above 0.
int bar_halves(int64_t count, int64_t max, int cells);
