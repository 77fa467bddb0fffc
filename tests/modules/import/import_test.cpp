// tarn import on a table of small CSV files: the raw data file written
// (every byte), what goes to standard error, the status; and the options:
// an existing output kept or written over, a code given, standard input.
#include "modules/import/import.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "modules/import/csv.h"
#include "tests/support/faultsys.h"
#include "tests/support/harness.h"

namespace {

using outcome = main_result;

// Every test but those of the dialect and the reader goes through here, so that the whole command
// runs inside DIR and its status, standard output and standard error come back in one value.
outcome run_import(const tempdir& dir, std::vector<std::string> args) {
    return run_main(import_main, dir, "import", std::move(args));
}

// The title line names in.csv whatever the test does, so this serves only runs that read that
// file; the test of standard input spells out its own text. COUNTS is rows, columns, R and the
// missing-data code with five decimals: "2 3 R -999.00000" for two rows of three columns.
std::string raw(const std::string& counts, const std::string& names, const std::string& data) {
    return "Imported from in.csv\n" + counts + "\n\n" + names + "\n\n" + data;
}

struct csvcase {
    const char* what;
    std::string csv;
    int status;
    std::string dat;     // the raw data file written; empty: none
    // An empty string here with status 0 means that nothing at all may be said, not that anything
    // is allowed.
    std::string stderr;  // a part of what goes to standard error
};

}  // namespace

