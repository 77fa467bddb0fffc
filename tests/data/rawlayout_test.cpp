// The first records of a raw data file as the writers write them, and read
// back by the reader.
#include "data/rawlayout.h"

#include <gtest/gtest.h>

#include <string>

#include "data/rawfile.h"
#include "tests/support/harness.h"

namespace {

struct head_case {
    const char* what;
    const char* header;
    bool gap;
    int64_t cases, nvars;
    bool has_code;
    double code;
    const char* text;
};

const head_case head_cases[] = {
    // The normal variables file: header, empty line, counts with the code.
    {"with a code", "my header", true, 10, 3, true, -9, "my header\n\n10 3 R -9.00000\n\n"},
    {"code rounded to 5 decimals", "", true, 1, 1, true, 0.123456, "\n\n1 1 R 0.12346\n\n"},
    // The residual file: no empty line after the header, no code.
    {"without a code", "RESIDUAL ANALYSIS FOR MULTIPLE REGRESSION", false, 36, 4, false, 0,
     "RESIDUAL ANALYSIS FOR MULTIPLE REGRESSION\n36 4 R\n\n"},
    {"a count beyond 32 bits", "Big", false, 5000000000, 1, false, 0, "Big\n5000000000 1 R\n\n"},
    // 2^200 has 61 digits, written out in full: the counts line is never cut.
    {"a code of 61 digits", "h", true, 2, 1, true,
     1606938044258990275541962092341162602522202993782792835301376.0,
     "h\n\n2 1 R 1606938044258990275541962092341162602522202993782792835301376.00000\n\n"},
};

TEST(raw_head_text, as_the_writers_write_it) {
    for (const auto& c : head_cases)
        EXPECT_EQ(raw_head_text(c.header, c.gap, c.cases, c.nvars, c.has_code ? &c.code : nullptr),
                  c.text)
            << c.what;
}

// What a writer writes, the reader reads: header, counts, type, code, and
// the names after them.
TEST(raw_head_text, read_back) {
    tempdir dir;
    for (const auto& c : head_cases) {
        dir.write("w.raw",
                  raw_head_text(c.header, c.gap, c.cases, c.nvars, c.has_code ? &c.code : nullptr) +
                      "Y\n\n");
        rawfile rf;
        rawhead h;
        ASSERT_EQ(rf.begin(dir.file("w.raw").c_str(), &h), raw_ok) << c.what;
        EXPECT_STREQ(h.header, c.header) << c.what;
        EXPECT_EQ(h.cases, c.cases) << c.what;
        EXPECT_EQ(h.nvars, c.nvars) << c.what;
        EXPECT_EQ(h.type, raw_type) << c.what;
        EXPECT_EQ(h.has_code, c.has_code) << c.what;
        // Codes with no more than 5 decimals read back exactly.
        if (c.has_code && c.code != 0.123456) {
            EXPECT_EQ(h.missing_code, c.code) << c.what;
        }
        char names[1][raw_name_len + 1];
        EXPECT_EQ(rf.names(1, names), 1) << c.what;
        EXPECT_STREQ(names[0], "Y") << c.what;
    }
}

}  // namespace
