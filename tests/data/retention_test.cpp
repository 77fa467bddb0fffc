// The retention dialog of raw data files and the reading of a file's names,
// on the script backend.
#include "data/retention.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "frame/startup.h"
#include "tests/support/harness.h"

namespace {

// A space follows each key, the last included, so the result can be joined directly to the next
// key: repeat("y", 2) gives "y y ". With n = 0 it is empty.
std::string repeat(const std::string& key, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += key + " ";
    return out;
}

// One scripted run of the dialog. When rc is not 0, map and retained are not compared, so the
// values given there have no effect.
struct retain_case {
    const char* what;
    int nvars;
    std::string keys;
    int rc;
    // May be shorter than nvars: the 52-variable rows list three entries, and the rest of the map
    // goes unchecked.
    std::vector<int16_t> map;  // the first entries of retain_map
    int retained;
    const char* shown;
};

// A dropped variable maps to -1 and the kept ones are numbered from 0 in file order. In "y y n Y"
// the first y answers the question, then V1 is kept as 0, V2 dropped and V3 kept as 1, which gives
// 0 -1 1.
const retain_case retain_cases[] = {
    {"n keeps all", 3, "n", 0, {0, 1, 2}, 3, " Do you wish to delete one or "},
    {"any other key keeps all", 3, "<Enter>", 0, {0, 1, 2}, 3, " or more variables?"},
    {"y, then a key for each",
     3,
     "y y n Y",
     0,
     {0, -1, 1},
     2,
     " Do you wish to retain   V3?     Y or N "},
    {"none retained", 2, "y n n", 0, {-1, -1}, 0, "RETAIN in the correlation matrix."},
    {"F1 at the question", 2, "<F1> <Space> n", 0, {0, 1}, 2, " If you press n or N, all"},
    {"F1 at a variable starts the selection again",
     3,
     "y y <F1> <Space> n n y",
     0,
     {-1, -1, 0},
     1,
     "SELECTING VARIABLES"},
    {"F10 at the question", 2, "<F10>", -1, {}, 0, " Do you wish to delete one or "},
    {"F10 at a variable", 2, "y y <F10>", -1, {}, 0, " Do you wish to retain   V2?"},
    // More than 51: the TOO MANY window, then the selection.
    {"52 variables, 51 kept",
     52,
     "<Space> " + repeat("y", 51) + "n",
     0,
     {0, 1, 2},
     51,
     " You may retain up to  51 variables. "},
    {"52 variables, all kept, then 51",
     52,
     "<Space> " + repeat("y", 52) + "<Space> n " + repeat("y", 51),
     0,
     {-1, 0, 1},
     51,
     " You have too many variables in the  "},
    {"200 variables, help at the window",
     200,
     "<F1> <Space> <Space> y " + repeat("n", 199),
     0,
     {0, -1},
     1,
     "TOO MANY VARIABLES"},
};

TEST(retain_variables, dialog) {
    for (const auto& c : retain_cases) {
        // A new directory for each case, so a text found in screen.log comes from this case's
        // screens.
        tempdir dir;
        script_logged(dir, c.keys);
        char names[raw_max_vars][raw_name_len + 1];
        for (int i = 0; i < c.nvars; ++i) std::snprintf(names[i], sizeof names[i], "V%d", i + 1);
        int16_t map[raw_max_vars];
        // Starts at -1, a value no case expects, so a call that succeeds without setting it fails
        // even where 0 are retained.
        int retained = -1;
        EXPECT_EQ(retain_variables(c.nvars, names, map, &retained), c.rc) << c.what;
        if (c.rc == 0) {
            EXPECT_EQ(retained, c.retained) << c.what;
            // Reads only as many entries as the case lists; map has no initial values.
            EXPECT_EQ(std::vector<int16_t>(map, map + c.map.size()), c.map) << c.what;
        }
        EXPECT_NE(dir.read("screen.log").find(c.shown), std::string::npos) << c.what;
    }
}

// The file chosen, its names read (15 characters kept) and every variable
// retained; or a file short of names refused with its help.
TEST(read_variable_names, names_then_retention) {
    struct names_case {
        const char* what;
        const char* content;
        const char* keys;  // after the name and Enter
        int rc;
        std::vector<std::string> names;
        const char* shown;  // of a refusal: a text the screen log must hold
    };
    // Both counts lines announce 5 cases of 3 variables. The second file ends after two names, so
    // the third cannot be read.
    const names_case cases[] = {
        {"three names",
         "Three\n5 3 R -9\nAGE HEIGHT\nA_NAME_OF_TWENTY_CHARS\n1 2 3\n",
         "<Space> y n",
         0,
         {"AGE", "HEIGHT", "A_NAME_OF_TWENT"},
         ""},
        {"too few names",
         "Three\n5 3 R -9\nAGE HEIGHT\n",
         "<Space> y <Space>",
         -1,
         {},
         "VARIABLE NAMES ERROR"},
    };
    for (const auto& c : cases) {
        tempdir dir;
        dir.write("d.raw", c.content);
        script_logged(dir, quoted(dir.file("d.raw")) + " <Enter> " + c.keys);
        char filename[56] = {};
        char names[raw_max_vars][raw_name_len + 1];
        int16_t map[raw_max_vars];
        int64_t cases_read = 0;
        int retained = 0, nvars = 0;
        // ASSERT rather than EXPECT: after an unexpected success or refusal, the checks below
        // could read names and map entries that were never filled.
        ASSERT_EQ(read_variable_names(filename, &cases_read, &retained, &nvars, names, map), c.rc)
            << c.what;
        if (c.rc != 0) {
            EXPECT_NE(dir.read("screen.log").find(c.shown), std::string::npos) << c.what;
            continue;
        }
        // This is the number in the counts line: the file holds a single record, 1 2 3.
        EXPECT_EQ(cases_read, 5) << c.what;
        EXPECT_EQ(nvars, 3) << c.what;
        EXPECT_EQ(retained, 3) << c.what;
        for (size_t k = 0; k < c.names.size(); ++k) EXPECT_EQ(names[k], c.names[k]) << c.what;
        // The n in the keys declines deletion, so each variable keeps its own position.
        EXPECT_EQ(std::vector<int16_t>(map, map + 3), (std::vector<int16_t>{0, 1, 2})) << c.what;
    }
}

}  // namespace
