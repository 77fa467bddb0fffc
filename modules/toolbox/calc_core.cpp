// The calculator's stack, statistics registers and memory registers.
#include "modules/toolbox/calc_core.h"

#include <cmath>

calc_stack calcstack = {};
stat_regs statregs = {};
double memregs[memory_count] = {};

int stack_push(double v) {
    if (calcstack.count >= stack_room) {
        calcstack.count = 0;
        return -1;
    }
    calcstack.v[calcstack.count++] = v;
    return 0;
}

double stack_pop() {
    if (calcstack.count <= 0) {
        calcstack.count = 0;
        return 0.0;
    }
    return calcstack.v[--calcstack.count];
}

double stack_peek() {
    double v = stack_pop();
    stack_push(v);
    return v;
}

namespace {

// All values of V equal: no spread at all, whatever the rounding of the mean.
template <typename V>
bool all_equal(const std::vector<stat_pair>& pairs, V v) {
    for (const stat_pair& p : pairs)
        if (v(p) != v(pairs.front())) return false;
    return true;
}

// The weighted mean of the V of the pairs (N, the sum of the weights, not
// 0), worked twice: the sum over N, then corrected by the mean deviation
// from it, which takes back most of the rounding of the first sum. Values
// all equal have that value as their mean.
template <typename V>
double mean_of(const std::vector<stat_pair>& pairs, double n, V v) {
    if (all_equal(pairs, v)) return v(pairs.front());
    double sum = 0.0;
    for (const stat_pair& p : pairs) sum += p.weight * v(p);
    double m = sum / n;
    double dev = 0.0;
    for (const stat_pair& p : pairs) dev += p.weight * (v(p) - m);
    return m + dev / n;
}

// Sum of (a - ma)(b - mb) over the pairs, less the square of the sums of the
// deviations over N (0 when the deviations sum to 0, as they do up to
// rounding): the two-pass sum of squares or products about the means.
template <typename A, typename B>
double about_means(const std::vector<stat_pair>& pairs, double n, A a, double ma, B b, double mb) {
    double sab = 0.0, sa = 0.0, sb = 0.0;
    for (const stat_pair& p : pairs) {
        double da = a(p) - ma, db = b(p) - mb;
        sab += p.weight * da * db;
        sa += p.weight * da;
        sb += p.weight * db;
    }
    return n != 0 ? sab - sa * sb / n : sab;
}

}  // namespace

void stats_pair(double x, double y, int sign) {
    stat_regs& s = statregs;
    // A pair taken away is the last equal pair entered; a pair entered
    // cancels an equal one taken away before it was entered.
    int other = sign > 0 ? -1 : 1;
    bool matched = false;
    for (size_t i = s.pairs.size(); i-- > 0;) {
        const stat_pair& p = s.pairs[i];
        if (p.weight == other && p.x == x && p.y == y) {
            s.pairs.erase(s.pairs.begin() + static_cast<long>(i));
            matched = true;
            break;
        }
    }
    if (!matched) s.pairs.push_back({x, y, sign > 0 ? 1 : -1});

    auto px = [](const stat_pair& p) { return p.x; };
    auto py = [](const stat_pair& p) { return p.y; };
    s.n = s.sx = s.sy = s.sxx = s.syy = s.sxy = 0.0;
    for (const stat_pair& p : s.pairs) {
        s.n += p.weight;
        s.sx += p.weight * p.x;
        s.sy += p.weight * p.y;
        s.sxx += p.weight * p.x * p.x;
        s.syy += p.weight * p.y * p.y;
        s.sxy += p.weight * p.x * p.y;
    }
    // With no pair left the means are 0 rather than 0/0, so that no register
    // ever holds a value that is not a number.
    bool some = s.n != 0 && !s.pairs.empty();
    s.mx = some ? mean_of(s.pairs, s.n, px) : 0.0;
    s.my = some ? mean_of(s.pairs, s.n, py) : 0.0;
    s.ssx = all_equal(s.pairs, px) ? 0.0 : about_means(s.pairs, s.n, px, s.mx, px, s.mx);
    s.ssy = all_equal(s.pairs, py) ? 0.0 : about_means(s.pairs, s.n, py, s.my, py, s.my);
    s.spxy = all_equal(s.pairs, px) || all_equal(s.pairs, py)
                 ? 0.0
                 : about_means(s.pairs, s.n, px, s.mx, py, s.my);
}

void stats_clear() {
    stat_regs& s = statregs;
    s.n = s.sx = s.sy = s.sxx = s.syy = s.sxy = s.mx = s.my = 0.0;
    s.pairs.clear();
}

namespace {

stat_value defined(double v, bool ok) {
    if (!ok || std::isnan(v)) return {0.0, false};
    return {v, true};
}

}  // namespace

stat_summary stats_summary() {
    const stat_regs& s = statregs;
    double ssx = s.ssx;
    double ssy = s.ssy;
    bool one = s.n >= 1;
    bool two = s.n >= 2;
    // A negative sum of squares comes only from taking away pairs that were
    // never added; no statistic is made from it.
    bool xline = two && ssx > 0;
    bool yline = two && ssy > 0;
    stat_summary out;
    out.mx = defined(s.mx, one);
    out.my = defined(s.my, one);
    out.sdx = defined(two && ssx >= 0 ? std::sqrt(ssx / (s.n - 1)) : 0.0, two && ssx >= 0);
    out.sdy = defined(two && ssy >= 0 ? std::sqrt(ssy / (s.n - 1)) : 0.0, two && ssy >= 0);
    double byx = xline ? s.spxy / ssx : 0.0;
    double bxy = yline ? s.spxy / ssy : 0.0;
    out.byx = defined(byx, xline);
    out.ayx = defined(s.my - byx * s.mx, xline);
    out.bxy = defined(bxy, yline);
    out.axy = defined(s.mx - bxy * s.my, yline);
    double r = xline && yline ? s.spxy / std::sqrt(ssx * ssy) : 0.0;
    // Rounding can carry a perfect correlation just past 1.
    if (r > 1.0) r = 1.0;
    if (r < -1.0) r = -1.0;
    out.r = defined(r, xline && yline);
    return out;
}

int memory_apply(int op, int i, double t) {
    double m = memregs[i];
    switch (op) {
        case 's':
            m = t;
            break;
        case '+':
            m = t + m;
            break;
        case '-':
            m = m - t;
            break;
        case 'x':
            m = t * m;
            break;
        case '/':
            if (t == 0.0) return -1;
            m = m / t;
            break;
        default:
            return 0;
    }
    if (std::isnan(m)) return -2;
    memregs[i] = m;
    return 0;
}

void memory_clear() {
    for (double& m : memregs) m = 0.0;
}
