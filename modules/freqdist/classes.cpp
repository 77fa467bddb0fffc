// Percentile positions and classes of round width.
#include "modules/freqdist/classes.h"

#include <cmath>
#include <cstdlib>

const double pct_points[pct_count] = {0.05, 0.10, 0.25, 0.50, 0.75, 0.90, 0.95};

pctpos pct_position(int64_t n, double p) {
    pctpos at;
    if (n <= 1) return at;
    const double h = static_cast<double>(n - 1) * p;
    double lo = std::floor(h);
    if (lo >= static_cast<double>(n - 1)) {
        at.lo = n - 1;
        return at;
    }
    at.lo = static_cast<int64_t>(lo);
    at.frac = h - lo;
    return at;
}

double pct_between(double a, double b, double frac) {
    if (frac == 0.0 || a == b) return a;
    const double d = b - a;
    // Values of both signs near the top of the range: their difference
    // would overflow.
    if (!std::isfinite(d)) return a * (1.0 - frac) + b * frac;
    return a + frac * d;
}

std::vector<int64_t> pct_ranks(int64_t n) {
    std::vector<int64_t> r;
    for (double p : pct_points) {
        pctpos at = pct_position(n, p);
        r.push_back(at.lo);
        if (at.frac > 0.0) r.push_back(at.lo + 1);
    }
    return r;
}

namespace {

// Powers of ten up to 10^22 are exact doubles.
double pow10(int e) {
    double r = 1.0;
    for (int i = 0; i < e && i < 22; ++i) r *= 10.0;
    if (e > 22) r *= std::pow(10.0, e - 22);
    return r;
}

// (K times MANT) times 10^E as the nearest double: a product of exact
// integers divided by an exact power of ten rounds once.
double decimal(int64_t k, int mant, int e) {
    const double m = static_cast<double>(k * mant);
    if (e >= 0) return m * pow10(e);
    if (e >= -22) return m / pow10(-e);
    return m / pow10(22) / pow10(-e - 22);
}

// Sets c.first and c.count for MIN to MAX; false when the multiples of the
// width are too many for exact integers.
bool fit(classes* c, double min, double max) {
    const double lo = std::floor(min / c->width), hi = std::ceil(max / c->width);
    if (!(std::fabs(lo) < 0x1p52 && std::fabs(hi) < 0x1p52)) return false;
    int64_t first = static_cast<int64_t>(lo);
    c->first = first;
    while (class_limit(*c, 0) > min) c->first = --first;
    while (class_limit(*c, 1) <= min) c->first = ++first;
    int64_t count = static_cast<int64_t>(hi) - first;
    if (count < 1) count = 1;
    if (count > 1000) return false;
    while (class_limit(*c, count) < max) ++count;
    while (count > 1 && class_limit(*c, count - 1) >= max) --count;
    c->count = static_cast<int>(count);
    return true;
}

}  // namespace

double class_limit(const classes& c, int64_t j) { return decimal(c.first + j, c.mant, c.exp10); }

classes choose_classes(double min, double max) {
    // A fifteenth of the range, without the overflow of max - min.
    const double step = max / 15.0 - min / 15.0;
    const int e0 = static_cast<int>(std::floor(std::log10(step)));
    static const int mants[] = {1, 2, 5};
    classes best;
    bool have = false;
    int bestdist = 0;
    for (int e = e0 - 2; e <= e0 + 2; ++e) {
        for (int m : mants) {
            classes c;
            c.mant = m;
            c.exp10 = e;
            c.width = decimal(1, m, e);
            if (!std::isfinite(c.width) || c.width <= 0.0 || !fit(&c, min, max)) continue;
            int dist = std::abs(c.count - 15);
            if (c.count < 8 || c.count > 25) dist += 1000;
            if (!have || dist < bestdist || (dist == bestdist && c.count < best.count)) {
                best = c;
                bestdist = dist;
                have = true;
            }
        }
    }
    best.decimals = best.exp10 < 0 ? (best.exp10 < -5 ? 5 : -best.exp10) : 0;
    best.limits.clear();
    for (int j = 0; j <= best.count; ++j) best.limits.push_back(class_limit(best, j));
    best.inverse = 1.0 / best.width;
    return best;
}

int bar_halves(int64_t count, int64_t max, int cells) {
    if (count <= 0 || max <= 0) return 0;
    const double h =
        std::floor(static_cast<double>(count) / static_cast<double>(max) * (2.0 * cells) + 0.5);
    return h < 1.0 ? 1 : static_cast<int>(h);
}
