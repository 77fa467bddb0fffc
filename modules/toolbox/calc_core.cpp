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

// The mean of the V of the pairs (N, the sum of their weights, not 0),
// worked twice: the sum over N, then corrected by the mean deviation from
// it, which takes back most of the rounding of the first sum. Values all
// equal have that value as their mean.
template <typename V>
double mean_of(const std::vector<stat_pair>& pairs, double n, V v) {
    bool equal = true;
    for (const stat_pair& p : pairs) equal = equal && v(p) == v(pairs.front());
    if (equal) return v(pairs.front());
    double sum = 0.0;
    for (const stat_pair& p : pairs) sum += p.weight * v(p);
    double m = sum / n;
    double dev = 0.0;
    for (const stat_pair& p : pairs) dev += p.weight * (v(p) - m);
    return m + dev / n;
}

// Adds pair P to the sums about the reference point. x - cx is exact as a
// double-double, and so is its square.
void add_about(stat_regs& s, const stat_pair& p) {
    dd w{static_cast<double>(p.weight), 0.0};
    dd u = two_sum(p.x, -s.cx), v = two_sum(p.y, -s.cy);
    s.su = s.su + w * u;
    s.sv = s.sv + w * v;
    s.suu = s.suu + w * u * u;
    s.svv = s.svv + w * v * v;
    s.suv = s.suv + w * u * v;
}

// Registers 7 to 11 from the sums about the reference point: the means cx
// + su / n, and SSx = suu - su^2 / n and its kin. Worked in double-double,
// since with the reference among the data su^2 / n is small beside suu and
// takes nothing of its digits.
void from_about(stat_regs& s) {
    if (s.n == 0 || s.pairs.empty()) {
        // With no pair left the means are 0 rather than 0/0, so that no
        // register ever holds a value that is not a number.
        s.mx = s.my = 0.0;
        s.ssx = val(s.suu);
        s.ssy = val(s.svv);
        s.spxy = val(s.suv);
        return;
    }
    dd n{s.n, 0.0};
    s.mx = val(dd{s.cx, 0.0} + s.su / n);
    s.my = val(dd{s.cy, 0.0} + s.sv / n);
    s.ssx = val(s.suu - s.su * s.su / n);
    s.ssy = val(s.svv - s.sv * s.sv / n);
    s.spxy = val(s.suv - s.su * s.sv / n);
}

// Every register worked again from the pairs kept, about a reference point
// moved to their means.
void recompute(stat_regs& s) {
    s.n = s.sx = s.sy = s.sxx = s.syy = s.sxy = 0.0;
    for (const stat_pair& p : s.pairs) {
        s.n += p.weight;
        s.sx += p.weight * p.x;
        s.sy += p.weight * p.y;
        s.sxx += p.weight * p.x * p.x;
        s.syy += p.weight * p.y * p.y;
        s.sxy += p.weight * p.x * p.y;
    }
    bool some = s.n != 0 && !s.pairs.empty();
    s.cx = some ? mean_of(s.pairs, s.n, [](const stat_pair& p) { return p.x; }) : 0.0;
    s.cy = some ? mean_of(s.pairs, s.n, [](const stat_pair& p) { return p.y; }) : 0.0;
    s.su = s.sv = s.suu = s.svv = s.suv = dd{};
    for (const stat_pair& p : s.pairs) add_about(s, p);
    from_about(s);
}

// Takes away the last pair (X, Y) of weight W; false when there is none.
bool take(stat_regs& s, double x, double y, int w) {
    for (size_t i = s.pairs.size(); i-- > 0;) {
        const stat_pair& p = s.pairs[i];
        if (p.weight == w && p.x == x && p.y == y) {
            s.pairs.erase(s.pairs.begin() + static_cast<long>(i));
            if (w < 0) --s.negatives;
            return true;
        }
    }
    return false;
}

}  // namespace

void stats_pair(double x, double y, int sign) {
    stat_regs& s = statregs;
    if (sign > 0 && s.negatives == 0) {
        // The common case, a pair entered: one step, so that entering n
        // pairs costs n steps, not n^2. The first pair is the reference
        // point of those that follow.
        if (s.pairs.empty()) {
            s.n = s.sx = s.sy = s.sxx = s.syy = s.sxy = 0.0;
            s.cx = x;
            s.cy = y;
            s.su = s.sv = s.suu = s.svv = s.suv = dd{};
        }
        s.pairs.push_back({x, y, 1});
        s.n += 1;
        s.sx += x;
        s.sy += y;
        s.sxx += x * x;
        s.syy += y * y;
        s.sxy += x * y;
        add_about(s, s.pairs.back());
        from_about(s);
        return;
    }
    // A pair taken away is the last equal pair entered; a pair entered
    // cancels an equal one taken away before it was entered. Then all is
    // worked again from the pairs kept, so that nothing of the pair taken
    // away is left in the registers.
    if (!take(s, x, y, sign > 0 ? -1 : 1)) {
        s.pairs.push_back({x, y, sign > 0 ? 1 : -1});
        if (sign < 0) ++s.negatives;
    }
    recompute(s);
}

void stats_clear() {
    stat_regs& s = statregs;
    s.n = s.sx = s.sy = s.sxx = s.syy = s.sxy = s.mx = s.my = 0.0;
    s.pairs.clear();
    s.negatives = 0;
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
