// A regression given by its hierarchical semi-partial correlations, for the
// tests of LINFIT's result rows: worked by hand, no data behind it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "modules/linfit/linfit.h"

// An analysis of N cases and the semi-partials W[0..p-1] for variables
// X1..Xp, the dependent variable Y with standard deviation SD0, and one
// set of all the variables.
inline analysis fit(int64_t n, std::initializer_list<double> w, double sd0 = 1.0) {
    analysis a;
    a.n = n;
    a.nv = static_cast<int>(w.size()) + 1;
    std::strcpy(a.names[0], "Y");
    a.sd[0] = sd0;
    int i = 1;
    for (double v : w) {
        std::snprintf(a.names[i], sizeof a.names[i], "X%d", i);
        a.w[i] = v;
        a.r2 += v * v;
        ++i;
    }
    a.sets[1] = static_cast<int16_t>(a.p());
    return a;
}
