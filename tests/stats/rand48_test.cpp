// The 48-bit generator: its first values worked by hand, and long runs
// against the recurrence worked out in the test support.
#include "stats/rand48.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/rand48_model.h"

// Seed 0: x0 = 330Eh = 13070; x1 = 5DEECE66Dh * 13070 + 11 = 25214903917 *
// 13070 + 11 = 329558794195201, less 2^48 = 281474976710656 once:
// 48083817484545, and the value is x1 / 2^48.
// Seed 1: x0 = 2^16 + 13070 = 78606; x1 = 25214903917 * 78606 + 11 =
// 1982042737299713, less 7 * 2^48: 11717900325121.
TEST(rand48, first_values_by_hand) {
    rng_seed(0);
    EXPECT_EQ(rng_next(), std::ldexp(48083817484545.0, -48));
    rng_seed(1);
    EXPECT_EQ(rng_next(), std::ldexp(11717900325121.0, -48));
}

TEST(rand48, runs_follow_the_recurrence) {
    for (uint32_t seed : {0u, 1u, 12345u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
        rng_seed(seed);
        lcg model(seed);
        for (int i = 0; i < 1000; ++i) ASSERT_EQ(rng_next(), model.next()) << seed << " " << i;
    }
}
