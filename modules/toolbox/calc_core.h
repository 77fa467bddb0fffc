// The calculator's arithmetic, apart from its screen: the stack of 100
// values, the eleven statistics registers that accumulate (y, x) pairs, and
// the 21 memory registers. Nothing here draws or reads keys.
#pragma once

constexpr int stack_room = 100;
constexpr int memory_count = 21;

// The stack keeps its values for the whole run of the program; count 0 is
// empty.
struct calc_stack {
    double v[stack_room];
    int count;
};
extern calc_stack calcstack;

// Pushes V. Returns 0, or -1 when the stack already held 100 values: it is
// then emptied and V is dropped.
int stack_push(double v);

// The top value, removed; 0 from an empty stack.
double stack_pop();

// The top value, left in place; an empty stack gets one 0.
double stack_peek();

// Statistics registers 1 to 11: the count, the five raw sums, the two means,
// and the sums of squares and products about the means. The sums about the
// means come from sums about the first pair entered since the registers
// were cleared (BASED, CX, CY), not from the raw sums: for data far from 0
// compared with their spread, Sxx raw - n mean^2 loses the spread to
// rounding (100000.1, 100000.2, 100000.3 would have no spread left).
struct stat_regs {
    double n, sx, sy, sxx, syy, sxy, mx, my, ssx, ssy, spxy;
    bool based;
    double cx, cy;                 // the first pair
    double dx, dy, dxx, dyy, dxy;  // sums of x - cx, y - cy, their squares and products
};
extern stat_regs statregs;

// Adds the pair (X, Y) to the registers, or (SIGN -1) takes it away; the
// means are recomputed from the raw sums, the sums about the means from the
// sums about the first pair.
void stats_pair(double x, double y, int sign);

// Registers 1 to 8 (and the sums about the first pair) become 0; 9 to 11
// keep their values until the next pair.
void stats_clear();

// One statistic: its value, and whether the data define it.
struct stat_value {
    double v;
    bool ok;
};

// The statistics the registers give. A mean needs one pair, a standard
// deviation two, a line or r two pairs and a non-zero SSx (lines of y on x)
// or SSy (lines of x on y), r both.
struct stat_summary {
    stat_value mx, my, sdx, sdy, ayx, byx, axy, bxy, r;
};
stat_summary stats_summary();

// Memory registers M0 to M20, 0 when the program starts.
extern double memregs[memory_count];

// Applies the memory operation OP ('s' store, '+', '-', 'x', '/') with the
// top value T to register I (0 to 20). Returns 0; -1 for '/' with T zero and
// -2 when the result would be no number (infinities cancelling): the
// register then keeps its value. Any other OP changes nothing.
int memory_apply(int op, int i, double t);

// All 21 memory registers become 0.
void memory_clear();
