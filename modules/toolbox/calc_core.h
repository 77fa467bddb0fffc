// The calculator's arithmetic, apart from its screen: the stack of 100
// values, the eleven statistics registers that accumulate (y, x) pairs, and
// the 21 memory registers. Nothing here draws or reads keys.
#pragma once

#include <vector>

#include "stats/dd.h"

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
// and the sums of squares and products about the means. The pairs entered
// since the registers were cleared are kept (PAIRS). A pair entered moves
// the registers to the new means; a pair taken away has every register
// worked again from the pairs kept, so that it leaves the registers as if it
// had never been entered, whatever its size beside the
// others (a mistyped 100000 entered and taken away again leaves nothing of
// itself in the spread of 1.1, 1.2, 1.3). A pair taken away that was never
// entered is kept with weight -1, and cancels a later equal pair entered.
struct stat_pair {
    double x, y;
    int weight;  // 1 entered, -1 taken away without having been entered
};
struct stat_regs {
    double n, sx, sy, sxx, syy, sxy, mx, my, ssx, ssy, spxy;
    std::vector<stat_pair> pairs;
    long negatives;  // pairs of weight -1 among them
    // Sums of u = x - cx, v = y - cy, their squares and their products over
    // the pairs kept, about a reference point among the data: the first
    // pair, or the means after a pair was taken away.
    double cx, cy;
    dd su, sv, suu, svv, suv;
};
extern stat_regs statregs;

// Adds the pair (X, Y) to the registers, or (SIGN -1) takes it away.
void stats_pair(double x, double y, int sign);

// Registers 1 to 8 become 0 and the pairs kept are dropped; 9 to 11 keep
// their values until the next pair.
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
