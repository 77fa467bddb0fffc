// tarn export: the CSV written for raw data files (every byte), doubles
// that read back bit for bit, and the files it refuses.
#include "modules/export/export.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "stats/rand48.h"
#include "tests/support/faultsys.h"
#include "tests/support/harness.h"

namespace {

using outcome = main_result;

// Runs the program's main within the test's directory, so the tests name their files without a
// path. The arguments are taken by value and moved on, so each call can pass a braced list.
outcome run_export(const tempdir& dir, std::vector<std::string> args) {
    return run_main(export_main, dir, "export", std::move(args));
}

}  // namespace

TEST(export, table_of_files) {
    // In each raw text the second line gives cases, variables, the type letter and perhaps a
    // missing-data code. In the first row, 3 2 R -9, the cell -9.000 comes out empty because it
    // equals the code as a number, while 1.50 and 007 keep their own spelling. Cases are counted
    // by values and not by lines: 1 -9 3 on one line makes three cases of one variable.
    struct {
        const char* what;
        const char* raw;
        int status;
        const char* csv;  // null: none written
        // Only looked for within the error output, so a row gives just the words that matter.
        const char* err;
    } cases[] = {
        {"plain numbers as they stand, the code as an empty cell",
         "h\n3 2 R -9\nx y\n1.50 -9\n-9.000 0.25\n007 -0\n", 0, "x,y\n1.50,\n,0.25\n007,-0\n", ""},
        {"one variable: a missing value as a quoted empty cell, not an empty line",
         "h\n3 1 R -9\nx\n1 -9 3\n", 0, "x\n1\n\"\"\n3\n", ""},
        {"exponents and a + as the shortest text", "h\n1 3 R\na b c\n1e-5 +3 2.5E+300\n", 0,
         "a,b,c\n1e-05,3,2.5e+300\n", ""},
        {"a name with a comma or a quote, UTF-8 names",
         "h\n1 3 r\na,b q\"t Temp\xC3\xA9rature\n1 2 3\n", 0,
         "\"a,b\",\"q\"\"t\",Temp\xC3\xA9rature\n1,2,3\n", ""},
        {"a name from the PC's code page", "h\n1 1 R\nTemp\x82rature\n1\n", 0,
         "Temp\xC3\xA9rature\n1\n", ""},
        {"a last case cut short is left out", "h\n0 2 R\na b\n1 2\n3\n", 0, "a,b\n1,2\n", ""},
        {"a value that is no number", "h\n2 2 R\na b\n1 2\n3 x\n", 1, nullptr,
         "case 2 holds a value that is no number"},
        {"a summary data file", "h\n\n3 1 S \n\nx \n\n1.0 \n\n", 1, nullptr,
         "is a summary data file"},
        {"no counts line", "just a line\n", 1, nullptr, "is no raw data file"},
        {"too few names", "h\n1 3 R\na b\n", 1, nullptr, "ends before its 3 variable names"},
        {"201 variables", "h\n1 201 R\n", 1, nullptr, "has 201 variables"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new directory for each row, so an in.csv from an earlier row cannot be taken for this
        // one's.
        tempdir dir;
        dir.write("in.raw", c.raw);
        outcome o = run_export(dir, {"in.raw"});
        EXPECT_EQ(o.status, c.status) << o.err;
        if (c.csv) {
            ASSERT_TRUE(dir.exists("in.csv"));
            EXPECT_EQ(dir.read("in.csv"), c.csv);
        } else {
            EXPECT_FALSE(dir.exists("in.csv"));
        }
        EXPECT_NE(o.err.find(c.err), std::string::npos) << o.err;
    }
}

// Doubles of every size, written with 17 digits, with exponents, and as
// plain decimals, read back from the CSV as the same bits.
TEST(export, doubles_read_back_the_same) {
    // A fixed seed gives the same values on every run.
    rng_seed(2027);
    std::vector<double> vals;
    std::string raw = "h\n0 4 R -999\nA B C D\n";
    char buf[400];
    for (int i = 0; i < 2000; ++i) {
        double m = rng_next() - 0.5;
        // The exponent runs from -1000 to 999 and m is at most 0.5 in size, so e stays finite.
        double e = std::ldexp(m, static_cast<int>(rng_next() * 2000) - 1000);
        // A whole number of thousandths, within 500000 either way.
        double p = static_cast<double>(static_cast<long long>((rng_next() - 0.5) * 1e9)) / 1000.0;
        // Multiples of the smallest positive double, so these are all subnormal.
        double tiny = 4.9e-324 * static_cast<double>(i + 1);
        for (double v : {e, p, tiny, -m}) {
            // The value the file holds is the one its text reads as.
            if (i % 2 == 0 && std::fabs(v) < 1e15)
                std::snprintf(buf, sizeof buf, "%.25f", v);
            else
                std::snprintf(buf, sizeof buf, "%.17g", v);
            // For i = 0, tiny is printed with 25 decimals as all zeros, so the value expected back
            // is 0 and not 4.9e-324.
            vals.push_back(std::strtod(buf, nullptr));
            raw += buf;
            raw += ' ';
        }
        raw += "\n";
    }
    tempdir dir;
    dir.write("in.raw", raw);
    outcome o = run_export(dir, {"in.raw", "-o", "out.csv"});
    ASSERT_EQ(o.status, 0) << o.err;
    std::string csv = dir.read("out.csv");
    // Starts after the line of names; the cells then follow in the order the values were pushed.
    size_t at = csv.find('\n') + 1;
    size_t k = 0;
    while (at < csv.size()) {
        size_t end = csv.find_first_of(",\n", at);
        double v;
        auto r = std::from_chars(csv.data() + at, csv.data() + end, v);
        // The number must fill its cell up to the comma or line end.
        ASSERT_EQ(r.ptr, csv.data() + end) << csv.substr(at, end - at);
        ASSERT_LT(k, vals.size());
        // Bits are compared because == would take -0 and 0 for equal.
        EXPECT_EQ(std::memcmp(&v, &vals[k], sizeof v), 0) << csv.substr(at, end - at);
        ++k;
        at = end + 1;
    }
    // Catches a CSV that ends early, which the loop alone would accept.
    EXPECT_EQ(k, vals.size());
}

TEST(export, output_kept_unless_forced_and_usage) {
    tempdir dir;
    dir.write("in.raw", "h\n1 1 R\nx\n5\n");
    dir.write("in.csv", "mine\n");
    outcome o = run_export(dir, {"in.raw"});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(dir.read("in.csv"), "mine\n");
    o = run_export(dir, {"--force", "in.raw"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(dir.read("in.csv"), "x\n5\n");
    EXPECT_EQ(o.out, "Exported in.raw to in.csv: 1 cases of 1 variable, no missing-data code.\n");
    // Wrong usage gives status 2: no input, two inputs, an unknown option, -o without a name, and
    // a lone dash. A file that cannot be found gives 1.
    for (const auto& args : std::vector<std::vector<std::string>>{
             {}, {"in.raw", "b.raw"}, {"in.raw", "-x"}, {"in.raw", "-o"}, {"-"}})
        EXPECT_EQ(run_export(dir, args).status, 2);
    EXPECT_EQ(run_export(dir, {"missing.raw"}).status, 1);
}

// A full disk while the CSV is written, or a read of the raw data file that
// fails: status 1, the old output as it was, nothing beside it.
TEST(export, faults_of_the_disk_write_nothing) {
    // The 3000 cases make a CSV of over 16000 bytes, so a disk full at byte 5000 fails with part
    // of it written.
    std::string raw = "h\n0 2 R -9\nx y\n";
    for (int i = 0; i < 3000; ++i) raw += std::to_string(i) + " -9\n";
    const struct {
        const char* what;
        faultplan plan;
    } cases[] = {
        {"a full disk", {".tmp", 0}},
        {"a disk full at byte 5000", {".tmp", 5000}},
        {"a read that fails", {"in.raw", -1, false, 0, 10000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tempdir dir;
        dir.write("in.raw", raw);
        dir.write("in.csv", "old\n");
        outcome o;
        {
            // The faults end with this block, before the directory is read back.
            faultsys faults(c.plan);
            // Without --force the existing in.csv would end the run with status 1 before the fault
            // was met.
            o = run_export(dir, {"in.raw", "--force"});
            EXPECT_GT(faults.writes_failed() + faults.reads_failed(), 0) << "the fault was not met";
        }
        EXPECT_EQ(o.status, 1);
        EXPECT_NE(o.err.find("nothing"), std::string::npos) << o.err;
        EXPECT_EQ(dir.read("in.csv"), "old\n");
        int files = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            files += !e.is_directory();
        // These are in.raw and in.csv; a temporary file left behind would be a third.
        EXPECT_EQ(files, 2);
    }
}
