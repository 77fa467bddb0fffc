// The 48-bit linear congruential generator of the C library (srand48 and
// drand48), behind one pair of functions so that every user seeds and draws
// the same way.
#pragma once

#include <cstdint>

// Seeds as srand48 does: the 32 bits of SEED become the high 32 bits of the
// state, 330Eh the low 16.
void rng_seed(uint32_t seed);

// The next value in [0, 1), as drand48.
double rng_next();
