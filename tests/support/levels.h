// Kernel tests at every level of vector instructions (stats/isa): a test
// suite derived from each_level runs once a level, each reported as
// skipped where the processor lacks the level, and leaves the machine's
// level in force after it. same_bits compares doubles to the bit.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>

#include "stats/isa.h"

class each_level : public ::testing::TestWithParam<int> {
protected:
    void SetUp() override {
        if (GetParam() > isa_machine())
            GTEST_SKIP() << "this processor has no " << isa_name(GetParam()) << " (it has "
                         << isa_name(isa_machine()) << ")";
        ASSERT_EQ(isa_force(GetParam()), 0);
    }
    void TearDown() override { isa_force(isa_machine()); }
    int level() const { return GetParam(); }
};

// Runs KERNEL (a callable) at LEVEL and returns what it gives, the level
// in force before put back.
template <class F>
auto at_level(int level, F kernel) {
    const int before = isa_level();
    EXPECT_EQ(isa_force(level), 0);
    auto out = kernel();
    isa_force(before);
    return out;
}

inline bool same_bits(double a, double b) {
    return std::bit_cast<uint64_t>(a) == std::bit_cast<uint64_t>(b);
}

inline std::string level_name(const ::testing::TestParamInfo<int>& info) {
    return isa_name(info.param);
}

// Instantiates the suite SUITE (derived from each_level) at every level.
#define TARN_EVERY_LEVEL(suite)                                                               \
    INSTANTIATE_TEST_SUITE_P(level, suite,                                                    \
                             ::testing::Values(isa_plain, isa_sse2, isa_avx2, isa_avx512), \
                             level_name)
