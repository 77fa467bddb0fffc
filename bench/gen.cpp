// Writes a raw data file of CASES cases by VARS variables for the benchmark:
// values with two decimals drawn with a fixed seed, so every machine gets the
// same file, and about one value in MISSING (default 1000) the missing-data
// code -999. The first variable runs mostly negative (its logarithms are
// refused at once); all the others stay positive.
// Usage: bench_gen FILE CASES VARS SEED [MISSING]
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "stats/rand48.h"

namespace {

// A roughly normal deviate: the sum of twelve uniforms, less 6.
double deviate() {
    double s = 0.0;
    for (int i = 0; i < 12; ++i) s += rng_next();
    return s - 6.0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5 && argc != 6) {
        std::fprintf(stderr, "usage: bench_gen FILE CASES VARS SEED [MISSING]\n");
        return 2;
    }
    const char* path = argv[1];
    long long cases = std::atoll(argv[2]);
    int vars = std::atoi(argv[3]);
    const double missing = argc == 6 ? 1.0 / std::atof(argv[5]) : 0.001;
    rng_seed(static_cast<uint32_t>(std::strtoul(argv[4], nullptr, 10)));
    FILE* f = std::fopen(path, "w");
    if (!f) {
        std::perror(path);
        return 1;
    }
    std::fprintf(f, "Benchmark data: %lld cases of %d variables, seed %s\n", cases, vars, argv[4]);
    std::fprintf(f, "%lld %d R -999\n", cases, vars);
    for (int j = 1; j <= vars; ++j) std::fprintf(f, "V%d%c", j, j == vars ? '\n' : ' ');
    char line[4096];
    for (long long c = 0; c < cases; ++c) {
        int n = 0;
        for (int j = 0; j < vars; ++j) {
            // Centres and spreads differ by variable; a deviate lies within
            // 6 of 0, so from the second variable on no value is negative.
            double centre = j == 0 ? -100.0 : 400.0 + 100.0 * j;
            double spread = 10.0 + 15.0 * (j % 4);
            long long cents = static_cast<long long>((centre + spread * deviate()) * 100.0);
            if (rng_next() < missing) cents = -99900;
            const char* sign = cents < 0 ? "-" : "";
            long long a = cents < 0 ? -cents : cents;
            n += std::snprintf(line + n, sizeof line - static_cast<size_t>(n), "%s%lld.%02lld%c",
                               sign, a / 100, a % 100, j + 1 == vars ? '\n' : ' ');
        }
        std::fwrite(line, 1, static_cast<size_t>(n), f);
    }
    if (std::fclose(f) != 0) {
        std::perror(path);
        return 1;
    }
    return 0;
}
