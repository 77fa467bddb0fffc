// The continuation dialog on the script backend, its screens read from the
// screen log.
#include "data/continuation.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/harness.h"

namespace {

// The continuation dialog: F1 shows both help pages and asks again.
TEST(ask_continuation, help_then_answers) {
    tempdir dir;
    struct answer_case {
        const char* keys;
        int rc;
    };
    const answer_case cases[] = {
        {"y <Space>", 1},
        {"Y <Space>", 1},
        {"n", 0},
        {"x", 0},
        {"<Enter>", 0},
        {"<F10>", -1},
        {"<F1> <Space> <Space> n", 0},
    };
    for (const auto& c : cases) {
        script_logged(dir, c.keys);
        EXPECT_EQ(ask_continuation(), c.rc) << c.keys;
    }
    std::string log = dir.read("screen.log");
    EXPECT_NE(log.find("CONTINUATION DATA FILES"), std::string::npos);
    EXPECT_NE(log.find(" but each must have the same number of variables,"), std::string::npos);
}

}  // namespace
