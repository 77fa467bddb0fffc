// Which vector instructions the kernels use: the processor's own feature
// query, once a run, and the level forced below it.
#include "stats/isa.h"

#include <atomic>
#include <cstring>

namespace {

int ask_machine() {
#if TARN_X86
    __builtin_cpu_init();
    int level = isa_sse2;
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
        __builtin_cpu_supports("bmi2") && __builtin_cpu_supports("popcnt") &&
        __builtin_cpu_supports("fma")) {
        level = isa_avx2;
        if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl"))
            level = isa_avx512;
    }
    return level;
#else
    return isa_plain;
#endif
}

// The level forced, or -1. Read by every thread of a data pass; set only
// between passes.
std::atomic<int> forced{-1};

const char* const names[] = {"plain", "sse2", "avx2", "avx512"};

}  // namespace

int isa_machine() {
    static const int level = ask_machine();
    return level;
}

int isa_level() {
    const int f = forced.load(std::memory_order_relaxed);
    return f >= 0 ? f : isa_machine();
}

int isa_force(int level) {
    if (level < isa_plain || level > isa_machine()) return -1;
    forced.store(level, std::memory_order_relaxed);
    return 0;
}

int isa_named(const char* name) {
    for (int i = 0; i < 4; ++i)
        if (std::strcmp(name, names[i]) == 0) return i;
    return -1;
}

const char* isa_name(int level) { return level >= 0 && level < 4 ? names[level] : "?"; }