TEST(import, table_of_files) {
    // V0 to V200 make 201 columns, one more than a raw data file holds.
    std::string wide = "V0";
    std::string wide_row = "0";
    // The comma operator keeps both appends in the one loop body, so the header and the row have
    // equally many cells and the file is not refused as ragged instead.
    for (int i = 1; i <= 200; ++i) wide += ",V" + std::to_string(i), wide_row += ",1";
    // Some expected values are worked out thus. The code moves from -999 to -9999 once a cell
    // reads as -999, and -999.0000000000000001 does, being the same double; the cell itself is
    // still written digit for digit. Names are cut to 15 characters, not bytes: the accented one
    // keeps 16 bytes. A second name with the same first 15 is cut to 13 to make room for "_2".
    // Ragged rows are told as the line with its number of cells in parentheses.
    const csvcase cases[] = {
        {"quoted names with commas and quotes", "\"a, b\",\"say \"\"hi\"\"\",c\n1,2,3\n", 0,
         raw("1 3 R -999.00000", "a,_b say_\"hi\" c", "1 2 3\n"), ""},
        {"byte-order mark and CR LF", "\xEF\xBB\xBFx,y\r\n1,2\r\n3,4\r\n", 0,
         raw("2 2 R -999.00000", "x y", "1 2\n3 4\n"), ""},
        {"semicolons and decimal commas", "p;q\n1,5;2\n-0,25;NA\n", 0,
         raw("2 2 R -999.00000", "p q", "1.5 2\n-0.25 -999\n"), ""},
        {"tabs, a blank inside a name", "a a\tb\n1\t2.5\n", 0,
         raw("1 2 R -999.00000", "a_a b", "1 2.5\n"), ""},
        {"runs of blanks", "  a   b\n 1  2 \n3 4\n", 0,
         raw("2 2 R -999.00000", "a b", "1 2\n3 4\n"), ""},
        {"every missing mark", "a,b,c,d,e,f,g\nNA,n/a,nan,.,?,,Na\n1,2,3,4,5,6,7\n", 0,
         raw("2 7 R -999.00000", "a b c d e f g",
             "-999 -999 -999 -999 -999 -999 -999\n1 2 3 4 5 6 7\n"),
         ""},
        {"-999 in the data: the code is -9999", "a\n-999\nNA\n-99999\n", 0,
         raw("3 1 R -9999.00000", "a", "-999\n-9999\n-99999\n"), ""},
        {"-999 written with digits beyond a double's",
         "a\n-999.0000000000000001\n-998.99999999999999999\n-999.00000000001\n", 0,
         raw("3 1 R -9999.00000", "a",
             "-999.0000000000000001\n-998.99999999999999999\n-999.00000000001\n"),
         ""},
        {"a text column, Inf as text", "n,s,i\n1,x,2\n2,\"y\",Inf\n", 0,
         raw("2 1 R -999.00000", "n", "1\n2\n"),
         "column 2 (s) left out: line 2 holds the text \"x\""},
        {"quoted numbers, a line end inside quotes", "a,b\n\"1\",\"x\ny\"\n\"2\",z\n", 0,
         raw("2 1 R -999.00000", "a", "1\n2\n"), "column 2 (b) left out: line 2"},
        {"blanks inside quotes", "\" a \",b\n\" 5 \",\" NA\"\n\"6\t\",7\n", 0,
         raw("2 2 R -999.00000", "a b", "5 -999\n6 7\n"), ""},
        {"row names under an empty header cell", "\"\",\"v\"\n\"r1\",5\n\"r2\",6\n", 0,
         raw("2 1 R -999.00000", "v", "5\n6\n"), "column 1 left out: it holds the row names"},
        {"row names under a header one cell short", "x,y\n1,5,6\n2,7,8\n", 0,
         raw("2 2 R -999.00000", "x y", "5 6\n7 8\n"), "column 1 left out"},
        {"no header row", "1,2\n3,NA\n", 0, raw("2 2 R -999.00000", "V1 V2", "1 2\n3 -999\n"), ""},
        {"names cut to 15, a clash, an empty one",
         "abcdefghijklmnopq,abcdefghijklmnopr,,Temp\xC3\xA9rature_moyenne\n1,2,3,4\n", 0,
         raw("1 4 R -999.00000", "abcdefghijklmno abcdefghijklm_2 V3 Temp\xC3\xA9rature_moy",
             "1 2 3 4\n"),
         ""},
        {"a blank line and spaces around cells", "a,b\n\n 1 , 2\n", 0,
         raw("1 2 R -999.00000", "a b", "1 2\n"), ""},
        {"a delimiter ending every line: a column of no number", "a,b,\n1,2,\n3,NA,\n", 0,
         raw("2 2 R -999.00000", "a b", "1 2\n3 -999\n"),
         "column 3 left out: it holds no number, every cell is empty or a missing mark"},
        {"ragged rows", "a,b\n1,2\n3\n4,5,6\n", 1, "", "line 3 (1), line 4 (3)"},
        {"201 columns of numbers", wide + "\n" + wide_row + "\n", 1, "",
         "201 columns of numbers; a raw data file holds at most 200"},
        {"an empty file", "", 1, "", "the file is empty"},
        {"only blank lines", "\n\r\n\n", 1, "", "the file is empty"},
        {"no column of numbers", "a,b\nx,y\n", 1, "", "no column holds numbers"},
        {"a header and no rows", "a,b\n", 1, "", "no rows of data"},
        {"only missing cells", "a,b\nNA,\n", 1, "", "no column holds numbers"},
        {"a quote never closed", "a,b\n1,\"2\n", 1, "", "the quote opened on line 2 is not closed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new directory for each case, since an in.dat left by the case before would make the
        // run refuse to write.
        tempdir dir;
        dir.write("in.csv", c.csv);
        // With no -o the output takes the input's name with .dat for .csv.
        outcome o = run_import(dir, {"in.csv"});
        EXPECT_EQ(o.status, c.status) << o.err;
        if (c.dat.empty()) {
            EXPECT_FALSE(dir.exists("in.dat"));
        } else {
            // A failed ASSERT leaves the whole test, so the cases after it do not run; the other
            // checks go on.
            ASSERT_TRUE(dir.exists("in.dat"));
            EXPECT_EQ(dir.read("in.dat"), c.dat);
        }
        // An empty string is found at position 0 of any text, so this passes for every case that
        // expects no message.
        EXPECT_NE(o.err.find(c.stderr), std::string::npos) << o.err;
        // This closes the gap the search leaves: a run that succeeds with no column left out must
        // be silent.
        if (c.stderr.empty() && c.status == 0) {
            EXPECT_EQ(o.err, "");
        }
    }
}

// The summary names the rows, the columns kept and left out, the code, the
// missing cells of each column and every name changed.
TEST(import, summary) {
    tempdir dir;
    dir.write("in.csv",
              "\"\",\"Solar R\",Wind,Species\n\"a\",NA,7.4,setosa\n\"b\",190,,x\n\"c\",,8,y\n");
    // Solar R counts two missing cells, the NA of row a and the empty cell of row c; Wind counts
    // one, the empty cell of row b.
    outcome o = run_import(dir, {"in.csv", "-o", "air.dat"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.out,
              "Imported in.csv to air.dat: 3 rows, 2 columns kept, 2 left out.\n"
              "Missing-data code -999 (a number that occurs nowhere in the data).\n"
              "  variable          missing cells\n"
              "  Solar_R                       2\n"
              "  Wind                          1\n"
              "Left out: column 1 (row names), column 4 Species (text).\n"
              "Names changed:\n"
              "  Solar R -> Solar_R\n");
}

TEST(import, output_kept_unless_forced_and_code_given) {
    tempdir dir;
    dir.write("in.csv", "a\n1\n-99\nNA\n");
    dir.write("in.dat", "mine\n");
    outcome o = run_import(dir, {"in.csv"});
    EXPECT_EQ(o.status, 1);
    EXPECT_NE(o.err.find("in.dat exists; --force writes over it"), std::string::npos);
    EXPECT_EQ(dir.read("in.dat"), "mine\n");

    // The options stand on both sides of the file name, so their order must not matter.
    o = run_import(dir, {"--missing", "-99", "in.csv", "--force"});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(dir.read("in.dat"), raw("3 1 R -99.00000", "a", "1\n-99\n-99\n"));
    EXPECT_NE(o.out.find("Missing-data code -99 (given), which cells of the file hold too"),
              std::string::npos)
        << o.out;
    // Two, though only one cell was NA: the cell that holds -99 itself now counts as missing too.
    EXPECT_NE(o.out.find("  a                             2\n"), std::string::npos) << o.out;
}

TEST(import, wrong_usage) {
    tempdir dir;
    dir.write("in.csv", "a\n1\n");
    // Status 2 is for a command line that cannot be carried out, 1 for a file that cannot be
    // imported. "-" alone is wrong because standard input gives no name to make the output's from,
    // and 0.1234567 has more decimals than the five the code is written with.
    for (const auto& args :
         std::vector<std::vector<std::string>>{{},
                                               {"in.csv", "x.csv"},
                                               {"in.csv", "--bogus"},
                                               {"in.csv", "-o"},
                                               {"in.csv", "--missing", "NA"},
                                               {"in.csv", "--missing", "0.1234567"},
                                               {"-"},
                                               {"in.csv", "-o", "in.csv"}}) {
        outcome o = run_import(dir, args);
        // The empty list has no last element, and back() on it would be undefined.
        EXPECT_EQ(o.status, 2) << (args.empty() ? "" : args.back());
        bool told = o.err.find("usage: tarn import FILE") != std::string::npos ||
                    o.err.find("is the file read; give another with -o") != std::string::npos;
        EXPECT_TRUE(told) << o.err;
    }
    // The last case names the input as its own output, so this shows that the file was not written
    // over.
    EXPECT_EQ(dir.read("in.csv"), "a\n1\n");
    EXPECT_FALSE(dir.exists("x.dat"));
}

// Standard input is read twice from a private copy.
TEST(import, standard_input) {
    tempdir dir;
    dir.write("in.csv", "x;y\n1,5;2\n3;4\n");
    // Descriptor 0 belongs to the whole test process; the copy lets later tests have it back.
    int saved = dup(0);
    int fd = open(dir.file("in.csv").c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    // A pipe, as a shell gives it: no second read from the start.
    int p[2];
    ASSERT_EQ(pipe(p), 0);
    std::string text = dir.read("in.csv");
    // Nothing reads the pipe yet, so the text must fit in the pipe's buffer; a long one would
    // block here for ever.
    ASSERT_EQ(write(p[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    // The reader meets the end of the file only when no write end is open.
    close(p[1]);
    close(fd);
    dup2(p[0], 0);
    close(p[0]);
    outcome o = run_import(dir, {"-", "-o", "out.dat"});
    // Put back before the first check of the outcome, since a failed ASSERT returns at once and
    // would leave the pipe as standard input.
    dup2(saved, 0);
    close(saved);
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(dir.read("out.dat"),
              "Imported from standard input\n2 2 R -999.00000\n\nx y\n\n1.5 2\n3 4\n");
}

TEST(import, dialect_found) {
    // A delimiter of 0 means that none was found, as in a file of one column. In the last sample
    // three of the four lines split into two cells at the comma, which is enough.
    struct {
        const char* sample;
        char delim;
    } cases[] = {
        {"a,b,c\n1,2,3\n", ','},
        {"a;b\n1,5;2,5\n", ';'},    // commas inside, not splitting alike
        {"a\tb,c\n1\t2\n", '\t'},   // tabs first
        {"\"x;y\",b\n1,2\n", ','},  // a semicolon inside quotes
        {"a b c\n1 2 3\n", ' '},
        {"value\n1\n2\n", 0},
        {"a,b\n1,2\n3,4,5\n6,7\n", ','},  // ragged: found on most lines
    };
    for (const auto& c : cases) {
        csvdialect d = csv_detect(c.sample);
        EXPECT_EQ(d.delim, c.delim) << c.sample;
        // In these samples a decimal comma goes with the semicolon and with no other delimiter.
        EXPECT_EQ(d.decimal_comma, c.delim == ';') << c.sample;
    }
}

// Rows that cross the reader's blocks read as when whole.
TEST(import, rows_across_blocks) {
    tempdir dir;
    std::string text = "a,\"b\"\"\",c\r\n1,\"two, 2\",3\r\n";
    for (int i = 0; i < 50; ++i)
        text += std::to_string(i) + ",\"q\"\" " + std::to_string(i) + "\", 7 \r\n";
    dir.write("in.csv", text);
    // The small blocks part a CR from its LF and the two halves of a doubled quote; 4096 is more
    // than the whole text, under 1000 bytes, and so gives the unbroken reading to compare with.
    for (size_t block : {1, 2, 3, 7, 64, 4096}) {
        SCOPED_TRACE(block);
        int fd = open(dir.file("in.csv").c_str(), O_RDONLY);
        ASSERT_GE(fd, 0);
        csvreader rd(block);
        ASSERT_EQ(rd.start(fd), 0);
        rd.use(csvdialect{});
        ASSERT_EQ(rd.next(), 1);
        ASSERT_EQ(rd.cells(), 3);
        EXPECT_EQ(rd.cell(1), "b\"");
        ASSERT_EQ(rd.next(), 1);
        EXPECT_EQ(rd.cell(1), "two, 2");
        for (int i = 0; i < 50; ++i) {
            ASSERT_EQ(rd.next(), 1);
            ASSERT_EQ(rd.cells(), 3);
            EXPECT_EQ(rd.cell(0), std::to_string(i));
            EXPECT_EQ(rd.cell(1), "q\" " + std::to_string(i));
            // The blanks around 7 are outside quotes and are dropped, while the one inside the
            // quoted cell before it stays.
            EXPECT_EQ(rd.cell(2), "7");
            EXPECT_EQ(rd.line(), i + 3);
        }
        EXPECT_EQ(rd.next(), 0);
        close(fd);
    }
}

// A full disk while the raw data file is written, a rename that fails, or
// a read of the input that fails: status 1, a message, the old output as
// it was and nothing beside it.
TEST(import, faults_of_the_disk_write_nothing) {
    std::string csv = "x,y\n";
    // The rows make an input of about 22,900 bytes and numbers of x of about 13,900, so the faults
    // at byte 10000 of the reading and 5000 of the writing come midway.
    for (int i = 0; i < 3000; ++i) csv += std::to_string(i) + ",NA\n";
    const struct {
        const char* what;
        faultplan plan;
        const char* says;
    } cases[] = {
        {"a full disk", {".tmp", 0}, "could not be written"},
        {"a disk full at byte 5000", {".tmp", 5000}, "could not be written"},
        {"a rename that fails", {"in.dat", -1, true}, "could not be written"},
        {"a read that fails", {"in.csv", -1, false, 0, 10000}, "in.csv: "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tempdir dir;
        dir.write("in.csv", csv);
        dir.write("in.dat", "old\n");
        outcome o;
        {
            // The inner braces end the life of the faults before the files are read back and
            // counted.
            faultsys faults(c.plan);
            // Without --force the existing in.dat would stop the run before the disk's faults
            // could be met.
            o = run_import(dir, {"in.csv", "--force"});
            // Guards against a case that passes without its fault; each plan raises one of the
            // three counts, so the sum will do for all.
            EXPECT_GT(faults.writes_failed() + faults.renames_failed() + faults.reads_failed(), 0)
                << "the fault was not met";
        }
        EXPECT_EQ(o.status, 1);
        EXPECT_NE(o.err.find(c.says), std::string::npos) << o.err;
        EXPECT_EQ(dir.read("in.dat"), "old\n");
        EXPECT_EQ(o.out, "");
        int files = 0;
        for (const auto& e : std::filesystem::directory_iterator(dir.path()))
            files += !e.is_directory();
        EXPECT_EQ(files, 2);  // in.csv and in.dat, no temporary file left
    }
}
