// srand48 and drand48 are the C library's own: the generator is numerics
// only, with no state of ours.
#include "stats/rand48.h"

#include <cstdlib>

void rng_seed(uint32_t seed) { srand48(static_cast<long>(static_cast<int32_t>(seed))); }

double rng_next() { return drand48(); }
