// The 48-bit generator worked out here, apart from the C library, for tests
// that check what is drawn from it: the state starts as seed * 2^16 + 330Eh,
// steps as x = 5DEECE66Dh * x + 11 mod 2^48, and each value is x / 2^48.
#pragma once

#include <cmath>
#include <cstdint>

struct lcg {
    uint64_t x;
    explicit lcg(uint32_t seed) : x((uint64_t{seed} << 16) | 0x330E) {}
    double next() {
        x = (0x5DEECE66DULL * x + 0xB) & ((1ULL << 48) - 1);
        return std::ldexp(static_cast<double>(x), -48);
    }
};
