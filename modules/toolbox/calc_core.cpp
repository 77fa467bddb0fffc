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

void stats_pair(double x, double y, int sign) {
    stat_regs& s = statregs;
    if (!s.based) {
        s.based = true;
        s.cx = x;
        s.cy = y;
    }
    double u = x - s.cx;
    double v = y - s.cy;
    s.n += sign;
    s.sx += sign * x;
    s.sy += sign * y;
    s.sxx += sign * x * x;
    s.syy += sign * y * y;
    s.sxy += sign * x * y;
    s.dx += sign * u;
    s.dy += sign * v;
    s.dxx += sign * u * u;
    s.dyy += sign * v * v;
    s.dxy += sign * u * v;
    // With no pair left the means are 0 rather than 0/0, so that no register
    // ever holds a value that is not a number.
    s.mx = s.n != 0 ? s.sx / s.n : 0.0;
    s.my = s.n != 0 ? s.sy / s.n : 0.0;
    // SSx = Sxx - n mean^2 taken about the first pair: the same sum, without
    // squaring the distance of the data from 0.
    s.ssx = s.n != 0 ? s.dxx - s.dx * s.dx / s.n : s.dxx;
    s.ssy = s.n != 0 ? s.dyy - s.dy * s.dy / s.n : s.dyy;
    s.spxy = s.n != 0 ? s.dxy - s.dx * s.dy / s.n : s.dxy;
}

void stats_clear() {
    stat_regs& s = statregs;
    s.n = s.sx = s.sy = s.sxx = s.syy = s.sxy = s.mx = s.my = 0.0;
    s.based = false;
    s.cx = s.cy = s.dx = s.dy = s.dxx = s.dyy = s.dxy = 0.0;
}

namespace {

// A sum about the mean carries the rounding of the sums it comes from: after
// pairs have been taken away again, values that are all equal can leave it
// a few units in the last place of the sum of squares away from 0, on either
// side, and dividing by it would give a slope made of rounding alone. A sum
// within 1e-12 of the sum of squares (about the first pair) is taken as 0.
double about_mean(double ss, double raw) {
    return std::fabs(ss) <= 1e-12 * std::fabs(raw) ? 0.0 : ss;
}

stat_value defined(double v, bool ok) {
    if (!ok || std::isnan(v)) return {0.0, false};
    return {v, true};
}

}  // namespace

stat_summary stats_summary() {
    const stat_regs& s = statregs;
    double ssx = about_mean(s.ssx, s.dxx);
    double ssy = about_mean(s.ssy, s.dyy);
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
