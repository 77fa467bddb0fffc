// freeall without a list head: only a fault of the program brings that
// about, so it is reported and the program ends.
#include <gtest/gtest.h>

#include "frame/startup.h"
#include "modules/onevar/onevar.h"
#include "tests/support/harness.h"

namespace {

TEST(freeall, without_a_head_ends_the_program) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            dispmode = 1;
            script("<Space>");
            freeall(nullptr);
        },
        testing::ExitedWithCode(1), "");
}

}  // namespace
