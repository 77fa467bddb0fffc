// The one choice, made once a run, of the vector instructions the kernels
// use (the token reader, ONEVAR's sums, the cross-products): the highest
// level the processor has, unless the start-up forced a lower one
// (TARN_ISA). Every level gives the same numbers to the last bit; the plain
// loops are the reference each vector path is written and tested against.
#pragma once

// The levels, each including those below it.
enum {
    isa_plain = 0,   // no vector instructions: the loops any processor runs
    isa_sse2 = 1,    // SSE2 (every x86-64 processor)
    isa_avx2 = 2,    // AVX2 with BMI1, BMI2, POPCNT and FMA
    isa_avx512 = 3,  // AVX-512 F and VL besides
};

// Whether the vector paths are compiled at all: on x86-64, unless the
// build leaves them out (make portable) as a processor of another family
// builds the tree.
#if defined(__x86_64__) && !defined(TARN_PORTABLE)
#define TARN_X86 1
#else
#define TARN_X86 0
#endif

// The highest level this processor has (asked of it once): isa_plain where
// the vector paths are not compiled.
int isa_machine();

// The level the kernels use: the machine's, or the one isa_force set.
int isa_level();

// Makes the kernels use LEVEL from now on: 0, or -1 (nothing changed) when
// LEVEL is no level or higher than the machine's. Called before any kernel
// runs (the start-up), or by a test between kernels.
int isa_force(int level);

// The level named NAME ("plain", "sse2", "avx2", "avx512"), or -1; and the
// name of LEVEL.
int isa_named(const char* name);
const char* isa_name(int level);
